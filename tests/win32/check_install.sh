#!/usr/bin/env bash
# Installs the program silently under Wine, checks what a user gets (the program in Program Files,
# the Start-menu entry, the uninstaller registered with its publisher and size, the installer's
# Russian version information and titles), starts the installed program and, while it runs, checks
# that neither the installer nor the uninstaller touches anything; closes it, installs over the
# installed copy, uninstalls silently, and checks that nothing the installer made is left in the
# prefix. Runs inside wine-session.sh.
#
#   check_install.sh SETUP.exe PROGRAM.exe ICON.ico TITLE      (TITLE: the program's, form's kTitle)
set -euo pipefail

setup=$1
program=$2
icon=$3
title=$4
resources=$(dirname "$0")/pe_resources.py
drive_c=$WINEPREFIX/drive_c
install_dir="$drive_c/Program Files/rebarcalc"
shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/$title.lnk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\rebarcalc'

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
# The uninstall entry as "name=value" lines, read from an export of the key in UTF-16, since reg's
# console output turns Cyrillic into "?" outside a Cyrillic code page.
uninstall_entry() {
  local exported
  exported=$(mktemp --suffix=.reg)
  wine reg export "$uninstall_key" "Z:${exported//\//\\}" /y >/dev/null 2>&1 || true
  python3 - "$exported" <<'END' 2>/dev/null || true
import sys
for line in open(sys.argv[1], "rb").read().decode("utf-16").splitlines():
    if line.startswith('"'):
        name, _, value = line.partition("=")
        print(name.strip('"') + "=" + value.strip('"'))
END
  rm -f "$exported"
}
# What an install leaves: the files with their contents, the Start-menu entry (whose bytes hold the
# times the program was last started), the uninstall entry.
installed_state() {
  (cd "$drive_c" && find "Program Files/rebarcalc" -type f -exec sha256sum {} + 2>&1 | sort)
  ls "$shortcut" 2>&1
  uninstall_entry
}
# Waits up to a minute for a window whose title starts with TEXT, and closes it as its close box
# would (WM_CLOSE to the windows of the program that shows it). Fails with WHAT when none comes.
close_window_titled() {
  local text=$1 what=$2 window='' class
  # Polled: a search fails outright when a window it looks at goes away meanwhile.
  for _ in $(seq 120); do
    window=$(xdotool search --onlyvisible --name "^$text" 2>/dev/null | head -n 1) || true
    [[ -n $window ]] && break
    sleep 0.5
  done
  if [[ -z $window ]]; then
    fail "$what: no window titled «$text…» within 60 s"
    return 1
  fi
  # Wine names the X window's class after the program's file.
  class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*= "\([^"]*\)".*/\1/p')
  wine taskkill /im "$class" >/dev/null 2>&1 || true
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
entry=$(uninstall_entry)
# What Apps & features shows: the publisher beside the name, and the size of the installed files in
# kilobytes, rounded up.
publisher=$(sed -n 's/^Publisher=//p' <<<"$entry")
[[ $publisher == 'Разработчики rebarcalc' ]] || fail "the uninstall entry's publisher is «$publisher»"
bytes=$(cat "$install_dir"/{rebarcalc.exe,uninstall.exe,LICENSE.txt} | wc -c)
size=$(sed -n 's/^EstimatedSize=dword://p' <<<"$entry")
[[ -n $size ]] && ((16#$size == (bytes + 1023) / 1024)) ||
  fail "the uninstall entry's EstimatedSize is «$size», not $(((bytes + 1023) / 1024)) KB (hex) for $bytes bytes"
# The installer and the uninstaller wear the program's icon, not the installer tool's.
python3 "$resources" icon "$setup" "$icon" || fail "the installer's icon is not the program's"
python3 "$resources" icon "$install_dir/uninstall.exe" "$icon" || fail "the uninstaller's icon is not the program's"
# Its version information in Russian, as the program's own.
python3 "$resources" version "$setup" 0419 "Установка «$title»" "LegalCopyright=Лицензия MIT" \
  "CompanyName=Разработчики rebarcalc" "ProductName=$title" || fail "the installer's version information"
# Its windows name the program in quotes.
wine "$setup" &
# A window not found is left open by a program that would wait for it: ended, so the test goes on.
close_window_titled "Установка «$title»" "the installer" || wineserver -k
wait $! || true
wine "C:\\Program Files\\rebarcalc\\uninstall.exe" &
close_window_titled "Удаление «$title»" "the uninstaller" || wineserver -k
wineserver -w

# The installed copy starts and shows its window.
wine "C:\\Program Files\\rebarcalc\\rebarcalc.exe" &
started=$!
if ! window=$(timeout 60 xdotool search --sync --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1) ||
   [[ -z $window ]]; then
  fail "the installed program showed no window titled «$title» within 60 s"
fi
# While it runs, neither the uninstaller nor the installer may touch anything: the program's file
# cannot go, and without the uninstall entry nothing would remove it any more. Silently they stop
# with code 3 and say why; otherwise they ask to close the program. The uninstaller runs in place
# (_?=, given unquoted: Wine quotes an argument with a space), so its own exit code is seen.
state=$(installed_state)
status=0
message=$(wine "C:\\Program Files\\rebarcalc\\uninstall.exe" /S '_?=C:\Program' 'Files\rebarcalc' 2>&1) || status=$?
((status == 3)) || fail "the silent uninstaller, with the program running, exited with $status"
[[ $message == *"«$title» запущена"* ]] || fail "the silent uninstaller said «$message»"
[[ $(installed_state) == "$state" ]] || fail "the silent uninstaller changed the install while the program ran"
status=0
message=$(wine "$setup" /S 2>&1) || status=$?
((status == 3)) || fail "the silent installer, with the program running, exited with $status"
[[ $message == *"«$title» запущена"* ]] || fail "the silent installer said «$message»"
wine "$setup" &
asking=$!
close_window_titled "Установка «$title»" "the installer, asking to close the program" || wineserver -k
status=0
wait $asking || status=$?
((status == 3)) || fail "the installer, its question cancelled, exited with $status"
[[ $(installed_state) == "$state" ]] || fail "the installer changed the install while the program ran"

# The polite close (WM_CLOSE, as the close box sends) ends the program.
wine taskkill /im rebarcalc.exe >/dev/null 2>&1 || true
if ! timeout 30 tail --pid="$started" -f /dev/null; then
  fail "the installed program did not close on WM_CLOSE"
  kill "$started" 2>/dev/null || true
fi
# Closed, it can be installed over.
wine "$setup" /S || fail "the installer, over the closed program, exited with $?"
[[ $(installed_state) == "$state" ]] || fail "installing over the closed program gave another install"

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
