; The Windows installer of Travik (NSIS 3). makensis is given:
;   -DVERSION=1.2.3  -DOUTFILE=<travik-1.2.3-setup.exe>  -DICON=<travik.ico>
;   -DLISTS=<folder of installed-files.nsh and uninstalled-files.nsh, made from the deploy folder>
; It installs per user (no administrator rights, into the user's Programs folder) or for all
; users (into Program Files); /S installs silently, /AllUsers or /CurrentUser chooses the mode.
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma

!define APP "Travik"
!define PROGID "Travik.SnobolSource"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Travik"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "Travik"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "Software\Travik\Setup"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallFolder"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "Software\Travik\Setup"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallMode"
!include MultiUser.nsh
!include MUI2.nsh
!include x64.nsh

Name "${APP} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${APP} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${APP}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${APP} ${VERSION} setup"
VIAddVersionKey "LegalCopyright" "The Travik developers"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\travik.exe"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_OK|MB_ICONSTOP "${APP} needs 64-bit Windows."
    Abort
  ${EndIf}
  SetRegView 64
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  SetRegView 64
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "${APP}" SecProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  ; The program, the DLLs and plugins it loads, and the help and fragments files beside it,
  ; where it looks for them.
  !include "${LISTS}/installed-files.nsh"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; Start menu. The shortcut starts in Documents, where snobol.ini is kept.
  SetOutPath "$DOCUMENTS"
  CreateShortCut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\travik.exe" "" "$INSTDIR\travik.exe" 0
  SetOutPath "$INSTDIR"

  WriteRegStr SHCTX "Software\Travik\Setup" "InstallFolder" "$INSTDIR"
  WriteRegStr SHCTX "Software\Travik\Setup" "InstallMode" "$MultiUser.InstallMode"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "The Travik developers"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\travik.exe"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Open .sno files with ${APP}" SecAssociate
  WriteRegStr SHCTX "Software\Classes\${PROGID}" "" "SNOBOL4 program"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\travik.exe,0"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\travik.exe" "%1"'
  WriteRegStr SHCTX "Software\Classes\.sno" "" "${PROGID}"
  WriteRegStr SHCTX "Software\Classes\.sno\OpenWithProgids" "${PROGID}" ""
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecProgram} "The editor, its help and its code fragments."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecAssociate} "Double-clicking a .sno file opens it in ${APP}."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Section "Uninstall"
  !include "${LISTS}/uninstalled-files.nsh"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ${If} $MultiUser.InstallMode == CurrentUser
    RMDir "$LOCALAPPDATA\Programs"  ; made for this program when it was the first, and only if empty
  ${EndIf}
  Delete "$SMPROGRAMS\${APP}.lnk"

  ; The association, only where it is still this program's.
  ReadRegStr $0 SHCTX "Software\Classes\.sno" ""
  ${If} $0 == "${PROGID}"
    DeleteRegValue SHCTX "Software\Classes\.sno" ""
  ${EndIf}
  DeleteRegValue SHCTX "Software\Classes\.sno\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty SHCTX "Software\Classes\.sno\OpenWithProgids"
  DeleteRegKey /ifempty SHCTX "Software\Classes\.sno"
  DeleteRegKey SHCTX "Software\Classes\${PROGID}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  DeleteRegKey SHCTX "Software\Travik\Setup"
  ; The preferences the program keeps for the user who removes it (Recent Files, colouring).
  DeleteRegKey HKCU "Software\Travik\Travik"
  DeleteRegKey /ifempty HKCU "Software\Travik"
  DeleteRegKey /ifempty SHCTX "Software\Travik"
SectionEnd
