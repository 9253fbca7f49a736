; The Windows setup of tz58-config, made by scripts/package-windows with makensis:
;   makensis -DVERSION=0.1.0 -DSTAGE=<folder with the programs and DLLs> -DOUTFILE=<setup.exe> installer.nsi
; It installs for the current user without administrator rights (in %LOCALAPPDATA%\Programs),
; or for all users (in Program Files) when it runs as an administrator. "/S" installs silently;
; the uninstaller takes "/S" too.
; A 64-bit setup, as the programs are: it also runs where only 64-bit Windows programs can.
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include x64.nsh
!include FileFunc.nsh

!define APPNAME "TZ-58 Config"
!define APPKEY "tz58-config"
!define UNINSTKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPKEY}"

Name "${APPNAME} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${APPKEY}"
BrandingText "${APPNAME} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${APPNAME}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "${APPNAME} setup"
VIAddVersionKey /LANG=1033 "CompanyName" "tz58-config developers"
VIAddVersionKey /LANG=1033 "LegalCopyright" "tz58-config developers"

!define MUI_ICON "tz58-config.ico"
!define MUI_UNICON "tz58-config.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\tz58-config.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "English"

; For all users when run as an administrator, otherwise for this user.
!macro CHOOSE_CONTEXT
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 == "Admin"
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
!macroend

Function .onInit
  SetRegView 64
  !insertmacro CHOOSE_CONTEXT
  ${If} $0 == "Admin"
    StrCpy $INSTDIR "$PROGRAMFILES64\${APPKEY}"
  ${EndIf}
FunctionEnd

Function un.onInit
  SetRegView 64
  !insertmacro CHOOSE_CONTEXT
FunctionEnd

; A file type: its ending, its name, the icon and the command that opens it.
!macro FILE_TYPE ending progid description
  WriteRegStr SHCTX "Software\Classes\${ending}" "" "${progid}"
  WriteRegStr SHCTX "Software\Classes\${progid}" "" "${description}"
  WriteRegStr SHCTX "Software\Classes\${progid}\DefaultIcon" "" "$INSTDIR\tz58-config.exe,0"
  WriteRegStr SHCTX "Software\Classes\${progid}\shell\open\command" "" '"$INSTDIR\tz58-config.exe" "%1"'
!macroend

; The file type's keys, the ending's only while it still names this program's type.
!macro REMOVE_FILE_TYPE ending progid
  ReadRegStr $0 SHCTX "Software\Classes\${ending}" ""
  ${If} $0 == "${progid}"
    DeleteRegKey SHCTX "Software\Classes\${ending}"
  ${EndIf}
  DeleteRegKey SHCTX "Software\Classes\${progid}"
!macroend

Section "!${APPNAME}" SecMain
  SectionIn RO
  SetOutPath "$INSTDIR"
  File /r "${STAGE}/*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\${APPNAME}.lnk" "$INSTDIR\tz58-config.exe" "" "$INSTDIR\tz58-config.exe" 0

  !insertmacro FILE_TYPE ".TZ58" "tz58-config.show" "TZ-58 show"
  !insertmacro FILE_TYPE ".TZ58_CX" "tz58-config.program" "TZ-58 program"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  WriteRegStr SHCTX "${UNINSTKEY}" "DisplayName" "${APPNAME}"
  WriteRegStr SHCTX "${UNINSTKEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTKEY}" "Publisher" "tz58-config developers"
  WriteRegStr SHCTX "${UNINSTKEY}" "DisplayIcon" "$INSTDIR\tz58-config.exe,0"
  WriteRegStr SHCTX "${UNINSTKEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTKEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTKEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTKEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTKEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "${UNINSTKEY}" "EstimatedSize" "$0"
SectionEnd

Section /o "Desktop shortcut" SecDesktop
  CreateShortcut "$DESKTOP\${APPNAME}.lnk" "$INSTDIR\tz58-config.exe" "" "$INSTDIR\tz58-config.exe" 0
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\${APPNAME}.lnk"
  Delete "$DESKTOP\${APPNAME}.lnk"
  ; Only the file types that still point at this program.
  !insertmacro REMOVE_FILE_TYPE ".TZ58" "tz58-config.show"
  !insertmacro REMOVE_FILE_TYPE ".TZ58_CX" "tz58-config.program"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
  DeleteRegKey SHCTX "${UNINSTKEY}"
  ; The installed files only (the list scripts/package-windows made): settings in
  ; %APPDATA%\tz58-config, and anything else the user put in the folder, stay.
  !include "${FILELIST}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
