#!/usr/bin/env bash
# Start-up benchmark: how long the calculator takes from exec to its window being mapped, beside
# an empty Qt Widgets window (the least any Qt program pays), on one virtual X server.
#
#   scripts/startup-bench.sh [BUILD_DIR] [RUNS]        (defaults: build, 30 runs of each)
#
# With STARTUP_BENCH_SESSION_BUS=1 both run on a private D-Bus session bus, as on a desktop. Without
# one (a bare Xvfb, as in CI) Qt's accessibility bridge looks for the bus by forking dbus-launch,
# and a window with controls pays that before it is mapped, an empty window only after.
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
  bus=()
  if [[ ${STARTUP_BENCH_SESSION_BUS:-} == 1 ]]; then
    command -v dbus-run-session >/dev/null ||
      { echo "startup-bench: STARTUP_BENCH_SESSION_BUS=1 needs dbus-run-session (Debian package dbus-bin)." >&2; exit 1; }
    bus=(dbus-run-session --)
  fi
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" \
    "${bus[@]}" env STARTUP_BENCH_UNDER_XVFB=1 "${BASH_SOURCE[0]}" "$build" "$runs"
fi

export QT_QPA_PLATFORM=xcb
export LC_ALL=C.UTF-8
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

probe() {
  "$build/bin/startup_probe" -n 1 "$1" | awk '$1 == "run" { print $3, $4 }'
}

# One untimed start of each first, so both are measured with warm file caches.
probe "$build/bin/empty_window" >/dev/null
probe "$build/bin/rebarcalc" >/dev/null

results=$(mktemp)
trap 'rm -f "$results"' EXIT
for ((i = 1; i <= runs; i++)); do
  # Assigned first: a failed run must stop the script, which it would not inside echo's arguments.
  empty_run=$(probe "$build/bin/empty_window")
  calc_run=$(probe "$build/bin/rebarcalc")
  echo "empty $empty_run" >>"$results"
  echo "rebarcalc $calc_run" >>"$results"
done

# Column 2 is exec to map (wall clock), column 3 the CPU time the program had used by then.
stat() {
  awk -v who="$1" -v col="$2" '$1 == who { print $col }' "$results" | sort -g |
    awk '{ v[NR] = $1 } END { printf "%.1f %.1f %.1f\n", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2, v[1], v[NR] }'
}

read -r empty empty_min empty_max < <(stat empty 2)
read -r calc calc_min calc_max < <(stat rebarcalc 2)
read -r empty_cpu _ _ < <(stat empty 3)
read -r calc_cpu _ _ < <(stat rebarcalc 3)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

printf 'exec to window mapped, %d alternating runs of each (ms):\n' "$runs"
printf '                  median     min     max   median CPU time to map\n'
printf '  empty Qt window %6.1f  %6.1f  %6.1f   %6.1f\n' "$empty" "$empty_min" "$empty_max" "$empty_cpu"
printf '  rebarcalc       %6.1f  %6.1f  %6.1f   %6.1f\n' "$calc" "$calc_min" "$calc_max" "$calc_cpu"
wall_ratio=$(ratio "$calc" "$empty")
verdict=$(awk -v r="$wall_ratio" 'BEGIN { print (r < 1.2) ? "met" : "MISSED" }')
printf '  ratio           %6s   (target under 1.20: %s)      CPU ratio %s\n' \
  "$wall_ratio" "$verdict" "$(ratio "$calc_cpu" "$empty_cpu")"
