#!/usr/bin/env bash
# Makes the page's font: Debian's DejaVu Sans Condensed (fonts-dejavu-extra), the face the Linux
# program draws in where the designed one is missing, cut down to the characters the page shows
# and a user types (Latin, Cyrillic, general punctuation), so that the page stays light. The output
# is committed, so the build needs neither the font package nor fontTools; run this again only to
# change the set:  scripts/make-web-font.sh web/site/fonts
# Needs python3-fonttools and fonts-dejavu-extra.
set -euo pipefail
out=${1:?usage: make-web-font.sh DIR}
source=/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf
mkdir -p "$out"
# Hinting is left out: browsers on every system the page is for draw without it.
/usr/bin/python3 -m fontTools.subset "$source" \
  --unicodes="U+0020-007E,U+00A0-00FF,U+0400-045F,U+2010-2027,U+2030-203A,U+2116,U+2212,U+FFFD" \
  --layout-features='kern,liga' --no-hinting --desubroutinize --drop-tables+=FFTM \
  --output-file="$out/DejaVuSansCondensed.ttf"
# The font's licence goes with it.
sed -n '/^Files: \*/,/^Files: /p' /usr/share/doc/fonts-dejavu-core/copyright | sed '$d' >"$out/LICENSE.txt"
