#!/usr/bin/env bash
# Takes the README's picture of the Windows program: starts build/windows/rebarcalc.exe under Wine
# on a virtual X server (96 dpi, no window manager, so no title bar), saves its client area and
# closes it.
#
#   scripts/screenshot-windows.sh [BUILD_DIR] [OUTPUT.png]   (defaults: build/windows, docs/screenshot-windows.png)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m "${1:-$root/build/windows}")
output=$(realpath -m "${2:-$root/docs/screenshot-windows.png}")
for program in "$build/rebarcalc.exe" "$build/bin/window_driver.exe"; do
  [[ -f $program ]] || { echo "screenshot-windows: $program is not built; run 'make windows' first." >&2; exit 1; }
done

picture=$(mktemp --suffix=.bmp)
trap 'rm -f "$picture"' EXIT
# The driver is a Windows program: it takes the picture's path in Wine's own form (Z: is /).
"$root/tests/win32/wine-session.sh" "$build/wineprefix" \
  wine "$build/bin/window_driver.exe" "$build/rebarcalc.exe" --picture "Z:${picture//\//\\}"
mkdir -p "$(dirname "$output")"
python3 "$root/win32/bmp-to-png.py" "$picture" "$output"
echo "screenshot-windows: picture in $output"
