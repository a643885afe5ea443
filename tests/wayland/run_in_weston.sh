#!/usr/bin/env bash
# Starts a headless Weston on a private runtime directory, runs COMMAND as a native Wayland client
# of it, stops Weston and exits with COMMAND's exit code; 77 when Weston cannot start here.
#
#   run_in_weston.sh [--x11] COMMAND [ARGS...]
#
# With --x11, Weston runs in a window of a virtual X server of its own instead, with a seat: a
# pointer and keyboard that X events drive (xdotool), and a screen that can be read back. COMMAND
# finds that X server's name in WESTON_X11_DISPLAY.
set -uo pipefail

skip=77
backend=(--backend=headless-backend.so)
size=(--width=1280 --height=1024)
xvfb=
if [[ ${1:-} == --x11 ]]; then
  shift
  exec {display_fd}<> <(:)
  # Room for the window at twice its size, and a strip right of and below Weston's window where the
  # pointer is outside it: Weston's X11 seat takes the pointer's position only as it enters its
  # window, and after that only the distance of each move, so a client places the pointer by
  # leaving the window and entering it where it wants it (WESTON_X11_OUTSIDE names such a point).
  Xvfb -displayfd "$display_fd" -screen 0 2000x1280x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  read -r -t 30 -u "$display_fd" x_display || { echo "SKIP: Xvfb did not start"; exit $skip; }
  exec {display_fd}<&-
  export WESTON_X11_DISPLAY=:$x_display WESTON_X11_OUTSIDE="1990 1270"
  backend=(--backend=x11-backend.so --use-pixman --output-count=1)
  size=(--width=1920 --height=1200)
fi
if ! command -v weston >/dev/null 2>&1; then
  echo "SKIP: weston is not installed, so there is no Wayland compositor to test on"
  exit $skip
fi

runtime=$(mktemp -d)
chmod 700 "$runtime"
socket=wayland-test
weston_pid=
stop_weston() {
  if [[ -n $weston_pid ]] && kill -0 "$weston_pid" 2>/dev/null; then
    kill -TERM "$weston_pid" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$weston_pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$weston_pid" 2>/dev/null
    wait "$weston_pid" 2>/dev/null
  fi
  rm -rf "$runtime"
  [[ -z $xvfb ]] || { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; }
}
trap stop_weston EXIT

# Nothing from the caller's session may leak in: no X display to fall back to, no other compositor.
unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET
export XDG_RUNTIME_DIR=$runtime
DISPLAY=${WESTON_X11_DISPLAY:-} weston "${backend[@]}" --socket=$socket --idle-time=0 "${size[@]}" \
       --log="$runtime/weston.log" &
weston_pid=$!

for _ in $(seq 100); do
  [[ -S $runtime/$socket ]] && break
  kill -0 "$weston_pid" 2>/dev/null || break
  sleep 0.1
done
if [[ ! -S $runtime/$socket ]]; then
  echo "SKIP: headless Weston did not start; its log:"
  cat "$runtime/weston.log" 2>/dev/null
  exit $skip
fi

# A headless Weston has no seat. Qt 6.4's client for Weston's text-input protocol then dereferences
# the missing input device as soon as a line edit is clicked, so the clients use the compose input
# context, which is Qt's default on X11 and needs nothing from the compositor.
WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland QT_IM_MODULE=compose timeout --kill-after=5 120 "$@"
status=$?
if ((status == 124)); then
  echo "FAIL: $1 did not finish within 120 s"
fi
if ((status != 0)); then
  echo "--- Weston's log:"
  cat "$runtime/weston.log"
fi
exit $status
