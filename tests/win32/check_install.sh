#!/usr/bin/env bash
# Installs the program silently under Wine, checks what a user gets (the program in Program Files,
# the Start-menu entry, the uninstaller registered), starts the installed program and closes it
# again, uninstalls silently, and checks that nothing the installer made is left in the prefix.
# Runs inside wine-session.sh.
#
#   check_install.sh SETUP.exe PROGRAM.exe ICON.ico
set -euo pipefail

setup=$1
program=$2
icon=$3
resources=$(dirname "$0")/pe_resources.py
drive_c=$WINEPREFIX/drive_c
install_dir="$drive_c/Program Files/rebarcalc"
shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Расчет арматуры.lnk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\rebarcalc'
title='Расчет арматуры'

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# The prefix's files, apart from Wine's own system folder. The uninstaller runs from a copy in a
# folder of %TEMP% (~nsuN.tmp), which it empties but cannot remove while it runs there; an empty
# one is not counted.
snapshot() {
  (cd "$drive_c" && find . -path './windows' -prune -o -path './users/*/Temp/~nsu*.tmp' -empty -prune -o -print |
     sort)
}
registered() {
  wine reg query "$uninstall_key" /v DisplayName >/dev/null 2>&1
}

# A prefix that still holds an earlier install would let the checks below pass without this one.
if [[ -e $install_dir || -e $shortcut ]] || registered; then
  echo "FAIL: the Wine prefix already has rebarcalc installed; remove $WINEPREFIX and run again" >&2
  exit 1
fi
before=$(snapshot)

wine "$setup" /S || fail "the installer exited with $?"
for file in rebarcalc.exe uninstall.exe LICENSE.txt; do
  [[ -f $install_dir/$file ]] || fail "the installer put no $file into Program Files\\rebarcalc"
done
cmp -s "$program" "$install_dir/rebarcalc.exe" || fail "the installed rebarcalc.exe is not the one built"
[[ -f $shortcut ]] || fail "no Start-menu entry «$title»"
registered || fail "the uninstaller is not registered under $uninstall_key"
# What Apps & features shows: the publisher beside the name. Read from an export of the key, in
# UTF-16, since reg's console output turns Cyrillic into "?" outside a Cyrillic code page.
exported=$(mktemp --suffix=.reg)
wine reg export "$uninstall_key" "Z:${exported//\//\\}" /y >/dev/null 2>&1 || true
publisher=$(python3 - "$exported" <<'END' 2>/dev/null || true
import sys
for line in open(sys.argv[1], "rb").read().decode("utf-16").splitlines():
    if line.startswith('"Publisher"='):
        print(line.split("=", 1)[1].strip('"'))
END
)
rm -f "$exported"
[[ $publisher == 'Разработчики rebarcalc' ]] || fail "the uninstall entry's publisher is «$publisher»"
# The installer and the uninstaller wear the program's icon, not the installer tool's.
python3 "$resources" icon "$setup" "$icon" || fail "the installer's icon is not the program's"
python3 "$resources" icon "$install_dir/uninstall.exe" "$icon" || fail "the uninstaller's icon is not the program's"

# The installed copy starts and shows its window; the polite close (WM_CLOSE, as the close box
# sends) ends it, so the uninstaller finds no file in use.
wine "C:\\Program Files\\rebarcalc\\rebarcalc.exe" &
started=$!
if ! window=$(timeout 60 xdotool search --sync --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1) ||
   [[ -z $window ]]; then
  fail "the installed program showed no window titled «$title» within 60 s"
fi
wine taskkill /im rebarcalc.exe >/dev/null 2>&1 || true
if ! timeout 30 tail --pid="$started" -f /dev/null; then
  fail "the installed program did not close on WM_CLOSE"
  kill "$started" 2>/dev/null || true
fi

# The uninstaller copies itself to %TEMP% and runs from there, so the first process ends at once;
# wineserver -w waits for the copy as well.
wine "C:\\Program Files\\rebarcalc\\uninstall.exe" /S || fail "the uninstaller exited with $?"
wineserver -w

[[ ! -e $install_dir ]] || fail "Program Files\\rebarcalc is still there: $(ls -A "$install_dir" | tr '\n' ' ')"
[[ ! -e $shortcut ]] || fail "the Start-menu entry is still there"
! registered || fail "the uninstall entry is still in the registry"
left=$(comm -13 <(echo "$before") <(snapshot))
[[ -z $left ]] || fail "left behind in C:\\: $(echo $left)"

((failures == 0)) && echo "installed, started, closed and uninstalled silently; nothing left behind"
exit $((failures > 0))
