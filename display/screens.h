#pragma once
// The full-display screens: start screen, instructions and the menu, plus the
// pause picture painted straight onto the faceplate.

#include "display/canvas.h"

#include <QString>
#include <array>
#include <string>

namespace wurlo {

void drawStartScreen(Canvas &lcd);
void drawAnleitung(Canvas &lcd, const QString &caption);
// Draws the menu with item (top + i) mod 6 in row i and row `row`
// highlighted; returns the selected item, (top + row) mod 6.
int drawMenu(Canvas &lcd, int top, int row, const std::array<std::string, 6> &menutext);
// The pause picture, in faceplate coordinates over the display window.
void drawPause(Canvas &faceplate);

}  // namespace wurlo
