; The Windows installer: the program into Program Files, a Start-menu entry, an uninstaller listed
; in Apps & features. /S installs (and uninstalls) silently. Built by cmake/windows/make-downloads.sh,
; which passes VERSION, PROGRAM, ICON (the program's own), LICENSE and OUTFILE.
Unicode true
; 64-bit stubs: the program is 64-bit only, and a 64-bit-only Wine cannot run the 32-bit default.
Target amd64-unicode
SetCompressor /SOLID lzma

!define APP_NAME "Расчет арматуры"
!define PUBLISHER "Разработчики rebarcalc"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\rebarcalc"
; Held by every running copy of the program (win32/main.cpp).
!define RUNNING_MUTEX "Global\rebarcalc.running"

; The name in quotes, as a Russian sentence quotes a title: «Установка «Расчет арматуры»», «Программа
; «Расчет арматуры» будет удалена из вашего ПК». The Start-menu entry and Apps & features show it bare.
Name "«${APP_NAME}»"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\rebarcalc"
RequestExecutionLevel admin
; The program's icon on the installer and the uninstaller, where the tool would show its own.
Icon "${ICON}"
UninstallIcon "${ICON}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles
LoadLanguageFile "${NSISDIR}\Contrib\Language files\Russian.nlf"

; In Russian, as the program's own (win32/rebarcalc.rc).
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductName" "${APP_NAME}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileDescription" "Установка «${APP_NAME}»"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "LegalCopyright" "Лицензия MIT"

!define NOT_CLOSED "Программа «${APP_NAME}» запущена. Закройте все ее окна и нажмите «Повторить»."

; A running program cannot be replaced or removed: its file would stay behind, with nothing left to
; remove it. So both wait until every copy is closed, or give up having changed nothing. Silently
; there is nobody to ask: they stop at once, say why on the standard error, and exit with 3.
!macro RUNNING_PROGRAM PREFIX ONINIT WHAT
; Says on the standard error, in UTF-8, that the program runs, and quits with 3.
Function ${PREFIX}StopAsRunning
  StrCpy $0 "Программа «${APP_NAME}» запущена: закройте ее и повторите ${WHAT}.$\r$\n"
  System::Call 'kernel32::GetStdHandle(i -12) p .r1'
  System::Call 'kernel32::WideCharToMultiByte(i 65001, i 0, w r0, i -1, p 0, i 0, p 0, p 0) i .r2'
  System::Alloc $2
  Pop $3
  System::Call 'kernel32::WideCharToMultiByte(i 65001, i 0, w r0, i -1, p r3, i r2, p 0, p 0)'
  IntOp $2 $2 - 1
  System::Call 'kernel32::WriteFile(p r1, p r3, i r2, *i .r0, p 0)'
  System::Free $3
  SetErrorLevel 3
  Quit
FunctionEnd

Function ${ONINIT}
  retry:
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MUTEX}") p .r0'
    StrCmp $0 0 closed
    System::Call 'kernel32::CloseHandle(p r0)'
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${NOT_CLOSED}" /SD IDCANCEL IDRETRY retry
    Call ${PREFIX}StopAsRunning
  closed:
FunctionEnd
!macroend
!insertmacro RUNNING_PROGRAM "" .onInit "установку"
!insertmacro RUNNING_PROGRAM "un." un.onInit "удаление"

; The size Apps & features shows: the installed files, in kilobytes rounded up.
!macro ADD_SIZE FILE
  FileOpen $1 "$INSTDIR\${FILE}" r
  FileSeek $1 0 END $2
  FileClose $1
  IntOp $0 $0 + $2
!macroend

Section
  SetShellVarContext all
  SetRegView 64
  SetOutPath "$INSTDIR"
  File "/oname=rebarcalc.exe" "${PROGRAM}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${APP_NAME}.lnk" "$INSTDIR\rebarcalc.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${APP_NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\rebarcalc.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  StrCpy $0 0
  !insertmacro ADD_SIZE rebarcalc.exe
  !insertmacro ADD_SIZE LICENSE.txt
  !insertmacro ADD_SIZE uninstall.exe
  IntOp $0 $0 + 1023
  IntOp $0 $0 / 1024
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Only what the installer put there goes: the folder may have been chosen by the user and hold
; other files, so it is removed only once empty, never recursively.
Section "Uninstall"
  SetShellVarContext all
  SetRegView 64
  ; The program first: should it have been started since the check, its file cannot go, and then
  ; nothing else goes either, so the entry that removes it stays.
  ClearErrors
  Delete "$INSTDIR\rebarcalc.exe"
  IfErrors 0 +3
    MessageBox MB_OK|MB_ICONSTOP "Программа «${APP_NAME}» запущена. Закройте ее и запустите удаление снова." /SD IDOK
    Call un.StopAsRunning
  Delete "$SMPROGRAMS\${APP_NAME}.lnk"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
