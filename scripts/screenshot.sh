#!/usr/bin/env bash
# Takes the README's picture from the real program: starts build/bin/rebarcalc on a virtual X
# server, waits until its window is mapped and painted, grabs it from the server, closes it as the
# window manager's close command would, and requires a clean exit.
#
#   scripts/screenshot.sh [BUILD_DIR] [OUTPUT.png]      (defaults: build, docs/screenshot.png)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
output=$(realpath -m "${2:-$root/docs/screenshot.png}")

for tool in "$build/bin/rebarcalc" "$build/bin/screengrab"; do
  [[ -x $tool ]] || { echo "screenshot: $tool is not built; run 'make build' first." >&2; exit 1; }
done

# Re-run inside a private X server at 96 dpi, the density the window's layout is drawn for. No
# window manager runs there, so the picture is the window's client area without a frame.
if [[ -z ${SCREENSHOT_UNDER_XVFB:-} ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" \
    env SCREENSHOT_UNDER_XVFB=1 "${BASH_SOURCE[0]}" "$build" "$output"
fi

export QT_QPA_PLATFORM=xcb
# A fixed locale keeps the picture the same from machine to machine.
export LC_ALL=C.UTF-8
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

mkdir -p "$(dirname "$output")"
"$build/bin/rebarcalc" &
program=$!
if ! "$build/bin/screengrab" --pid "$program" --close "$output"; then
  kill "$program" 2>/dev/null || true
  exit 1
fi
if wait "$program"; then
  echo "screenshot: the program closed cleanly; picture in $output"
else
  echo "screenshot: the program exited with code $? after the close request" >&2
  exit 1
fi
