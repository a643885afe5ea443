#!/usr/bin/env bash
# Stages the site (the files of SITE_SOURCE, then the module's) in SITE, afresh, and zips it. Each
# file is dated at the source's time, with fixed permissions, in a fixed order, zipped in UTC: the
# same source gives the same zip whenever, wherever and by whomever it is built.
#
#   make-site.sh EPOCH SITE ZIP_TOOL ZIP SITE_SOURCE MODULE_FILE...
set -euo pipefail

epoch=$1 site=$2 zip_tool=$3 zip=$(realpath -m "$4") source=$5
shift 5
rm -rf "$site"
mkdir -p "$site"
(cd "$source" && find . -type f ! -name .keep -print0) | while IFS= read -r -d '' file; do
  install -D -m 0644 "$source/$file" "$site/$file"
done
for file in "$@"; do
  install -m 0644 "$file" "$site/"
done
find "$site" -type d -exec chmod 0755 {} +
find "$site" -exec touch -h -d "@$epoch" {} +
rm -f "$zip"
# -X: no extra fields (owner, times to the second); -D: no entries for folders.
(cd "$site" && find . -type f | LC_ALL=C sort | sed 's|^\./||' | TZ=UTC "$zip_tool" -q -X -D "$zip" -@)
