#pragma once
// The full-display screens: start screen, instructions and the menu, plus the
// pause picture painted straight onto the faceplate; and what each screen
// says to a screen reader, from the texts it draws.

#include "display/canvas.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace wurlo {

void drawStartScreen(Canvas &lcd);
void drawAnleitung(Canvas &lcd, const QString &caption);
// The six menu items in ring order, each 16 characters: a blank, the word,
// blanks.
inline constexpr std::array<const char *, 6> menutext = {" Ebene          ", " Spiel starten  ",
                                                         " Rekord         ", " Anleitung      ",
                                                         " Info           ", " Ende           "};

// Draws the menu with item (top + i) mod 6 in row i and row `row`
// highlighted; returns the selected item, (top + row) mod 6. The window
// never passes a negative position (its menu refuses one).
int drawMenu(Canvas &lcd, int top, int row);
// The pause picture, in faceplate coordinates over the display window.
void drawPause(Canvas &faceplate);
// A short word over the display window, drawn as the pause picture is and
// centred ("Ton aus", "Ton an").
void drawNotice(Canvas &faceplate, const QString &text);

// The instructions' lines, as the display shows them and a screen reader
// reads them.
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
