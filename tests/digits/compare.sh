#!/usr/bin/env bash
# Runs this machine's digits_dump and the browser build's under node, and requires the same bytes.
#
#   compare.sh NATIVE_DUMP NODE WASM_DUMP_JS
set -euo pipefail

native=$1 node=$2 wasm=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$native" >"$work/native.txt" || { echo "FAIL: $native exited with $?" >&2; exit 1; }
"$node" "$wasm" >"$work/wasm.txt" || { echo "FAIL: node $wasm exited with $?" >&2; exit 1; }
# Both ran to the end: a crash part way would otherwise compare only what came before it.
for side in native wasm; do
  if [[ $(tail -n 1 "$work/$side.txt") != "== end" ]]; then
    echo "FAIL: the $side dump stops before its end" >&2
    exit 1
  fi
done
if ! cmp -s "$work/native.txt" "$work/wasm.txt"; then
  echo "FAIL: the browser build's digits differ from this machine's (first differences below; - native, + browser)" >&2
  diff -u "$work/native.txt" "$work/wasm.txt" | sed -n '3,40p' >&2
  exit 1
fi
echo "same digits: $(wc -l <"$work/native.txt") lines, $(wc -c <"$work/native.txt") bytes, from both builds"
