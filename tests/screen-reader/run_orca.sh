#!/usr/bin/env bash
# Runs PROGRAM under Debian's Orca as a blind user meets it, and prints what Orca says, one utterance
# a line. Everything is private: an X server, a window manager, a session bus, the accessibility bus
# and Orca with its speech engine hidden, so that it logs each utterance instead of speaking it.
# STEPS (a bash file, with steps.sh's helpers) drives the window with xdotool once it is up, with
# ORCA_LOG set to Orca's log so that each step can wait for Orca's answer; then the run waits until the
# speech matches UNTIL (an extended regular expression over the whole speech, one utterance a line)
# or SPEECH_TIMEOUT seconds pass, stops Orca and waits for it to end, so that its log is complete.
# With SPEECH_TIMES=1 each utterance is preceded by the time Orca said it (HH:MM:SS.micro) and a space.
#   usage: run_orca.sh PROGRAM STEPS UNTIL      (WINDOW_TITLE: the title of the window to wait for)
# With KEEP_LOGS=1 the scratch directory is kept and named, with Orca's log, the program's output and
# every message on the accessibility bus (dbus-monitor), for finding who waits on whom.
set -u

fail() { echo "screen-reader: $*" >&2; exit 2; }

[[ $# -eq 3 ]] || fail "usage: $0 PROGRAM STEPS UNTIL"
program=$1 steps=$2 until=$3
for tool in Xvfb dbus-daemon orca openbox xdotool xprop; do
  command -v "$tool" >/dev/null || fail "$tool missing (scripts/install-deps.sh installs it)"
done
bus_launcher=/usr/libexec/at-spi-bus-launcher
[[ -x $bus_launcher ]] || fail "$bus_launcher missing (apt-get install at-spi2-core)"
[[ -x $program ]] || fail "program not found or not executable: $program"
[[ -n ${WINDOW_TITLE:-} ]] || fail "WINDOW_TITLE is not set"

work=$(mktemp -d "${TMPDIR:-/tmp}/screen-reader.XXXXXX") || fail "cannot create a scratch directory"
mkdir -p "$work/home" "$work/run" "$work/nospeech/speechd"
chmod 700 "$work/run"
# Orca speaks through speech-dispatcher, which without a sound device can stall it. With the client
# module hidden Orca runs without speech and still logs every utterance.
echo 'raise ImportError("no speech engine in a log-only run")' >"$work/nospeech/speechd/__init__.py"
# Orca's debug log is block-buffered, so what it has said shows only in bursts; with its file opened
# line-buffered (Python loads sitecustomize from the path at start) the log can be followed as it grows.
cat >"$work/nospeech/sitecustomize.py" <<'PY'
import builtins
_open = builtins.open
def _line_buffered_log(file, mode="r", buffering=-1, *args, **kwargs):
    if buffering == -1 and "w" in mode and str(file).endswith("/orca.txt"):
        buffering = 1
    return _open(file, mode, buffering, *args, **kwargs)
builtins.open = _line_buffered_log
PY

pids=()
stop() {
  local pid=$1 tenths=${2:-50}
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq "$tenths"); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null
}
cleanup() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do stop "${pids[i]}"; done
  wait 2>/dev/null
  if [[ ${KEEP_LOGS:-0} == 1 ]]; then echo "screen-reader: logs kept in $work" >&2; else rm -rf "$work"; fi
}
trap cleanup EXIT
trap 'exit 3' INT TERM

Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || fail "the X server did not start within 10 s"

export DISPLAY=:$(cat "$work/display") HOME=$work/home XDG_RUNTIME_DIR=$work/run

# A window manager gives the window its activation, which Orca needs to present it; a window mapped
# while the manager is still starting can be left unmapped, so the program starts only once the
# manager has announced itself on the root window.
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 300); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break; sleep 0.1; done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
  fail "the window manager did not start within 30 s ($(kill -0 "${pids[-1]}" 2>/dev/null && echo running || echo ended); its log: $(tail -c 2000 "$work/openbox.log"))"
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SESSION_MANAGER WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1

dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus-address" >"$work/dbus.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -s $work/bus-address ]] && break; sleep 0.1; done
[[ -s $work/bus-address ]] || fail "the session bus did not start within 10 s"
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus-address")
export DBUS_SESSION_BUS_ADDRESS

"$bus_launcher" --launch-immediately >"$work/at-spi-bus.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null 2>&1 && break
  sleep 0.1
done

if [[ ${KEEP_LOGS:-0} == 1 ]]; then
  # Every message on the accessibility bus, with its time, for finding who waits on whom.
  a11y_bus=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress | tr -d ' ')
  stdbuf -oL dbus-monitor --address "$a11y_bus" >"$work/a11y-bus.txt" 2>&1 &
  pids+=($!)
fi

log=$work/orca.txt
# Started by private_orca.py, so that it neither ends nor is ended by any other Orca on the machine.
PYTHONPATH=$work/nospeech /usr/bin/python3 "$(dirname "$0")/private_orca.py" --debug-file="$log" >"$work/orca.out" 2>&1 &
orca_pid=$!
pids+=($orca_pid)
# Orca is ready once it has greeted the user.
# Orca's start is mostly Python imports, which a loaded machine can stretch well past 30 s.
deadline=$((SECONDS + 90))
until grep -q "SPEECH OUTPUT" "$log" 2>/dev/null || ((SECONDS > deadline)); do sleep 0.1; done
grep -q "SPEECH OUTPUT" "$log" 2>/dev/null || fail "Orca did not start within 90 s (see $work/orca.out)"

"$program" >"$work/program.log" 2>&1 &
program_pid=$!
pids+=($program_pid)
window=
for _ in $(seq 600); do
  window=$(xdotool search --onlyvisible --name "$WINDOW_TITLE" 2>/dev/null | head -n1)
  [[ -n $window ]] && break
  sleep 0.1
done
[[ -n $window ]] || fail "the program's window did not appear within 60 s"
# The steps begin by waiting for Orca to read what has the focus: the window may still be coming up.

speech() { sed -n "s/^.*SPEECH OUTPUT: '\(.*\)' *{'established.*$/\1/p" "$log"; }
timed_speech() { sed -n "s/^\([0-9:.]*\) - SPEECH OUTPUT: '\(.*\)' *{'established.*$/\1 \2/p" "$log"; }

if ! ORCA_LOG=$log WINDOW=$window bash "$steps"; then
  # What Orca said up to the step that failed, for whoever reads the failure.
  stop "$orca_pid" 300
  speech
  echo "screen-reader: the steps failed" >&2
  exit 1
fi

# Counted on the clock: on a busy machine each look at the log takes well over its 0.1 s pause.
deadline=$((SECONDS + ${SPEECH_TIMEOUT:-30}))
until speech | tr '\n' '\f' | grep -Eq "$until" || ((SECONDS >= deadline)); do sleep 0.1; done
# Orca's log is written through a buffer: only once Orca has shut down is it complete.
stop "$orca_pid" 300
if ! kill -0 "$program_pid" 2>/dev/null; then
  echo "screen-reader: the program ended during the run; its output:" >&2
  cat "$work/program.log" >&2
  exit 1
fi
if [[ ${SPEECH_TIMES:-0} == 1 ]]; then timed_speech; else speech; fi
