#pragma once
// The full-display screens: start screen, instructions and the menu, plus the
// pause picture painted straight onto the faceplate; and what each screen
// says to a screen reader, from the texts it draws.

#include "display/canvas.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <cstdint>

namespace wurlo {

void drawStartScreen(Canvas &lcd);
// `caption` is drawn as given (the window passes screenText(kCaptionMenu)
// or screenText(kCaptionBack)).
void drawAnleitung(Canvas &lcd, const QString &caption);

// The texts of the display are German, translated as they are drawn and
// read (the context "screens" of the game's catalogue).
QString screenText(const char *german);

// The six menu items in ring order, as words.
inline constexpr std::array<const char *, 6> menutext = {
    QT_TRANSLATE_NOOP("screens", "Ebene"),     QT_TRANSLATE_NOOP("screens", "Spiel starten"),
    QT_TRANSLATE_NOOP("screens", "Rekord"),    QT_TRANSLATE_NOOP("screens", "Anleitung"),
    QT_TRANSLATE_NOOP("screens", "Info"),      QT_TRANSLATE_NOOP("screens", "Ende")};
// Item i as its row shows it, in the language in force: a blank, the word,
// blanks to 16 characters.
QString menuItem(int i);

// The captions of the left softkey below the instructions.
inline constexpr const char *kCaptionMenu = QT_TRANSLATE_NOOP("screens", "Menü");
inline constexpr const char *kCaptionBack = QT_TRANSLATE_NOOP("screens", "Zurück");

// Draws the menu with item (top + i) mod 6 in row i and row `row`
// highlighted; returns the selected item, (top + row) mod 6. The window
// never passes a negative position (its menu refuses one).
int drawMenu(Canvas &lcd, int top, int row);
// The pause picture, in faceplate coordinates over the display window.
void drawPause(Canvas &faceplate);
// A short word over the display window, drawn as the pause picture is and
// centred ("Ton aus", "Ton an").
void drawNotice(Canvas &faceplate, const QString &text);
// The same word, small and lit as the display is, centred on the bezel's
// strip under the display window (faceplate::kBesideDisplay), which it
// leaves as it is around the letters.
void drawNoticeBeside(QImage &faceplate, const QString &text);

// The instructions' lines, as the display shows them and a screen reader
// reads them (German; screenText() gives them in the language in force).
struct AnleitungLine {
    int y;
    const char *label;
    const char *description;
};
extern const std::array<AnleitungLine, 5> anleitungLines;

// What the display says while it shows each screen, in the order a reader
// takes it: one sentence for each part of the screen (its title, each line,
// the left softkey's caption). Joined by blanks they are the display's words.
QStringList startScreenWords();
QStringList anleitungWords(const QString &caption);
// The menu with item `selected` marked, as drawMenu() returned it.
QStringList menuWords(int selected);
// A game running, paused, or just ended, with its score.
QStringList gameWords(int32_t punkte);
QStringList pauseWords(int32_t punkte);
QStringList gameOverWords(int32_t punkte);

}  // namespace wurlo
