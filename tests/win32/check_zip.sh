#!/usr/bin/env bash
# The portable zip holds the program as built (not a stale copy) and its licence, nothing else.
#
#   check_zip.sh ZIP PROGRAM.exe
set -euo pipefail

zip=$1
program=$2
failures=0
names=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
if [[ $names != "LICENSE.txt rebarcalc.exe " ]]; then
  echo "FAIL: the zip holds: $names; expected LICENSE.txt and rebarcalc.exe" >&2
  failures=$((failures + 1))
fi
if ! unzip -p "$zip" rebarcalc.exe | cmp -s - "$program"; then
  echo "FAIL: the zip's rebarcalc.exe differs from $program" >&2
  failures=$((failures + 1))
fi
((failures == 0)) && echo "the zip holds the program as built and its licence"
exit $((failures > 0))
