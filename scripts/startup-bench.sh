#!/usr/bin/env bash
# Start-up benchmark: how long the calculator takes from exec to its window being mapped, beside
# an empty Qt Widgets window (the least any Qt program pays), on one virtual X server.
#
#   scripts/startup-bench.sh [BUILD_DIR] [RUNS]        (defaults: build, 30 runs of each)
#
# Runs alternate between the two programs, so a slow spell of the machine hits both alike. Each
# run is closed as the window manager's close command would and must exit with code 0.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
runs=${2:-30}

for tool in rebarcalc empty_window startup_probe; do
  [[ -x $build/bin/$tool ]] || { echo "startup-bench: $build/bin/$tool is not built; run 'make build' first." >&2; exit 1; }
done

if [[ -z ${STARTUP_BENCH_UNDER_XVFB:-} ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" \
    env STARTUP_BENCH_UNDER_XVFB=1 "${BASH_SOURCE[0]}" "$build" "$runs"
fi

export QT_QPA_PLATFORM=xcb
export LC_ALL=C.UTF-8
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

probe() {
  "$build/bin/startup_probe" -n 1 "$1" | awk '$1 == "run" { print $3 }'
}

# One untimed start of each first, so both are measured with warm file caches.
probe "$build/bin/empty_window" >/dev/null
probe "$build/bin/rebarcalc" >/dev/null

empty_times=()
calc_times=()
for ((i = 1; i <= runs; i++)); do
  empty_times+=("$(probe "$build/bin/empty_window")")
  calc_times+=("$(probe "$build/bin/rebarcalc")")
done

median() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

empty=$(median "${empty_times[@]}")
calc=$(median "${calc_times[@]}")
printf 'start to window mapped, median of %d runs each (ms):\n' "$runs"
printf '  empty Qt window  %8.1f   (min %.1f, max %.1f)\n' "$empty" \
  "$(printf '%s\n' "${empty_times[@]}" | sort -g | head -1)" "$(printf '%s\n' "${empty_times[@]}" | sort -g | tail -1)"
printf '  rebarcalc        %8.1f   (min %.1f, max %.1f)\n' "$calc" \
  "$(printf '%s\n' "${calc_times[@]}" | sort -g | head -1)" "$(printf '%s\n' "${calc_times[@]}" | sort -g | tail -1)"
ratio=$(awk -v a="$calc" -v b="$empty" 'BEGIN { printf "%.2f", a / b }')
verdict=$(awk -v r="$ratio" 'BEGIN { print (r < 1.2) ? "met" : "MISSED" }')
printf '  ratio            %8s   (target under 1.20: %s)\n' "$ratio" "$verdict"
