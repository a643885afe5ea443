#!/usr/bin/env bash
# Brings a Debian 12 machine to everything the build, the tests and the program need.
# apt-get runs only when a package is actually missing, so a prepared machine starts at once.
#
#   install-deps.sh                    install what is missing of all of it, saying what and why
#   install-deps.sh --check [PART...]  only say what PART lacks (exit 1), install nothing; with no
#                                      PART, all of it
#
# A build target checks only the part it uses, so that a machine set up for one build is not sent
# to install another's (the Makefile's requirements-PART):
#   native   the Linux build: make, make package, make bench, make screenshot, make startup-bench
#   windows  the Windows build (make windows)
#   web      the browser build (make web)
#   fuzz     the clang tree of sanitized tests and the libFuzzer target (make fuzz)
#   browser  Chromium and the npm packages that drive it (make web-bench)
# What only the tests run is in none of them: the test targets install everything.
set -euo pipefail

usage() { echo "usage: install-deps.sh [--check [native|windows|web|fuzz|browser]...]" >&2; exit 2; }
check_only=0
requested=()
if [[ ${1:-} == --check ]]; then
  check_only=1
  shift
  requested=("$@")
elif (($#)); then
  usage
fi

# Every build's tools.
tools=(build-essential cmake make pkg-config)
# The Linux program, its tests and benchmarks as built; the package's tools; the virtual X server
# and fonts the screenshot and the start-up benchmark run the program with.
native=(
  g++ libmpfr-dev libgmp-dev libfontconfig-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libx11-dev
  # The window's own Wayland frame is a plugin for Qt's Wayland client, built against its headers.
  qt6-wayland-dev qt6-base-private-dev
  dpkg-dev file
  xvfb xauth fonts-liberation fonts-dejavu-core fonts-dejavu-extra
)
# The calculation's and the window description's tests under sanitizers, and the fuzz target, with
# the clang whose runtime has libFuzzer.
fuzz=(clang-14 libclang-rt-14-dev libmpfr-dev libgmp-dev libgtest-dev libgmock-dev)
# The cross compiler, GoogleTest's source, what building GMP and MPFR from Debian's source packages
# needs, the installer and zip makers, and python3 for the program's icon.
windows=(g++-mingw-w64-x86-64-posix googletest m4 dpkg-dev nsis zip python3)
# Emscripten (Debian's, with its clang and node), and what fetches MPFR's source and zips the site.
web=(emscripten nodejs dpkg-dev zip)
# Chromium, driven headless by the npm packages (tests/web/package.json), which npm installs.
browser=(chromium nodejs)
# What only the tests run: the desktop's services, Orca and the window manager it needs, Wayland
# compositors, the package's validators, and Wine with its fonts for the Windows build's tests.
tests=(
  x11-utils desktop-file-utils
  qt6-translations-l10n
  dbus at-spi2-core python3-pyatspi
  orca openbox xdotool
  qt6-wayland weston
  lintian appstream
  wine fonts-wine unzip
)

packages=()
declare -A listed=()
want() {
  local pkg
  for pkg; do
    [[ -n ${listed[$pkg]:-} ]] || { listed[$pkg]=1; packages+=("$pkg"); }
  done
}
# The Linux build fetches two of Qt's Wayland headers, the Windows and browser builds GMP's and
# MPFR's sources, from Debian's source packages; only the browser part runs npm.
need_sources=0
need_npm=0
select_part() {
  case $1 in
    native)  want "${tools[@]}" "${native[@]}"; need_sources=1 ;;
    windows) want "${tools[@]}" "${windows[@]}"; need_sources=1 ;;
    web)     want "${tools[@]}" "${web[@]}"; need_sources=1 ;;
    fuzz)    want "${tools[@]}" "${fuzz[@]}" ;;
    browser) want "${browser[@]}"; need_npm=1 ;;
    *) usage ;;
  esac
}
if ((${#requested[@]})); then
  for part in "${requested[@]}"; do select_part "$part"; done
else
  for part in native fuzz windows web browser; do select_part "$part"; done
  want "${tests[@]}"
fi

if ! command -v dpkg >/dev/null 2>&1 || ! command -v dpkg-query >/dev/null 2>&1; then
  echo "install-deps: this is not a Debian system (no dpkg), so nothing can be checked here." >&2
  echo "install-deps: install these Debian 12 packages (or their equivalents) yourself:" >&2
  printf '  %s\n' "${packages[@]}" >&2
  exit 1
fi

# One query for all of them. A package may be installed for several architectures (an arm64
# libmpfr-dev beside the amd64 one); only the copy for this machine's architecture counts, or the
# one for all architectures. Querying "pkg:arch" instead would miss the Architecture: all packages.
arch=$(dpkg --print-architecture)
installed=$(dpkg-query -W -f='${Package}\t${Architecture}\t${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for pkg in "${packages[@]}"; do
  awk -F '\t' -v pkg="$pkg" -v arch="$arch" \
      '$1 == pkg && ($2 == arch || $2 == "all") && $3 == "install ok installed" { found = 1 }
       END { exit !found }' <<<"$installed" || missing+=("$pkg")
done
# Debian's npm is a package of its own; other builds of nodejs carry one inside (and conflict with
# Debian's), so it is the command that counts.
((need_npm == 0)) || command -v npm >/dev/null 2>&1 || missing+=(npm)

# The browser tests' npm packages, exactly as tests/web/package-lock.json pins them, in
# tests/web/node_modules; the lock file's checksum there says which lock they came from.
web_tests=$(cd "$(dirname "$0")/../tests/web" && pwd)
npm_stamp=$web_tests/node_modules/.installed-from-lock
have_npm_packages=1
if ((need_npm)); then
  lock_sum=$(sha256sum <"$web_tests/package-lock.json" | cut -d ' ' -f 1)
  [[ -f $npm_stamp && $(<"$npm_stamp") == "$lock_sum" ]] || have_npm_packages=0
fi
install_npm_packages() {
  echo "install-deps: installing the browser tests' npm packages (tests/web/package-lock.json) with npm ci"
  npm ci --prefix "$web_tests" --no-audit --no-fund --ignore-scripts --loglevel=error
  echo "$lock_sum" >"$npm_stamp"
}

# apt-get source needs the deb-src entry of the archive that libgmp-dev comes from.
have_sources=1
if ((need_sources)) && command -v apt-get >/dev/null 2>&1 && [[ -z $(apt-get indextargets 'Created-By: Sources' 2>/dev/null) ]]; then
  have_sources=0
fi

if ((${#missing[@]} == 0 && have_sources)); then
  ((have_npm_packages)) && exit 0
  ((check_only)) || { install_npm_packages; exit 0; }
fi

if ((check_only)); then
  echo "install-deps: this machine lacks what the build needs${requested[*]:+ (${requested[*]})}:" >&2
  ((${#missing[@]} == 0)) || printf '  %s\n' "${missing[@]}" >&2
  ((have_sources)) || echo "  the deb-src entries of the archive libgmp-dev comes from (for the sources the builds fetch)" >&2
  ((have_npm_packages)) || echo "  the browser tests' npm packages (tests/web/package-lock.json)" >&2
  echo "install-deps: 'make deps' installs them (make run and make test do so themselves)" >&2
  exit 1
fi

if ! command -v apt-get >/dev/null 2>&1; then
  echo "install-deps: this machine has no apt-get. Install these packages (or their equivalents) yourself:" >&2
  printf '  %s\n' "${missing[@]}" >&2
  ((have_sources)) || echo "  and the deb-src entries of the archive libgmp-dev comes from" >&2
  exit 1
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
  else
    echo "install-deps: need root (or sudo) to install: ${missing[*]}" >&2
    ((have_sources)) || echo "install-deps: and to enable the deb-src entries for apt-get source" >&2
    exit 1
  fi
fi

# Adds deb-src beside deb for the archive that serves libgmp-dev, in whichever form the machine
# lists its sources: a deb822 stanza gets "deb-src" in its Types (so it keeps its Signed-By, which
# apt requires to agree for one archive), a one-line entry gets a deb-src twin.
enable_deb_src() {
  local uri list parts file
  archive() { apt-cache policy libgmp-dev | awk '$1 ~ /^[0-9]+$/ && $2 ~ /:\/\// { print $2; exit }'; }
  uri=$(archive)
  if [[ -z $uri ]]; then  # a fresh machine has no package lists yet
    "${sudo[@]}" apt-get update -qq
    uri=$(archive)
  fi
  uri=${uri%/}
  if [[ -z $uri ]]; then
    echo "install-deps: cannot tell which archive libgmp-dev comes from; add its deb-src entry yourself" >&2
    exit 1
  fi
  eval "$(apt-config shell list Dir::Etc::sourcelist/f parts Dir::Etc::sourceparts/d)"
  echo "install-deps: enabling deb-src for $uri, so that the builds can fetch the sources they build from"
  for file in "$parts"*.sources; do
    [[ -f $file ]] && grep -qE "^URIs:.*[[:space:]]$uri/?([[:space:]]|\$)" "$file" || continue
    awk -v uri="$uri" 'BEGIN { RS = ""; ORS = "\n\n" }
         { for (i = 1; i <= NF; i++) if ($i == uri || $i == uri "/") hit = 1
           if (hit && $0 ~ /(^|\n)Types:/ && $0 !~ /(^|\n)Types:[^\n]*deb-src/) sub(/(^|\n)Types:[^\n]*/, "& deb-src")
           print; hit = 0 }' "$file" | "${sudo[@]}" tee "$file.new" >/dev/null
    "${sudo[@]}" mv "$file.new" "$file"
  done
  for file in "$list" "$parts"*.list; do
    [[ -f $file ]] || continue
    awk -v uri="$uri" '{ print }
         $1 == "deb" { for (i = 2; i <= NF; i++) if ($i == uri || $i == uri "/") { sub(/^deb/, "deb-src"); print; break } }' \
        "$file" | "${sudo[@]}" tee "$file.new" >/dev/null
    if cmp -s "$file" "$file.new"; then "${sudo[@]}" rm "$file.new"; else "${sudo[@]}" mv "$file.new" "$file"; fi
  done
}

export DEBIAN_FRONTEND=noninteractive
((have_sources)) || enable_deb_src
if ((${#missing[@]})); then
  echo "install-deps: installing what the build and its tests need and this machine lacks: ${missing[*]}"
fi
"${sudo[@]}" apt-get update -qq
((${#missing[@]} == 0)) || "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
((have_npm_packages)) || install_npm_packages
