#!/usr/bin/env bash
# Runs scripts/install-deps.sh against a fake dpkg database on a machine that also has arm64 copies
# of packages, and checks that apt-get is called for exactly what is missing for this architecture;
# that the deb-src entries apt-get source needs are enabled, in either format of apt's source lists,
# for the archive the packages come from and no other; and that without dpkg it lists what to
# install instead of failing; that the browser tests' npm packages are installed with npm ci when
# the lock file's are not there; and that --check only names what is missing, of the parts named
# only what those parts use.
#
#   check_install_deps.sh INSTALL_DEPS_SCRIPT
set -euo pipefail

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
# The script in a tree of its own, whose npm packages are those of its lock file unless a case says
# otherwise, so that no case touches the real tree's.
mkdir -p "$work/tree/scripts" "$work/tree/tests/web/node_modules"
cp "$1" "$work/tree/scripts/install-deps.sh"
script=$work/tree/scripts/install-deps.sh
echo '{"lockfileVersion": 3}' >"$work/tree/tests/web/package-lock.json"
npm_stamp=$work/tree/tests/web/node_modules/.installed-from-lock
sha256sum <"$work/tree/tests/web/package-lock.json" | cut -d ' ' -f 1 >"$npm_stamp"

# The fake tools. dpkg-query shows every copy of every requested package in the given format, as the
# real one does (with no separator unless the format has one): the native copy (amd64, or "all" for
# the fonts) unless the package is in ABSENT, and an arm64 copy for those in FOREIGN.
cat >"$work/bin/dpkg" <<'STUB'
#!/bin/sh
[ "$1" = --print-architecture ] && echo amd64
STUB
cat >"$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
format='${Package}\t${Status}\n'
show() {
  local out=${format//'${Package}'/$1}
  out=${out//'${Architecture}'/$2}
  printf '%b' "${out//'${Status}'/install ok installed}"
}
for arg in "$@"; do
  case $arg in -f=*) format=${arg#-f=} ;; -*) ;; *)
    arch=amd64; [[ $arg == fonts-* ]] && arch=all
    [[ " $ABSENT " == *" $arg "* ]] || show "$arg" "$arch"
    [[ " $FOREIGN " == *" $arg "* ]] && show "$arg" arm64 ;;
  esac
done
exit 0
STUB
# apt-get answers "indextargets" with a Sources index unless NO_SOURCES is set; apt-cache names the
# archive every package comes from; apt-config points at the source lists under $work/etc.
cat >"$work/bin/apt-get" <<'STUB'
#!/bin/sh
if [ "$1" = indextargets ]; then
  [ -z "$NO_SOURCES" ] && printf 'MetaKey: main/source/Sources\nCreated-By: Sources\n'
  exit 0
fi
echo "$*" >>"$CALLS"
STUB
cat >"$work/bin/apt-cache" <<'STUB'
#!/bin/sh
# With NO_LISTS, as on a fresh machine, apt knows no package until apt-get update has run.
[ -n "$NO_LISTS" ] && ! grep -q '^update' "$CALLS" && exit 0
printf '%s:\n  Version table:\n *** 1.0 500\n        500 http://deb.example.org/debian bookworm/main amd64 Packages\n' "$2"
STUB
cat >"$work/bin/apt-config" <<STUB
#!/bin/sh
echo "list='$work/etc/sources.list'"
echo "parts='$work/etc/sources.list.d/'"
STUB
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
# npm records its calls beside apt-get's.
printf '#!/bin/sh\necho "npm $*" >>"$CALLS"\n' >"$work/bin/npm"
chmod +x "$work"/bin/*

failures=0
# run NAME ABSENT FOREIGN EXPECTED_CALLS
run() {
  local calls=$work/calls-$1
  : >"$calls"
  if ! PATH=$work/bin:$PATH ABSENT=$2 FOREIGN=$3 CALLS=$calls NO_SOURCES=${NO_SOURCES-} NO_LISTS=${NO_LISTS-} "$script" >/dev/null 2>&1; then
    echo "FAIL: $1: install-deps.sh failed" >&2
    failures=$((failures + 1))
  elif [[ $(cat "$calls") != "$4" ]]; then
    echo "FAIL: $1: apt-get was called with:" >&2
    sed 's/^/  /' "$calls" >&2
    echo "  expected: ${4:-nothing}" >&2
    failures=$((failures + 1))
  fi
}

nl=$'\n'
run "everything installed, some twice" "" "libmpfr-dev libgmp-dev fonts-liberation" ""
run "only the arm64 copy of libmpfr-dev" "libmpfr-dev" "libmpfr-dev" \
    "update -qq${nl}install -y -qq --no-install-recommends libmpfr-dev"
run "an Architecture: all package missing" "fonts-dejavu-extra weston" "" \
    "update -qq${nl}install -y -qq --no-install-recommends fonts-dejavu-extra weston"
# The npm packages of another lock file (or none): npm ci alone, then they count as installed.
web=$work/tree/tests/web
echo "0000" >"$npm_stamp"
run "npm packages of another lock" "" "" "npm ci --prefix $web --no-audit --no-fund --ignore-scripts --loglevel=error"
run "npm packages just installed" "" "" ""
rm "$npm_stamp"
run "npm packages missing, and a package" "chromium" "" \
    "update -qq${nl}install -y -qq --no-install-recommends chromium${nl}npm ci --prefix $web --no-audit --no-fund --ignore-scripts --loglevel=error"


# No deb-src anywhere: the stanza or line of the archive the packages come from gains it, with its
# other fields kept; another archive's entries are left alone.
mkdir -p "$work/etc/sources.list.d"
deb822_before="Types: deb
URIs: http://deb.example.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://other.example.org/debian
Suites: bookworm
Components: main"
one_line_before="deb [signed-by=/etc/apt/example.gpg] http://deb.example.org/debian/ bookworm-backports main
deb http://other.example.org/debian bookworm main"
echo "$deb822_before" >"$work/etc/sources.list.d/debian.sources"
echo "$one_line_before" >"$work/etc/sources.list"
NO_SOURCES=1 run "deb-src missing" "" "" "update -qq"
# check_file NAME FILE EXPECTED
check_file() {
  if [[ $(cat "$2") != "$3" ]]; then
    echo "FAIL: deb-src missing: $1 became:" >&2
    sed 's/^/  /' "$2" >&2
    failures=$((failures + 1))
  fi
}
check_file debian.sources "$work/etc/sources.list.d/debian.sources" "${deb822_before/Types: deb/Types: deb deb-src}"
check_file sources.list "$work/etc/sources.list" \
  "${one_line_before/$'\n'/$'\n'deb-src [signed-by=/etc/apt/example.gpg] http://deb.example.org/debian/ bookworm-backports main$'\n'}"
echo "$deb822_before" >"$work/etc/sources.list.d/debian.sources"
echo "$one_line_before" >"$work/etc/sources.list"
NO_SOURCES=1 NO_LISTS=1 run "deb-src missing, no package lists yet" "" "" "update -qq${nl}update -qq"
check_file debian.sources "$work/etc/sources.list.d/debian.sources" "${deb822_before/Types: deb/Types: deb deb-src}"

# Without dpkg nothing can be checked: the script names every package and installs nothing.
mkdir "$work/nodpkg"
for tool in bash env awk id cat; do ln -s "$(command -v "$tool")" "$work/nodpkg/$tool"; done
ln -s "$work/bin/apt-get" "$work/nodpkg/apt-get"
: >"$work/calls-nodpkg"
if output=$(PATH=$work/nodpkg CALLS=$work/calls-nodpkg "$script" 2>&1); then
  echo "FAIL: no dpkg: install-deps.sh succeeded" >&2
  failures=$((failures + 1))
elif [[ $output != *"no dpkg"* || $output != *"  libmpfr-dev"* || $output != *"  wine"* ||
        -s $work/calls-nodpkg ]]; then
  echo "FAIL: no dpkg: expected the whole package list and no apt-get call, got:" >&2
  echo "$output" | sed 's/^/  /' >&2
  failures=$((failures + 1))
fi

# --check (plain make) names what is missing and installs nothing, not even the package lists.
: >"$work/calls-check"
rm "$npm_stamp"
if output=$(PATH=$work/bin:$PATH ABSENT="weston libmpfr-dev" CALLS=$work/calls-check "$script" --check 2>&1); then
  echo "FAIL: --check: succeeded with packages missing" >&2
  failures=$((failures + 1))
elif [[ $output != *"  libmpfr-dev"* || $output != *"  weston"* || $output == *"  wine"* ||
        $output != *"npm packages"* || -s $work/calls-check ]]; then
  echo "FAIL: --check: expected the two missing packages, the npm packages and no apt-get or npm call, got:" >&2
  echo "$output" | sed 's/^/  /' >&2
  failures=$((failures + 1))
fi

# --check PART... names only what those parts lack: a machine without the Windows, browser or fuzz
# tools, or the browser tests' npm packages, still builds the Linux program, and so on. Each row:
# name, parts, absent packages, NO_SOURCES, whether the npm packages of the lock are there, the
# exit code, and every item the check must name ("deb-src", "npm" for the npm packages), sorted.
check_parts() {
  local name=$1 parts=$2 absent=$3 no_sources=$4 npm=$5 rc=$6 expected=$7 output got status=0
  : >"$work/calls-parts"
  if [[ $npm == there ]]; then sha256sum <"$work/tree/tests/web/package-lock.json" | cut -d ' ' -f 1 >"$npm_stamp"
  else rm -f "$npm_stamp"; fi
  # shellcheck disable=SC2086 # the parts are words
  output=$(PATH=$work/bin:$PATH ABSENT=$absent CALLS=$work/calls-parts NO_SOURCES=$no_sources \
           "$script" --check $parts 2>&1) || status=$?
  got=$(sed -n 's/^  //p' <<<"$output" | sed -e 's/^the deb-src entries.*/deb-src/' -e "s/^the browser tests' npm packages.*/npm/" |
        LC_ALL=C sort | tr '\n' ' ')
  if ((status != rc)) || [[ $got != "${expected:+$expected }" || -s $work/calls-parts ]]; then
    echo "FAIL: --check $parts ($name): exit $status (expected $rc), named: ${got:-nothing} (expected: ${expected:-nothing}); output:" >&2
    echo "$output" | sed 's/^/  /' >&2
    failures=$((failures + 1))
  fi
}
#           name                                    parts          absent                                                    no deb-src npm   rc named
check_parts "not what the others use"               native         "wine nsis emscripten chromium clang-14 weston orca lintian" ""    missing 0 ""
check_parts "its own packages"                      native         "libmpfr-dev qt6-base-dev wine chromium"                  ""         missing 1 "libmpfr-dev qt6-base-dev"
check_parts "Qt's Wayland source"                   native         ""                                                        1          missing 1 "deb-src"
check_parts "the cross compiler's and NSIS"         windows        "nsis g++-mingw-w64-x86-64-posix libbenchmark-dev emscripten chromium" "" missing 1 "g++-mingw-w64-x86-64-posix nsis"
check_parts "GMP's and MPFR's source"               windows        "qt6-base-dev"                                            1          there   1 "deb-src"
check_parts "not the page's tests"                  web            "chromium orca qt6-base-dev g++-mingw-w64-x86-64-posix"   ""         missing 0 ""
check_parts "Emscripten"                            web            "emscripten wine"                                         ""         missing 1 "emscripten"
check_parts "no source and no npm"                  fuzz           "qt6-base-dev emscripten chromium"                        1          missing 0 ""
check_parts "libFuzzer's runtime"                   fuzz           "libclang-rt-14-dev wine"                                 ""         there   1 "libclang-rt-14-dev"
check_parts "Chromium and the npm packages"         browser        "chromium qt6-base-dev"                                   1          missing 1 "chromium npm"
check_parts "two parts at once"                     "native windows" "nsis libx11-dev emscripten"                            ""         missing 1 "libx11-dev nsis"
check_parts "nothing missing"                       "native windows web fuzz browser" ""                                    ""         there   0 ""
if PATH=$work/bin:$PATH "$script" --check nativ >/dev/null 2>&1 || (($? != 2)); then
  echo "FAIL: --check nativ: expected the usage and exit code 2" >&2
  failures=$((failures + 1))
fi

((failures == 0)) && echo "install-deps.sh calls apt-get for exactly what this architecture lacks," \
  "enables deb-src where needed, installs the npm packages of the lock file, lists the packages where there is no dpkg," \
  "and checks each part for what it uses alone"
exit $((failures > 0))
