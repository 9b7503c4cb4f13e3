#include "display/lcd.h"

#include <array>
#include <cstring>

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

QRegion presentLcd(QImage &faceplate, const QImage &lcd)
{
    const QRect window(kLcdOrigin, lcd.size());
    if (lcd.format() != QImage::Format_RGB32 || faceplate.format() != QImage::Format_RGB32
        || lcd.size() != QSize(kLcdWidth, kLcdHeight) || !faceplate.rect().contains(window)) {
        Canvas(&faceplate).Draw(kLcdOrigin.x(), kLcdOrigin.y(), lcd);
        return QRegion(window) & faceplate.rect();
    }
    constexpr int kCells = kLcdWidth / kCellSize, kQuarter = kCells / 4;
    constexpr size_t kCellBytes = kCellSize * sizeof(QRgb), kRowBytes = kCells * kCellBytes;
    // Row by row without scanLine(), which looks whether to detach each time.
    const qsizetype faceStride = faceplate.bytesPerLine(), lcdStride = lcd.bytesPerLine();
    uchar *const faceBits = faceplate.bits() + kLcdOrigin.y() * faceStride + kLcdOrigin.x() * sizeof(QRgb);
    const uchar *const lcdBits = lcd.constBits();
    QRegion changed;
    // Band by band of cells: which cells of the band differ in any of its
    // rows (a row that differs is looked at by quarters, then by cells);
    // then each run of such cells is copied as one box.
    for (int top = 0; top < kLcdHeight; top += kCellSize) {
        const int bottom = std::min(top + kCellSize, kLcdHeight);
        std::array<bool, kCells> differs{};
        for (int y = top; y < bottom; ++y) {
            const uchar *mine = lcdBits + y * lcdStride, *there = faceBits + y * faceStride;
            if (std::memcmp(mine, there, kRowBytes) == 0)
                continue;
            for (int quarter = 0; quarter < kCells; quarter += kQuarter) {
                const size_t at = quarter * kCellBytes;
                if (std::memcmp(mine + at, there + at, kQuarter * kCellBytes) == 0)
                    continue;
                for (int cell = quarter; cell < quarter + kQuarter; ++cell)
                    differs[cell] = differs[cell]
                                    || std::memcmp(mine + cell * kCellBytes, there + cell * kCellBytes, kCellBytes);
            }
        }
        for (int first = 0; first < kCells; ++first) {
            if (!differs[first])
                continue;
            int end = first + 1;
            while (end < kCells && differs[end])
                ++end;
            for (int y = top; y < bottom; ++y)
                std::memcpy(faceBits + y * faceStride + first * kCellBytes, lcdBits + y * lcdStride + first * kCellBytes,
                            (end - first) * kCellBytes);
            changed += QRect(kLcdOrigin.x() + first * kCellSize, kLcdOrigin.y() + top, (end - first) * kCellSize,
                             bottom - top);
            first = end;
        }
    }
    return changed;
}

}  // namespace wurlo
