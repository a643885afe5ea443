#!/usr/bin/env bash
# Starts the calculator. It is a window and nothing else, so without a graphical session there is
# nothing to show: say so plainly instead of letting the toolkit fail with a platform-plugin error.
set -euo pipefail

program=${1:-build/bin/rebarcalc}

if [[ ! -x $program ]]; then
  echo "run: $program is not built; run 'make run' (or 'make build') first." >&2
  exit 1
fi

if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  cat >&2 <<MSG
run: no graphical session here (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window has
nowhere to appear. Start it from a desktop session, or over SSH with X forwarding (ssh -X).
To see it anyway on this machine, start it on a virtual X server (xvfb-run) and take a picture
of its window:
    make screenshot        # runs scripts/screenshot.sh, writes docs/screenshot.png
MSG
  exit 3
fi

exec "$program"
