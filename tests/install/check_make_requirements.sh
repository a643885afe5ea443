#!/usr/bin/env bash
# Asks make, without running anything (make -n), which parts of scripts/install-deps.sh each target
# checks, and requires that a build target checks only the part it builds, while deps, run and the
# test targets install everything: so a machine without, say, the browser tests' npm packages still
# runs `make`, `make windows` and `make package`.
#
#   check_make_requirements.sh SOURCE_DIR
set -euo pipefail

source=$1
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
failures=0
# expect TARGET PARTS: PARTS the sorted parts checked, "install" for a call that installs.
expect() {
  local got
  # (The flags of a make this runs under, as in `make test`, are not this one's.)
  got=$(env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -n -C "$source" "$1" BUILD="$build" 2>&1 | grep -o 'install-deps\.sh.*' |
        sed -e 's/^install-deps\.sh --check //' -e 's/^install-deps\.sh *$/install/' | LC_ALL=C sort -u | tr '\n' ' ')
  if [[ $got != "$2 " ]]; then
    echo "FAIL: make $1 asks install-deps.sh for: ${got:-nothing} (expected: $2)" >&2
    failures=$((failures + 1))
  fi
}
expect all native
expect package native
expect screenshot native
expect bench native
expect startup-bench native
expect windows windows
expect web web
expect fuzz fuzz
expect web-bench "browser native web"
expect deps install
expect run install
expect test-main install
expect test-sanitize install
expect test-windows install
expect test-web install
expect test-reproducible install
expect test install

((failures == 0)) && echo "each build target checks only its own part of the requirements; deps, run and the tests install them all"
exit $((failures > 0))
