/*
 * Paints 10 x 10 pixel cells into the handset display image and copies that image onto the
 * faceplate. A cell's code is reduced to a glyph, a short list of rectangles filled in the
 * foreground colour over the cleared cell. Canvas::FillRect leaves out the right and bottom edge,
 * so r and b lie one past the last painted pixel.
 */
#include "display/lcd.h"

#include <array>

namespace wurlo {

namespace {

struct Rect {
    int l, t, r, b;
};

// Every piece is a 7 pixel band: a 7 x 7 core plus one arm for each join.
struct Glyph {
    std::array<Rect, 4> rects;
    int count;
};

const Glyph &glyphFor(int g)
{
    // The core covers pixels 1 to 7 both ways. An arm to the left or top adds pixel 0, one to the
    // right or bottom adds 8 and 9, so joined bands in neighbouring cells meet without a gap.
    static const std::array<Glyph, 11> pieces = {{
        {{}, 0},                                                  // 0: empty
        {{{{0, 1, 10, 8}}}, 1},                                   // 1: left-right
        {{{{1, 0, 8, 10}}}, 1},                                   // 2: top-bottom
        {{{{1, 1, 10, 8}, {1, 8, 8, 10}}}, 2},                    // 3: right-bottom
        {{{{1, 1, 10, 8}, {1, 0, 8, 1}}}, 2},                     // 4: right-top
        {{{{0, 1, 8, 8}, {1, 0, 8, 1}}}, 2},                      // 5: left-top
        {{{{0, 1, 8, 8}, {1, 8, 8, 10}}}, 2},                     // 6: left-bottom
        {{{{1, 1, 10, 8}}}, 1},                                   // 7: joins right
        {{{{0, 1, 8, 8}}}, 1},                                    // 8: joins left
        {{{{1, 1, 8, 10}}}, 1},                                   // 9: joins bottom
        {{{{1, 0, 8, 8}}}, 1},                                    // 10: joins top
    }};
    static const Glyph food = {{{{4, 2, 6, 4}, {4, 6, 6, 8}, {2, 4, 4, 6}, {6, 4, 8, 6}}}, 4};
    static const Glyph none = {{}, 0};
    // The remainder taken in drawCell keeps the sign, so -1 arrives here unchanged, while a tail
    // code such as 39 arrives as 7.
    if (g == -1)
        return food;
    if (g >= 1 && g <= 10)
        return pieces[size_t(g)];
    return none;
}

}  // namespace

QImage makeLcd()
{
    QImage lcd(kLcdWidth, kLcdHeight, QImage::Format_RGB32);
    lcd.fill(kLcdBackground);
    return lcd;
}

void resetLcd(QImage &lcd)
{
    // A null image has width 0 and is replaced here too.
    if (lcd.width() != kLcdWidth || lcd.height() != kLcdHeight || lcd.format() != QImage::Format_RGB32)
        lcd = makeLcd();
    Canvas c(&lcd);
    c.BrushColor = QColor::fromRgb(kLcdBackground);
    c.FillRect(0, 0, kLcdWidth, kLcdHeight);
}

void drawCell(Canvas &canvas, int x, int y, int32_t code)
{
    const int left = kCellSize * x, top = kCellSize * y;
    canvas.PenColor = canvas.BrushColor = QColor::fromRgb(kLcdBackground);
    // Glyphs leave part of the cell unpainted, so the old one must go first.
    canvas.FillRect(left, top, left + kCellSize, top + kCellSize);
    canvas.PenColor = canvas.BrushColor = QColor::fromRgb(kLcdForeground);
    // Tail ends draw like the head with the same join.
    const Glyph &glyph = glyphFor(code % kTailGlyphOffset);
    for (int i = 0; i < glyph.count; ++i) {
        const Rect &r = glyph.rects[size_t(i)];
        canvas.FillRect(left + r.l, top + r.t, left + r.r, top + r.b);
    }
}

void presentLcd(QImage &faceplate, const QImage &lcd)
{
    Canvas(&faceplate).Draw(kLcdOrigin.x(), kLcdOrigin.y(), lcd);
}

}  // namespace wurlo
