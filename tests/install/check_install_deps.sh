#!/usr/bin/env bash
# Runs scripts/install-deps.sh against a fake dpkg database on a machine that also has arm64 copies
# of packages, and checks that apt-get is called for exactly what is missing for this architecture.
#
#   check_install_deps.sh INSTALL_DEPS_SCRIPT
set -euo pipefail

script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"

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
cat >"$work/bin/apt-get" <<'STUB'
#!/bin/sh
echo "$*" >>"$CALLS"
STUB
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work"/bin/*

failures=0
# run NAME ABSENT FOREIGN EXPECTED_CALLS
run() {
  local calls=$work/calls-$1
  : >"$calls"
  if ! PATH=$work/bin:$PATH ABSENT=$2 FOREIGN=$3 CALLS=$calls "$script" >/dev/null 2>&1; then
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

((failures == 0)) && echo "install-deps.sh calls apt-get for exactly what this architecture lacks"
exit $((failures > 0))
