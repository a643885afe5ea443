#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks that the program, its icon and its desktop
# entry land where desktops look for them, and that the entry points at what was installed.
#
#   check_install.sh CMAKE BUILD_DIR
set -euo pipefail

cmake=$1
build=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

"$cmake" --install "$build" --prefix "$prefix" >/dev/null

failures=0
check() {
  if ! eval "$2"; then
    echo "FAIL: $1" >&2
    failures=$((failures + 1))
  fi
}

program=$prefix/bin/rebarcalc
icon=$prefix/share/icons/hicolor/32x32/apps/rebarcalc.png
entry=$prefix/share/applications/rebarcalc.desktop

check "the program is installed as bin/rebarcalc" '[[ -f $program && -x $program ]]'
check "the icon is installed in the hicolor 32x32 apps folder" '[[ -f $icon ]]'
check "the desktop entry is installed in share/applications" '[[ -f $entry ]]'

if [[ -f $icon ]]; then
  # PNG signature, then the IHDR chunk: width 32, height 32, 8 bits per channel, colour type 6
  # (RGBA), which is the 32-bit colour a desktop expects of an application icon.
  header=$(od -An -tx1 -N26 "$icon" | tr -d ' \n')
  check "the icon is a 32 x 32 RGBA PNG (header $header)" \
    '[[ $header == 89504e470d0a1a0a0000000d4948445200000020000000200806 ]]'
fi

if [[ -f $entry ]]; then
  value() { sed -n "s/^$1=//p" "$entry"; }
  check "the entry's name is the program's title" '[[ $(value Name) == "Расчет арматуры" ]]'
  check "the entry starts the installed program" '[[ $(value Exec) == rebarcalc && -x $prefix/bin/$(value Exec) ]]'
  check "the entry's icon name matches the installed icon" '[[ $(value Icon).png == $(basename "$icon") ]]'
  check "the entry is an application in the calculator category" \
    '[[ $(value Type) == Application && $(value Categories) == *Calculator* ]]'
  if command -v desktop-file-validate >/dev/null 2>&1; then
    check "desktop-file-validate accepts the entry" 'desktop-file-validate "$entry"'
  else
    echo "note: desktop-file-validate is not installed; the entry was checked by the rules above only"
  fi
fi

((failures == 0)) && echo "installed into a fresh prefix: program, icon and desktop entry in place"
exit $((failures > 0))
