// The drawing surface's pixel rules, which every picture on the display
// relies on.
#include "display/canvas.h"
#include "pixels.h"

#include <QFontMetrics>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace wurlo {
namespace {

using test::picture;
using test::pictureOf;

// Both colours carry a full alpha byte, because QImage::pixel() on a Format_RGB32 image returns
// opaque values. With alpha 0, pictureOf would match neither colour and print '?' everywhere.
constexpr QRgb kInk = 0xFF000000;
constexpr QRgb kPaper = 0xFFFFFFFF;

QImage paper(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so without this fill the untouched parts of a
    // picture would be random.
    img.fill(kPaper);
    return img;
}

TEST(PointsToPixels, AsOnA96DpiScreen)
{
    // At 96 dpi a point is 96/72 = 4/3 of a pixel. 12 pt gives exactly 16, while 8 pt gives 10.67
    // and must become 11, so truncating would fail here.
    const std::vector<std::pair<int, int>> cases = {{8, 11}, {11, 15}, {12, 16}, {14, 19}, {18, 24}, {30, 40}};
    for (const auto &[points, pixels] : cases)
        EXPECT_EQ(pointsToPixels(points), pixels) << points << " pt";
}

TEST(PointsToPixels, SetsThePixelSizeOfTheFont)
{
    CanvasFont f;
    f.Size = 14;
    // 14 * 4/3 = 18.67, rounded to 19. QFont::pixelSize() returns -1 for a font sized in points,
    // so this also requires the size to be set in pixels, independent of the screen's own
    // resolution.
    EXPECT_EQ(f.toQFont().pixelSize(), 19);
}

struct FillCase {
    const char *name;
    // Edges, not a width and height: l and t are the first column and row filled, r and b the
    // first ones left alone.
    int l, t, r, b;
    std::string expected;
};

TEST(FillRect, LeavesOutTheRightAndBottomEdgeAndClipsToTheImage)
{
    // "inner" runs from 1 to 4 and from 1 to 3, so it fills columns 1..3 and rows 1..2. "reversed"
    // has l = 4 beyond r = 1 and must fill nothing instead of swapping the edges. The corner cases
    // keep just the part on the image: -2..2 leaves columns and rows 0 and 1.
    const std::vector<FillCase> cases = {
        {"inner", 1, 1, 4, 3, picture({"......", ".XXX..", ".XXX..", "......"})},
        {"one pixel", 2, 1, 3, 2, picture({"......", "..X...", "......", "......"})},
        {"empty width", 3, 1, 3, 3, picture({"......", "......", "......", "......"})},
        {"reversed", 4, 1, 1, 3, picture({"......", "......", "......", "......"})},
        {"over the top-left corner", -2, -2, 2, 2, picture({"XX....", "XX....", "......", "......"})},
        {"over the bottom-right corner", 4, 2, 9, 9, picture({"......", "......", "....XX", "....XX"})},
    };
    for (const FillCase &c : cases) {
        // A fresh sheet for each case, so that ink from the previous one cannot make up for a
        // missing pixel.
        QImage img = paper(6, 4);
        Canvas canvas(&img);
        canvas.BrushColor = QColor::fromRgb(kInk);
        canvas.PenColor = Qt::red;  // plays no part
        canvas.FillRect(c.l, c.t, c.r, c.b);
        EXPECT_EQ(pictureOf(img, img.rect(), kInk, kPaper), c.expected) << c.name;
    }
}

TEST(LineTo, LeavesOutItsEndPointAndMovesThePosition)
{
    // A polyline: each segment starts where the last one stopped short, so
    // every corner is drawn exactly once and the final end point not at all.
    QImage img = paper(8, 6);
    Canvas canvas(&img);
    canvas.PenColor = QColor::fromRgb(kInk);
    canvas.BrushColor = Qt::red;  // plays no part
    canvas.MoveTo(1, 1);
    canvas.LineTo(6, 1);
    // The position is the requested end point, although the last pixel painted is (5,1). The next
    // segment therefore begins by painting the corner (6,1) itself.
    EXPECT_EQ(canvas.PenPos(), QPoint(6, 1));
    canvas.LineTo(6, 4);
    canvas.LineTo(1, 4);
    EXPECT_EQ(canvas.PenPos(), QPoint(1, 4));
    // The three segments paint 5, 3 and 5 pixels: x 1..5 on row 1, y 1..3 in column 6, then x 6..2
    // on row 4. (1,4) stays paper.
    EXPECT_EQ(pictureOf(img, img.rect(), kInk, kPaper),
              picture({"........",
                       ".XXXXXX.",
                       "......X.",
                       "......X.",
                       "..XXXXX.",
                       "........"}));
}

TEST(LineTo, DrawsNothingToItsOwnStartAndStopsShortInEveryDirection)
{
    struct Case {
        const char *name;
        QPoint from, to;
        std::string expected;
    };
    // The pixel left out is the last one in the direction of travel, not the one with the larger
    // coordinate: going up from y 4 to y 1 paints 4, 3 and 2.
    const std::vector<Case> cases = {
        {"zero length", {2, 2}, {2, 2}, picture({".....", ".....", ".....", ".....", "....."})},
        {"leftwards", {4, 0}, {0, 0}, picture({".XXXX", ".....", ".....", ".....", "....."})},
        {"upwards", {0, 4}, {0, 1}, picture({".....", ".....", "X....", "X....", "X...."})},
        {"diagonal", {0, 0}, {4, 4}, picture({"X....", ".X...", "..X..", "...X.", "....."})},
    };
    for (const Case &c : cases) {
        QImage img = paper(5, 5);
        Canvas canvas(&img);
        canvas.PenColor = QColor::fromRgb(kInk);
        canvas.MoveTo(c.from.x(), c.from.y());
        canvas.LineTo(c.to.x(), c.to.y());
        EXPECT_EQ(pictureOf(img, img.rect(), kInk, kPaper), c.expected) << c.name;
        // The position must arrive even when nothing was painted, as in the zero-length case.
        EXPECT_EQ(canvas.PenPos(), c.to) << c.name;
    }
}

TEST(TextOut, FillsItsWholeBoxWithTheBrushAndMovesThePosition)
{
    // Brush, text, paper and the red pen are four different colours, so the colour of a pixel
    // tells which setting produced it.
    const QRgb brush = 0xFF4CA373, text = 0xFF1E1E1E;
    const QString s = QStringLiteral("Hg ,");  // an ascender, a descender and trailing blanks
    for (int size : {8, 12, 18}) {
        for (bool bold : {false, true}) {
            SCOPED_TRACE(testing::Message() << size << " pt" << (bold ? " bold" : ""));
            QImage img = paper(120, 50);
            Canvas canvas(&img);
            canvas.BrushColor = QColor::fromRgb(brush);
            canvas.PenColor = Qt::red;  // plays no part
            canvas.Font.Name = QStringLiteral("MS Sans Serif");
            canvas.Font.Size = size;
            canvas.Font.Bold = bold;
            canvas.Font.Color = QColor::fromRgb(text);
            canvas.TextOut(5, 4, s);

            // Measured with the very font the canvas uses, so the expected box follows whichever
            // face the system supplies for that name.
            const QFontMetrics fm(canvas.Font.toQFont());
            const QRect box(5, 4, fm.horizontalAdvance(s), fm.height());
            // QRect::right() is the last column inside, so adding 1 gives 5 plus the text's
            // advance. The y stays at the top of the text, not at its baseline.
            EXPECT_EQ(canvas.PenPos(), QPoint(box.right() + 1, 4));
            int ink = 0;
            for (int y = 0; y < img.height(); ++y) {
                for (int x = 0; x < img.width(); ++x) {
                    const QRgb p = img.pixel(x, y);
                    if (box.contains(x, y)) {
                        // Glyphs without antialiasing: text colour or brush, nothing blended.
                        ASSERT_TRUE(p == brush || p == text) << x << "," << y;
                        ink += p == text;
                    } else {
                        // The brush stays inside the box; a descender or accent
                        // may reach a pixel past the rounded line height.
                        ASSERT_TRUE(p == kPaper || p == text) << "outside the box at " << x << "," << y;
                    }
                }
            }
            // The pixel checks above would also pass for a plain brush box with no glyphs in it;
            // the count proves that text was drawn.
            EXPECT_GT(ink, 10);
        }
    }
}

TEST(TextOut, PutsTheTopLeftOfTheTextAtItsPoint)
{
    // The same text drawn at two points gives the same picture, shifted.
    QImage a = paper(100, 40), b = paper(100, 40);
    for (auto [img, x, y] : {std::tuple{&a, 0, 0}, std::tuple{&b, 7, 3}}) {
        Canvas canvas(img);
        canvas.Font.Size = 12;
        canvas.Font.Color = QColor::fromRgb(kInk);
        canvas.TextOut(x, y, QStringLiteral("Wählen"));
    }
    // Shifted by (7,3) the area ends at column 96 and row 37, still inside the 100 x 40 sheet, so
    // no pixel is read out of range.
    const QRect area(0, 0, 90, 35);
    EXPECT_EQ(pictureOf(a, area, kInk, kPaper), pictureOf(b, area.translated(7, 3), kInk, kPaper));
}

TEST(CanvasDraw, CopiesTheImagePixelForPixel)
{
    // Every source pixel gets its own colour, and none is white, so a mirrored, shifted or missing
    // pixel cannot pass unnoticed.
    QImage src(3, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            src.setPixel(x, y, qRgb(10 * x, 20 * y, 99));
    QImage img = paper(6, 5);
    Canvas(&img).Draw(2, 1, src);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            // The 3 x 2 image placed at (2,1) covers columns 2..4 and rows 1..2; subtracting that
            // origin leads back to the source pixel.
            const bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
            EXPECT_EQ(img.pixel(x, y), inside ? src.pixel(x - 2, y - 1) : kPaper) << x << "," << y;
        }
}

}  // namespace
}  // namespace wurlo
