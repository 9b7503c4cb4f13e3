; The page "Spielsprache / Game language": German or English, preselected
; by the installer's own language, the choice written into the Start-menu
; entry (and the finish page's start) as --lang. /GAMELANG=de or /GAMELANG=en on
; the installer's command line chooses for a silent install.

!include "nsDialogs.nsh"
!include "LogicLib.nsh"

Var GameLanguage  ; de or en
Var GermanButton
Var EnglishButton

LangString GameLanguageTitle ${LANG_ENGLISH} "Choose the language Wurlo speaks."
LangString GameLanguageTitle ${LANG_GERMAN} "Die Sprache wählen, die Wurlo spricht."
LangString GameLanguageText ${LANG_ENGLISH} "Which language should Wurlo speak? You can switch at any time with the key L while no game is running."
LangString GameLanguageText ${LANG_GERMAN} "Welche Sprache soll Wurlo sprechen? Mit der Taste L lässt sie sich jederzeit wechseln, solange kein Spiel läuft."

; Before any page: the installer's language, unless the command line says.
!macro GameLanguageInit
  StrCpy $GameLanguage "en"
  ${If} $LANGUAGE == ${LANG_GERMAN}
    StrCpy $GameLanguage "de"
  ${EndIf}
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/GAMELANG=" $R1
  ${IfNot} ${Errors}
    ${If} $R1 == "de"
    ${OrIf} $R1 == "en"
      StrCpy $GameLanguage $R1
    ${EndIf}
  ${EndIf}
!macroend

Function GameLanguagePage
  !insertmacro MUI_HEADER_TEXT "Spielsprache / Game language" "$(GameLanguageTitle)"
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 24u "$(GameLanguageText)"
  Pop $0
  ${NSD_CreateRadioButton} 10u 34u 90% 12u "Deutsch"
  Pop $GermanButton
  ${NSD_CreateRadioButton} 10u 50u 90% 12u "English"
  Pop $EnglishButton
  ${If} $GameLanguage == "de"
    ${NSD_Check} $GermanButton
    ${NSD_SetFocus} $GermanButton
  ${Else}
    ${NSD_Check} $EnglishButton
    ${NSD_SetFocus} $EnglishButton
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function GameLanguageLeave
  ${NSD_GetState} $GermanButton $0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $GameLanguage "de"
  ${Else}
    StrCpy $GameLanguage "en"
  ${EndIf}
FunctionEnd
