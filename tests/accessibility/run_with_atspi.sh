#!/usr/bin/env bash
# Runs PROGRAM on the current X display with a private session bus and its own accessibility
# bus, then runs READER (a Python script) against it with Debian's python3, which carries the
# AT-SPI bindings. Exits with the reader's status, or non-zero with a message when something the
# run needs is missing or does not come up.
#   usage: run_with_atspi.sh PROGRAM READER [READER ARGS...]
set -u

fail() { echo "a11y: $*" >&2; exit 2; }

[[ $# -ge 2 ]] || fail "usage: $0 PROGRAM READER [ARGS...]"
program=$1 reader=$2
shift 2

# The interpreter on PATH may be one without Debian's modules; pyatspi lives with /usr/bin/python3.
python=/usr/bin/python3
bus_launcher=/usr/libexec/at-spi-bus-launcher
[[ -x $program ]] || fail "program not found or not executable: $program"
[[ -n ${DISPLAY:-} ]] || fail "no DISPLAY: run under xvfb-run or another X server"
command -v dbus-daemon >/dev/null || fail "dbus-daemon missing (apt-get install dbus)"
[[ -x $bus_launcher ]] || fail "$bus_launcher missing (apt-get install at-spi2-core)"
[[ -x $python ]] || fail "$python missing (apt-get install python3)"
"$python" -c 'import pyatspi' 2>/dev/null || fail "$python cannot import pyatspi (apt-get install python3-pyatspi)"

work=$(mktemp -d "${TMPDIR:-/tmp}/a11y.XXXXXX") || fail "cannot create a scratch directory"
mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"

pids=()
cleanup() {
  local pid
  # Newest first: the program, then the accessibility bus launcher (which ends its own bus and
  # registry), then the session bus they both hang from.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    pid=${pids[i]}
    kill "$pid" 2>/dev/null
  done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
  done
  wait 2>/dev/null
  if [[ ${keep_logs:-0} == 1 ]]; then
    echo "a11y: logs kept in $work" >&2
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT
trap 'exit 3' INT TERM

# Nothing from the caller's desktop session may leak in: a private home, runtime directory and bus.
export HOME=$work/home XDG_RUNTIME_DIR=$work/run
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SESSION_MANAGER

dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus-address" \
  >"$work/dbus.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -s $work/bus-address ]] && break; sleep 0.1; done
[[ -s $work/bus-address ]] || { keep_logs=1; fail "the session bus did not start within 10 s"; }
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus-address")
export DBUS_SESSION_BUS_ADDRESS

"$bus_launcher" --launch-immediately >"$work/at-spi-bus.log" 2>&1 &
pids+=($!)
# The launcher owns org.a11y.Bus once the accessibility bus is up; the program asks it for the address.
bus=
for _ in $(seq 100); do
  bus=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
          org.a11y.Bus.GetAddress 2>/dev/null | tr -d ' ')
  [[ -n $bus ]] && break
  sleep 0.1
done
[[ -n $bus ]] || { keep_logs=1; fail "the accessibility bus did not come up within 10 s (see $work/at-spi-bus.log)"; }

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
"$program" >"$work/program.log" 2>&1 &
program_pid=$!
pids+=($program_pid)

"$python" "$reader" "$@"
status=$?
if ! kill -0 "$program_pid" 2>/dev/null; then
  echo "a11y: the program ended during the run; its output:" >&2
  cat "$work/program.log" >&2
  ((status == 0)) && status=1
fi
exit "$status"
