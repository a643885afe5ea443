#!/usr/bin/env bash
# Stages the site afresh in SITE and zips it: the page's files (SITE_SOURCE, whose templates *.in
# are left out for the files FILLED holds, filled in from them), the program's icons (ICONS, the
# desktop's own), the page itself with the window in it (INDEX), the module's files, and the service
# worker written from SW_TEMPLATE with every file's digest (write-worker.sh), so that a new build
# replaces the stored copy whole.
# Each file is dated at the source's time, with fixed permissions, in a fixed order, zipped in UTC:
# the same source gives the same zip whenever, wherever and by whomever it is built.
#
#   make-site.sh EPOCH SITE ZIP_TOOL ZIP SITE_SOURCE FILLED SW_TEMPLATE ICONS INDEX MODULE_FILE...
set -euo pipefail

epoch=$1 site=$2 zip_tool=$3 zip=$(realpath -m "$4") source=$5 filled=$6 template=$7 icons=$8 index=$9
shift 9
rm -rf "$site"
mkdir -p "$site"
(cd "$source" && find . -type f ! -name .keep ! -name '*.in' -print0) | while IFS= read -r -d '' file; do
  install -D -m 0644 "$source/$file" "$site/$file"
done
(cd "$filled" && find . -type f -print0) | while IFS= read -r -d '' file; do
  install -D -m 0644 "$filled/$file" "$site/$file"
done
install -m 0644 "$icons/org.rebarcalc.RebarCalc.svg" "$site/icon.svg"
for size in 64 128 256; do
  install -m 0644 "$icons/${size}x${size}/org.rebarcalc.RebarCalc.png" "$site/icon-$size.png"
done
install -m 0644 "$index" "$site/index.html"
for file in "$@"; do
  install -m 0644 "$file" "$site/"
done

"$(dirname "$0")/write-worker.sh" "$site" "$template"

find "$site" -type d -exec chmod 0755 {} +
find "$site" -exec touch -h -d "@$epoch" {} +
rm -f "$zip"
# -X: no extra fields (owner, times to the second); -D: no entries for folders.
(cd "$site" && find . -type f | LC_ALL=C sort | sed 's|^\./||' | TZ=UTC "$zip_tool" -q -X -D "$zip" -@)
