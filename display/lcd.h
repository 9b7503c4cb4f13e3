#pragma once
// The handset display: a 200 x 110 image in two colours, cell glyphs, and
// the copy into the faceplate picture.

#include "display/canvas.h"
#include "display/faceplate.h"

#include <QImage>
#include <QRegion>
#include <cstdint>

namespace wurlo {

inline constexpr QRgb kLcdBackground = 0xFF4CA373;  // RGB(76,163,115)
inline constexpr QRgb kLcdForeground = 0xFF1E1E1E;  // RGB(30,30,30)
inline constexpr int kLcdWidth = faceplate::kDisplay.width();
inline constexpr int kLcdHeight = faceplate::kDisplay.height();
inline constexpr QPoint kLcdOrigin = faceplate::kDisplay.topLeft();  // where the display sits on the faceplate
inline constexpr int kCellSize = 10;
// A tail end's code is the code of the head with the same join plus this
// (the core's kTailOffset; the display's tests hold the two together).
inline constexpr int32_t kTailGlyphOffset = 32;

// An empty display image in the pixel format used throughout.
QImage makeLcd();

// Sizes the display to 200 x 110 and clears it to the background colour.
void resetLcd(QImage &lcd);

// Repaints cell (x, y) with the glyph of `code`. The caller has checked that
// the cell lies on the board.
void drawCell(Canvas &canvas, int x, int y, int32_t code);

// Copies the display into the faceplate picture at the display window, and
// returns where the faceplate changed (in its own coordinates): only the
// cells that differ from what it shows are copied, so a move copies and
// repaints a few cells, not the whole display.
QRegion presentLcd(QImage &faceplate, const QImage &lcd);

}  // namespace wurlo
