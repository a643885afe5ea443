#!/usr/bin/env bash
# Runs COMMAND with the build's private Wine prefix on a virtual X server of its own, and ends every
# Wine process of that prefix afterwards, so one test cannot leave a window or a wineserver behind
# for the next. The prefix is created on first use. COMMAND is an ordinary command: "wine prog.exe
# ARGS" for a Windows program, or a script that calls wine itself; it finds WINEPREFIX, WINEDEBUG,
# WINEDLLOVERRIDES and DISPLAY set.
#
#   wine-session.sh PREFIX COMMAND [ARGS...]
set -euo pipefail

export WINEPREFIX
WINEPREFIX=$(realpath -m "$1")
shift
# Quiet, and nothing offered or installed behind the tests' backs: no Mono or Gecko download prompt,
# and no menu entries or file associations copied into this machine's desktop by winemenubuilder.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEARCH=win64

xvfb_log=$(mktemp)
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp >"$xvfb_log" 2>&1 &
xvfb=$!
read -r -t 30 -u "$display_fd" display || { echo "wine-session: Xvfb did not start" >&2; cat "$xvfb_log" >&2; exit 1; }
exec {display_fd}<&-
export DISPLAY=:$display

finish() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  rm -f "$xvfb_log"
}
trap finish EXIT

# A fresh prefix costs Wine some twenty seconds of set-up, once; the stamp tells a complete prefix
# from one that was interrupted half-made, which is started again.
if [[ ! -f $WINEPREFIX/.rebarcalc-ready ]]; then
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  wineboot --init >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.rebarcalc-ready"
fi

status=0
"$@" || status=$?
exit $status
