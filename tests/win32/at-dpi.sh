#!/usr/bin/env bash
# Runs COMMAND with the Wine prefix's screen density set to DPI dots per inch, as a user sets it in
# the display settings (LogPixels under HKCU\Control Panel\Desktop, read by every Wine program
# started afterwards). Runs inside wine-session.sh; the setting stays in the prefix, so give such a
# test a prefix of its own (add_wine_test PREFIX) and the other tests keep 96 dpi.
#
#   at-dpi.sh DPI COMMAND [ARGS...]
set -euo pipefail

dpi=$1
shift
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
"$@"
