<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>screens</name>
    <message>
        <source>Für Anleitung auf das</source>
        <translation>For instructions click</translation>
    </message>
    <message>
        <source>obige &quot;?&quot; klicken!</source>
        <translation>the &quot;?&quot; above!</translation>
    </message>
    <message>
        <source>Spielstart</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Enter / grüner Hörer</source>
        <translation>Enter / green key</translation>
    </message>
    <message>
        <source>Steuerung</source>
        <translation>Steering</translation>
    </message>
    <message>
        <source>Zahlenblock</source>
        <translation>number keys</translation>
    </message>
    <message>
        <source>Menü</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>linker Softkey / Wippe</source>
        <translation>left softkey / rocker</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>rechter Softkey /Escape</source>
        <translation>right softkey / Escape</translation>
    </message>
    <message>
        <source>Ende</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>roter Hörer</source>
        <translation>red key</translation>
    </message>
    <message>
        <source>Wählen</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>Ebene</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>Spiel starten</source>
        <translation>Start game</translation>
    </message>
    <message>
        <source>Rekord</source>
        <translation>Best score</translation>
    </message>
    <message>
        <source>Anleitung</source>
        <translation>Instructions</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Zurück</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Linker Softkey: %1</source>
        <translation>Left softkey: %1</translation>
    </message>
    <message>
        <source>%1: %2 Punkte</source>
        <translation>%1: %2 points</translation>
    </message>
    <message>
        <source>Startbild: %1 %2.</source>
        <translation>Start screen: %1 %2.</translation>
    </message>
    <message>
        <source>Anleitung.</source>
        <translation>Instructions.</translation>
    </message>
    <message>
        <source>Menü: %1, %2 von %3.</source>
        <translation>Menu: %1, %2 of %3.</translation>
    </message>
    <message>
        <source>Spiel läuft</source>
        <translation>Game running</translation>
    </message>
    <message>
        <source>Spiel vorbei</source>
        <translation>Game over</translation>
    </message>
</context>
<context>
    <name>wurlo</name>
    <message>
        <source>Bereichsfehler: Ein Wert liegt außerhalb seines Bereichs.</source>
        <translation>Range error: a value lies outside its range.</translation>
    </message>
    <message>
        <source>Überlauf bei einer Ganzzahloperation.</source>
        <translation>Overflow in an integer operation.</translation>
    </message>
</context>
<context>
    <name>wurlo::Speech</name>
    <message>
        <source>%1 Punkte</source>
        <translation>%1 points</translation>
    </message>
    <message>
        <source>%1 Punkte, Rekord %2 Punkte</source>
        <translation>%1 points, best score %2 points</translation>
    </message>
    <message>
        <source>. Neuer Rekord!</source>
        <translation>. New best score!</translation>
    </message>
    <message>
        <source>Bild von Wurlo</source>
        <translation>Picture of Wurlo</translation>
    </message>
</context>
<context>
    <name>wurlo::TCrashWnd</name>
    <message>
        <source>Hoppla!</source>
        <translation>Oops!</translation>
    </message>
    <message>
        <source>Spielende!</source>
        <translation>Game over</translation>
    </message>
    <message>
        <source>Wurlo ist an die Wand gestoßen.</source>
        <translation>Wurlo ran into the wall.</translation>
    </message>
    <message>
        <source>Wurlo hat sich gebissen!</source>
        <translation>Wurlo bit itself!</translation>
    </message>
    <message>
        <source>Neuer Rekord!</source>
        <translation>New best score!</translation>
    </message>
    <message>
        <source>%1 Punkte</source>
        <translation>%1 points</translation>
    </message>
</context>
<context>
    <name>wurlo::TInfoWnd</name>
    <message>
        <source>Freeware: frei zum Weitergeben</source>
        <translation>Freeware: free to pass on</translation>
    </message>
    <message>
        <source>Ein Spiel für die Westentasche</source>
        <translation>A game for your pocket</translation>
    </message>
    <message>
        <source>Viel Spaß und guten Appetit!</source>
        <translation>Have fun, and bon appétit!</translation>
    </message>
</context>
<context>
    <name>wurlo::TOptWnd</name>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Geschwindigkeit von Wurlo</source>
        <translation>Wurlo&apos;s speed</translation>
    </message>
    <message>
        <source>Erlaubtes Zögern beim Ausweichen vor Hindernissen</source>
        <translation>Hesitation allowed before an obstacle</translation>
    </message>
    <message>
        <source>Ebene</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>Toleranz</source>
        <translation>Tolerance</translation>
    </message>
    <message>
        <source>leicht</source>
        <translation>easy</translation>
    </message>
    <message>
        <source>schwer</source>
        <translation>hard</translation>
    </message>
</context>
<context>
    <name>wurlo::TRekWnd</name>
    <message>
        <source>Aktueller  Rekord:</source>
        <translation>Best score:</translation>
    </message>
    <message>
        <source>%1 Punkte</source>
        <translation>%1 points</translation>
    </message>
</context>
<context>
    <name>wurlo::TWurloWnd</name>
    <message>
        <source>Ton aus</source>
        <translation>Sound off</translation>
    </message>
    <message>
        <source>Ton an</source>
        <translation>Sound on</translation>
    </message>
    <message>
        <source>Ende</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Spiel starten</source>
        <translation>Start game</translation>
    </message>
    <message>
        <source>Menü anzeigen / wählen</source>
        <translation>Show menu / select</translation>
    </message>
    <message>
        <source>Fenster verschieben</source>
        <translation>Move window</translation>
    </message>
    <message>
        <source>Menü aufwärts</source>
        <translation>Menu up</translation>
    </message>
    <message>
        <source>Menü abwärts</source>
        <translation>Menu down</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Anleitung</source>
        <translation>Instructions</translation>
    </message>
    <message>
        <source>Strg+Q</source>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>F10</source>
        <translation>F10</translation>
    </message>
    <message>
        <source>Bild auf</source>
        <translation>Page Up</translation>
    </message>
    <message>
        <source>Bild ab</source>
        <translation>Page Down</translation>
    </message>
    <message>
        <source>Escape</source>
        <translation>Escape</translation>
    </message>
    <message>
        <source>F1</source>
        <translation>F1</translation>
    </message>
</context>
</TS>
