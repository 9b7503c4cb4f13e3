#pragma once
// The full-display screens: start screen, instructions and the menu, plus the
// pause picture painted straight onto the faceplate.

#include "display/canvas.h"

#include <QString>
#include <array>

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

}  // namespace wurlo
