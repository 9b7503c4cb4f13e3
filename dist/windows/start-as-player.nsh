; StartAsPlayer: starts the installed game, with the arguments pushed on the
; stack before the call, as the desktop's shell starts a program: as the
; player who is logged in, not with the installer's administrator rights
; (when an administrator's password elevated the installer, %APPDATA% would
; be the administrator's). The desktop's folder view hands out the shell's
; own automation object, whose ShellExecute runs in the shell's process. $0
; is 0 once the game is started that way, else the result of the step that
; failed (no shell of Explorer's on the desktop). Uses $0 to $9 and $R0 to
; $R6.
Function StartAsPlayer
  Pop $R6
  StrCpy $1 0
  StrCpy $4 0
  StrCpy $5 0
  StrCpy $6 0
  StrCpy $7 0
  StrCpy $8 0
  StrCpy $9 0
  ; The shell's windows (CLSID_ShellWindows, IID_IShellWindows), and among
  ; them the desktop: FindWindowSW(CSIDL_DESKTOP, empty, SWC_DESKTOP,
  ; &window, SWFO_NEEDDISPATCH, &desktop).
  System::Call 'ole32::CoCreateInstance(g "{9BA05972-F6A8-11CF-A442-00A0C90A8F39}", p 0, i 0x17, g "{85CB6900-4D95-11CF-960C-0080C7F4EE85}", *p .r1) i .r0'
  ${If} $0 = 0
    System::Call '*(i 3, i 0, i 0, i 0, p 0) p .r2'
    System::Call '*(i 0, i 0, p 0, p 0) p .R0'
    System::Call '$1->15(p r2, p R0, i 8, *i .r3, i 1, *p .r4) i .r0'
    System::Free $2
    System::Free $R0
  ${EndIf}
  ; Its browser (IServiceProvider, SID_STopLevelBrowser as IShellBrowser),
  ; the browser's view, the view's automation object
  ; (GetItemObject(SVGIO_BACKGROUND, IID_IDispatch)) as IShellFolderViewDual.
  ${If} $0 = 0
    System::Call '$4->0(g "{6D5140C1-7436-11CE-8034-00AA006009FA}", *p .r5) i .r0'
  ${EndIf}
  ${If} $0 = 0
    System::Call '$5->3(g "{4C96BE40-915C-11CF-99D3-00AA004AE837}", g "{000214E2-0000-0000-C000-000000000046}", *p .r6) i .r0'
  ${EndIf}
  ${If} $0 = 0
    System::Call '$6->15(*p .r7) i .r0'
  ${EndIf}
  ${If} $0 = 0
    System::Call '$7->15(i 0, g "{00020400-0000-0000-C000-000000000046}", *p .r8) i .r0'
  ${EndIf}
  ${If} $0 = 0
    System::Call '$8->0(g "{E7A1AF80-4D96-11CF-960C-0080C7F4EE85}", *p .r9) i .r0'
  ${EndIf}
  ; Its Application, as IShellDispatch2.
  ${If} $0 = 0
    System::Call '$9->7(*p .r2) i .r0'
    ${If} $0 = 0
      System::Call '$2->0(g "{A4C6892C-3BA9-11D2-9DEA-00C04FB16162}", *p .r3) i .r0'
      System::Call '$2->2()'
    ${EndIf}
  ${EndIf}
  ; ShellExecute(program, arguments, folder, the default verb, SW_SHOWNORMAL),
  ; as the Start-menu entry starts it; a VARIANT, larger than a register,
  ; goes by its address.
  ${If} $0 = 0
    System::Call 'oleaut32::SysAllocString(w "$INSTDIR\wurlo.exe") p .r2'
    System::Call 'oleaut32::SysAllocString(w R6) p .R0'
    System::Call 'oleaut32::SysAllocString(w "$INSTDIR") p .R1'
    System::Call '*(i 8, i 0, p R0, p 0) p .R2'
    System::Call '*(i 8, i 0, p R1, p 0) p .R3'
    System::Call '*(i 0, i 0, p 0, p 0) p .R4'
    System::Call '*(i 3, i 0, i 1, i 0, p 0) p .R5'
    System::Call '$3->31(p r2, p R2, p R3, p R4, p R5) i .r0'
    System::Call '$3->2()'
    System::Call 'oleaut32::SysFreeString(p r2)'
    System::Call 'oleaut32::SysFreeString(p R0)'
    System::Call 'oleaut32::SysFreeString(p R1)'
    System::Free $R2
    System::Free $R3
    System::Free $R4
    System::Free $R5
  ${EndIf}
  ${If} $9 <> 0
    System::Call '$9->2()'
  ${EndIf}
  ${If} $8 <> 0
    System::Call '$8->2()'
  ${EndIf}
  ${If} $7 <> 0
    System::Call '$7->2()'
  ${EndIf}
  ${If} $6 <> 0
    System::Call '$6->2()'
  ${EndIf}
  ${If} $5 <> 0
    System::Call '$5->2()'
  ${EndIf}
  ${If} $4 <> 0
    System::Call '$4->2()'
  ${EndIf}
  ${If} $1 <> 0
    System::Call '$1->2()'
  ${EndIf}
FunctionEnd
