#!/usr/bin/env bash
# Every DLL the given Windows programs import must be one that Windows itself provides, so that a
# user can run the program from the zip with nothing else installed.
#
#   check_imports.sh OBJDUMP PROGRAM.exe...
set -euo pipefail

objdump=$1
shift
# Windows' own DLLs a desktop program may use, lower case; api-ms-win-* are Windows' API sets.
system_dlls=" kernel32.dll user32.dll gdi32.dll msvcrt.dll advapi32.dll shell32.dll ole32.dll oleaut32.dll
  comctl32.dll comdlg32.dll uxtheme.dll dwmapi.dll shcore.dll oleacc.dll uiautomationcore.dll imm32.dll
  version.dll shlwapi.dll ntdll.dll bcrypt.dll ws2_32.dll "
system_dlls=" $(echo $system_dlls) "
failures=0
for program in "$@"; do
  imports=$("$objdump" -p "$program" | awk '/DLL Name:/ { print tolower($3) }')
  if [[ -z $imports ]]; then
    echo "FAIL: $program: objdump shows no imports at all" >&2
    failures=$((failures + 1))
  fi
  for dll in $imports; do
    if [[ $dll != api-ms-win-* && $system_dlls != *" $dll "* ]]; then
      echo "FAIL: $(basename "$program") needs $dll, which Windows does not provide" >&2
      failures=$((failures + 1))
    fi
  done
  echo "$(basename "$program"): $(echo $imports)"
done
exit $((failures > 0))
