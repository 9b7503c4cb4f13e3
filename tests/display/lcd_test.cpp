// The display image: cell glyphs, the new-game picture and the copy into
// the faceplate.
#include "core/game.h"
#include "display/faceplate.h"
#include "display/lcd.h"
#include "pixels.h"

#include <QPainter>
#include <QRegion>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace wurlo {
namespace {

using test::picture;
using test::pictureOf;

// Checked at compile time, so if the two offsets drift apart the build stops before any picture is
// compared.
static_assert(kTailGlyphOffset == kTailOffset, "the display draws tail ends by the core's codes");

// The pixel square of a board cell. With 10-pixel cells, (19, 10) covers x 190..199 and y
// 100..109, the bottom right corner of the display.
QRect cellRect(int x, int y) { return {kCellSize * x, kCellSize * y, kCellSize, kCellSize}; }

// A pixel in any third colour comes out as '?', so a leftover pen or brush colour shows up as a
// mismatch.
std::string cellPicture(const QImage &lcd, int x, int y)
{
    return pictureOf(lcd, cellRect(x, y), kLcdForeground, kLcdBackground);
}

// The glyphs of the body, head and food, as they must look.
const std::string kHorizontal = picture({
    "..........", "XXXXXXXXXX", "XXXXXXXXXX", "XXXXXXXXXX", "XXXXXXXXXX",
    "XXXXXXXXXX", "XXXXXXXXXX", "XXXXXXXXXX", "..........", ".........."});
// The band fills columns 1..7, just as the horizontal one fills rows 1..7. Glyphs keep to these
// same lanes at every edge they reach, which is what makes neighbouring cells join without a step.
const std::string kVertical = picture({
    ".XXXXXXX..", ".XXXXXXX..", ".XXXXXXX..", ".XXXXXXX..", ".XXXXXXX..",
    ".XXXXXXX..", ".XXXXXXX..", ".XXXXXXX..", ".XXXXXXX..", ".XXXXXXX.."});
// A bend reaches two edges. Here the 2x2 corner between them, at the bottom right, stays blank
// because neither lane covers it.
const std::string kRightBottom = picture({
    "..........", ".XXXXXXXXX", ".XXXXXXXXX", ".XXXXXXXXX", ".XXXXXXXXX",
    ".XXXXXXXXX", ".XXXXXXXXX", ".XXXXXXXXX", ".XXXXXXX..", ".XXXXXXX.."});
const std::string kRightTop = picture({
    ".XXXXXXX..", ".XXXXXXXXX", ".XXXXXXXXX", ".XXXXXXXXX", ".XXXXXXXXX",
    ".XXXXXXXXX", ".XXXXXXXXX", ".XXXXXXXXX", "..........", ".........."});
const std::string kLeftTop = picture({
    ".XXXXXXX..", "XXXXXXXX..", "XXXXXXXX..", "XXXXXXXX..", "XXXXXXXX..",
    "XXXXXXXX..", "XXXXXXXX..", "XXXXXXXX..", "..........", ".........."});
const std::string kLeftBottom = picture({
    "..........", "XXXXXXXX..", "XXXXXXXX..", "XXXXXXXX..", "XXXXXXXX..",
    "XXXXXXXX..", "XXXXXXXX..", "XXXXXXXX..", ".XXXXXXX..", ".XXXXXXX.."});
const std::string kEndRight = picture({
    "..........", ".XXXXXXXXX", ".XXXXXXXXX", ".XXXXXXXXX", ".XXXXXXXXX",
    ".XXXXXXXXX", ".XXXXXXXXX", ".XXXXXXXXX", "..........", ".........."});
// Open to the left and closed at column 7, so two blank columns follow it.
const std::string kEndLeft = picture({
    "..........", "XXXXXXXX..", "XXXXXXXX..", "XXXXXXXX..", "XXXXXXXX..",
    "XXXXXXXX..", "XXXXXXXX..", "XXXXXXXX..", "..........", ".........."});
// Differs from the vertical body only in its blank first row.
const std::string kEndBottom = picture({
    "..........", ".XXXXXXX..", ".XXXXXXX..", ".XXXXXXX..", ".XXXXXXX..",
    ".XXXXXXX..", ".XXXXXXX..", ".XXXXXXX..", ".XXXXXXX..", ".XXXXXXX.."});
const std::string kEndTop = picture({
    ".XXXXXXX..", ".XXXXXXX..", ".XXXXXXX..", ".XXXXXXX..", ".XXXXXXX..",
    ".XXXXXXX..", ".XXXXXXX..", ".XXXXXXX..", "..........", ".........."});
// Four 2x2 blocks around a blank 2x2 centre.
const std::string kFoodGlyph = picture({
    "..........", "..........", "....XX....", "....XX....", "..XX..XX..",
    "..XX..XX..", "....XX....", "....XX....", "..........", ".........."});
const std::string kBlank = picture({
    "..........", "..........", "..........", "..........", "..........",
    "..........", "..........", "..........", "..........", ".........."});

// `expected` is a reference, so it must name a string that outlives the table, such as the
// constants above, and not a temporary.
struct GlyphCase {
    int32_t code;
    const std::string &expected;
};

// Must stay below the picture constants. The remainder is the truncating one of C++: 42 gives 10
// and draws an end, -33 gives -1 and draws food. 31 stays 31 and is blank, so wrapping negative
// codes round to 0..31 would fail here.
const std::vector<GlyphCase> kGlyphs = {
    {1, kHorizontal}, {2, kVertical}, {3, kRightBottom}, {4, kRightTop}, {5, kLeftTop},
    {6, kLeftBottom}, {7, kEndRight}, {8, kEndLeft}, {9, kEndBottom}, {10, kEndTop},
    // tail ends draw like the head with the same join
    {39, kEndRight}, {40, kEndLeft}, {41, kEndBottom}, {42, kEndTop},
    // only the remainder by 32 counts, sign included
    {33, kHorizontal}, {-1, kFoodGlyph}, {-33, kFoodGlyph},
    {0, kBlank}, {32, kBlank}, {-32, kBlank}, {11, kBlank}, {31, kBlank}, {-2, kBlank},
};

TEST(DrawCell, EveryCodeDrawsItsGlyphAndReplacesWhateverWasThere)
{
    // Start from a display that is all foreground (and, second time round, all
    // background): every pixel of the cell must be set by the glyph alone.
    for (QRgb before : {kLcdForeground, kLcdBackground}) {
        // An inner cell, where a spill over any side lands on the display, and the two opposite
        // corner cells.
        for (const QPoint cell : {QPoint(5, 5), QPoint(0, 0), QPoint(19, 10)}) {
            for (const GlyphCase &g : kGlyphs) {
                QImage lcd = makeLcd();
                lcd.fill(before);
                Canvas canvas(&lcd);
                canvas.PenColor = canvas.BrushColor = Qt::red;  // whatever was left behind
                drawCell(canvas, cell.x(), cell.y(), g.code);
                EXPECT_EQ(cellPicture(lcd, cell.x(), cell.y()), g.expected)
                    << "code " << g.code << " in cell (" << cell.x() << "," << cell.y() << ")";
                // Nothing outside the cell changes.
                int changed = 0;
                // Each pixel outside the cell must still have the fill colour; the comparison adds
                // 1 for each one that does not.
                for (int y = 0; y < kLcdHeight; ++y)
                    for (int x = 0; x < kLcdWidth; ++x)
                        changed += !cellRect(cell.x(), cell.y()).contains(x, y) && lcd.pixel(x, y) != before;
                EXPECT_EQ(changed, 0) << "code " << g.code << " spilled out of its cell";
            }
        }
    }
}

TEST(DrawCell, RedrawingACellReplacesItsGlyph)
{
    QImage lcd = makeLcd();
    Canvas canvas(&lcd);
    drawCell(canvas, 4, 2, 3);
    // Food inks far less than the bend before it, so any part of the bend that is not erased would
    // show.
    drawCell(canvas, 4, 2, -1);
    EXPECT_EQ(cellPicture(lcd, 4, 2), kFoodGlyph);
    drawCell(canvas, 4, 2, 0);
    EXPECT_EQ(cellPicture(lcd, 4, 2), kBlank);
    // Passing the background twice counts every pixel of another colour, so zero means the whole
    // display is blank again, not just this cell.
    EXPECT_EQ(test::strayPixels(lcd, kLcdBackground, kLcdBackground), 0);
}

TEST(DrawCell, HorizontalBandInTheBottomRowCoversRows101To107)
{
    QImage lcd = makeLcd();
    Canvas canvas(&lcd);
    // Cell (3, 10) starts at pixel (30, 100), and rows 1..7 of the glyph become y 101..107.
    drawCell(canvas, 3, 10, 1);
    for (int y = 100; y < 110; ++y)
        for (int x = 30; x < 40; ++x)
            EXPECT_EQ(lcd.pixel(x, y), y >= 101 && y <= 107 ? kLcdForeground : kLcdBackground)
                << x << "," << y;
}

TEST(DrawCell, NewGameShowsOneUnbrokenBandEndingTwoPixelsShortOfTheHeadCell)
{
    GameState s;
    setDefaults(s);
    Init(s);
    QImage lcd = makeLcd();
    resetLcd(lcd);
    Canvas canvas(&lcd);
    // Empty cells are drawn too, so this also proves that they leave no ink.
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < kRows; ++y)
            drawCell(canvas, x, y, s.board.at(x, y));
    for (int y = 0; y < kLcdHeight; ++y)
        for (int x = 0; x < kLcdWidth; ++x) {
            // The head is in cell 8, which starts at x 80, and its glyph ends at column 7, hence
            // 87. The band is expected from x 0 on, whereas an end glyph open to the right would
            // leave column 0 blank.
            const bool band = x <= 87 && y >= 101 && y <= 107;
            ASSERT_EQ(lcd.pixel(x, y), band ? kLcdForeground : kLcdBackground) << x << "," << y;
        }
}

TEST(ResetLcd, SizesAndClearsTheDisplay)
{
    // Wrong in both size and colour, so clearing alone is not enough.
    QImage lcd(7, 3, QImage::Format_ARGB32);
    lcd.fill(Qt::red);
    resetLcd(lcd);
    // The size has to be settled first: strayPixels() walks whatever size the image has and would
    // accept a blank image of the wrong one.
    ASSERT_EQ(lcd.size(), faceplate::kDisplay.size());
    EXPECT_EQ(test::strayPixels(lcd, kLcdBackground, kLcdBackground), 0);

    // The second round starts at the right size, where there is nothing to resize but old content
    // still has to go.
    lcd.fill(kLcdForeground);
    resetLcd(lcd);
    EXPECT_EQ(test::strayPixels(lcd, kLcdBackground, kLcdBackground), 0);
}

TEST(PresentLcd, CopiesTheDisplayIntoTheDisplayWindowOnly)
{
    QImage face(faceplate::kSize, QImage::Format_RGB32);
    // Colours depend on the position, so a shifted copy is noticed. The blue parts, 200 here and 7
    // on the display, keep the two images from ever matching by chance.
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            face.setPixel(x, y, qRgb(x % 256, y % 256, 200));
    const QImage before = face.copy();
    QImage lcd = makeLcd();
    ASSERT_EQ(lcd.size(), faceplate::kDisplay.size());
    for (int y = 0; y < kLcdHeight; ++y)
        for (int x = 0; x < kLcdWidth; ++x)
            lcd.setPixel(x, y, qRgb(x, y, 7));

    presentLcd(face, lcd);

    const QRect window = faceplate::kDisplay;
    EXPECT_EQ(face.pixel(window.topLeft()), lcd.pixel(0, 0));
    // bottomRight() of a QRect is the last pixel inside it, so it pairs with width - 1 and height
    // - 1.
    EXPECT_EQ(face.pixel(window.bottomRight()), lcd.pixel(kLcdWidth - 1, kLcdHeight - 1));
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x) {
            const QRgb expected =
                window.contains(x, y) ? lcd.pixel(x - window.x(), y - window.y()) : before.pixel(x, y);
            ASSERT_EQ(face.pixel(x, y), expected) << x << "," << y;
        }
}

// What a present of everything would leave in the faceplate: the reference
// the copy of what changed is held to.
void presentAll(QImage &face, const QImage &lcd)
{
    // Source mode replaces pixels instead of blending them. The painter ends with the function,
    // before the caller compares the image.
    QPainter p(&face);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(faceplate::kDisplay.topLeft(), lcd);
}

// Three images are kept in step. `face` against `all` catches a present that copies too little,
// `screen` against `all` one that reports too small a region, and the area limit one that reports
// too much.
TEST(PresentLcd, CopiesWhatChangedToTheSamePictureAsACopyOfEverything)
{
    // The fixed seed repeats the same draws in each run, so the tick number in a failure message
    // can be reproduced.
    std::mt19937 rnd(20240611);
    const auto below = [&](int n) { return int(rnd() % unsigned(n)); };
    QImage lcd = makeLcd();
    // The faceplate's own pixels lie in the display window before the first
    // present.
    QImage face(faceplate::kSize, QImage::Format_RGB32);
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            face.setPixel(x, y, qRgb(x % 256, y % 256, 200));
    QImage all = face.copy();
    // What the screen shows: repainted from the faceplate where the present
    // said it changed, nowhere else.
    QImage screen = face.copy();
    const auto repaint = [&](const QRegion &changed) {
        // An empty region needs its own clause, since contains() is false for an empty rectangle.
        EXPECT_TRUE(faceplate::kDisplay.contains(changed.boundingRect()) || changed.isEmpty());
        QPainter p(&screen);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect &r : changed)
            p.drawImage(r.topLeft(), face, r);
    };
    repaint(presentLcd(face, lcd));
    presentAll(all, lcd);
    ASSERT_EQ(face, all);
    ASSERT_EQ(screen, all);

    Canvas c(&lcd);
    for (int tick = 0; tick < 2000; ++tick) {
        // A move: a few cells with glyphs; now and then a pixel, a box of any
        // size anywhere, or a whole new screen, as the menu and the texts do.
        int cells = 0;
        // The values 4..7 fall to the default, so about half of the ticks draw cells.
        switch (below(8)) {
        case 0: break;  // a tick that changed nothing
        case 1: lcd.setPixel(below(kLcdWidth), below(kLcdHeight), kLcdForeground); break;
        case 2: {
            c.BrushColor = QColor::fromRgb(below(2) ? kLcdForeground : kLcdBackground);
            // The corner may lie up to 10 pixels outside the display and the sides are 0..59 long,
            // so boxes can be clipped, empty or wholly off the display.
            const int l = below(kLcdWidth + 20) - 10, t = below(kLcdHeight + 20) - 10;
            c.FillRect(l, t, l + below(60), t + below(60));
            break;
        }
        case 3: lcd.fill(below(2) ? kLcdForeground : kLcdBackground); break;
        default:
            cells = 1 + below(5);
            // Codes run from -1 to 10, half of them moved up by the tail offset: 7 becomes 39, a
            // tail end. The same cell may come up twice.
            for (int i = 0; i < cells; ++i)
                drawCell(c, below(kCols), below(kRows), below(12) - 1 + (below(2) ? kTailGlyphOffset : 0));
        }
        const QRegion changed = presentLcd(face, lcd);
        repaint(changed);
        presentAll(all, lcd);
        ASSERT_EQ(face, all) << "tick " << tick;
        ASSERT_EQ(screen, all) << "tick " << tick;
        // `cells` stays 0 for the other kinds of change, which may rightly touch the whole
        // display.
        if (cells) {
            // Only the cells drawn, at most: never the whole display.
            qint64 area = 0;
            // The rectangles of a QRegion do not overlap, so their areas add up to the true one.
            // Five cells allow 500 pixels; less is fine, as a cell may be redrawn with the glyph
            // it already had.
            for (const QRect &r : changed)
                area += qint64(r.width()) * r.height();
            EXPECT_LE(area, cells * kCellSize * kCellSize) << "tick " << tick;
        }
    }
    // Nothing was drawn since the last present, so a region here would mean that presented changes
    // are not remembered.
    EXPECT_TRUE(presentLcd(face, lcd).isEmpty()) << "nothing changed, yet something was copied";
}

}  // namespace
}  // namespace wurlo
