#!/usr/bin/env bash
# Writes SITE/sw.js from TEMPLATE: every file of the staged site with its SHA-256 in the form a
# fetch's `integrity` takes, and a digest of them all for the name of the worker's store.
#
#   write-worker.sh SITE TEMPLATE
set -euo pipefail

site=$1 template=$2
cd "$site"
rm -f sw.js
files=$(find . -type f | LC_ALL=C sort | sed 's|^\./||')
integrity() {
  local hex
  hex=$(sha256sum <"$1" | cut -c 1-64)
  # shellcheck disable=SC2059 # the format is the digest's bytes as \x escapes
  printf "sha256-%s" "$(printf "$(sed 's/../\\x&/g' <<<"$hex")" | base64 -w 0)"
}
digest=$(sha256sum $files | sha256sum | cut -c 1-16)
# The page's folder is asked for as well as index.html, and is index.html.
list="\"./\": \"$(integrity index.html)\""
for file in $files; do list+=", \"$file\": \"$(integrity "$file")\""; done
sed -e "s|@DIGEST@|$digest|" -e "s|@FILES@|$list|" "$template" >sw.js
chmod 0644 sw.js
