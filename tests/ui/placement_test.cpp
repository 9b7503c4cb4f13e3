// Where the window goes: its place at start and how far a drag carries it,
// on monitors of every size and layout.

#include "display/faceplate.h"
#include "ui/placement.h"

#include <gtest/gtest.h>

using namespace wurlo;

// Half the space the 369 x 434 window leaves, with the fraction dropped: on 1024 x 768 that is 655
// / 2 = 327 and 334 / 2 = 167. Only a screen smaller than the window tells this from rounding
// down: (320 - 369) / 2 gives -24, not -25.
TEST(CentredPosition, TruncatesTowardZero)
{
    const struct {
        QSize screen;
        QPoint pos;
    } cases[] = {
        {{1024, 768}, {327, 167}},
        {{800, 600}, {215, 83}},
        {{1920, 1080}, {775, 323}},
        {{320, 240}, {-24, -97}},
        {{369, 434}, {0, 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(centredPosition(c.screen), c.pos) << c.screen.width() << "x" << c.screen.height();
}

// The halving comes before the monitor's origin is added: for the one at x = -1280 the result is
// -1280 + 455 = -825, while truncating the sum -824.5 would give -824.
TEST(CentredPosition, OnAMonitorWhereverItLies)
{
    const struct {
        QRect monitor;
        QPoint pos;
    } cases[] = {
        {{0, 0, 1024, 768}, {327, 167}},
        {{1920, 0, 1280, 1024}, {1920 + 455, 295}},
        {{-1280, -256, 1280, 1024}, {-1280 + 455, -256 + 295}},
        {{100, 100, 320, 240}, {100 - 24, 100 - 97}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(centredPosition(c.monitor), c.pos)
            << c.monitor.x() << "," << c.monitor.y() << " " << c.monitor.width() << "x" << c.monitor.height();
}

TEST(Drag, EdgesStayWithinTheirLimits)
{
    // A negative `wanted` gives 0 even when the limit lies below 0; otherwise the smaller of the
    // two is the result. Clamping to 0..limit would not do for a negative limit: with -30, a
    // wanted 50 gives -30 but a wanted -50 gives 0.
    const struct {
        int wanted, limit, result;
    } cases[] = {{-5, 306, 0}, {0, 306, 0}, {1, 306, 1}, {305, 306, 305}, {306, 306, 306}, {400, 306, 306},
                 {50, -30, -30}, {-50, -30, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(dragLimit(c.wanted, c.limit), c.result) << c.wanted << " " << c.limit;
}

// The pointer picks the monitor, the one it is on or else the nearest, and the wanted place is
// then limited on each axis from that monitor's origin. The far limits keep 2 columns and 28 rows
// free: on 1024 x 768 they are 1024 - 369 - 2 = 653 and 768 - 434 - 28 = 306.
TEST(Drag, KeepsTheWindowOnTheMonitorUnderThePointer)
{
    // The window wants the icon's point (11,11) under the pointer.
    const QPoint grip = faceplate::kMoveIcon.topLeft() + QPoint(11, 11);
    const QList<QRect> single{{0, 0, 1024, 768}};
    const QList<QRect> primaryRightOfTheOther{{1920, 0, 1280, 1024}, {0, 0, 1920, 1080}};
    const QList<QRect> stacked{{0, 0, 1920, 1080}, {0, 1080, 1920, 1080}};
    const QList<QRect> smallerBesideWithAGapAbove{{0, 0, 1920, 1080}, {1920, 480, 800, 600}};
    // Columns 1000 to 1100 belong to no monitor. A pointer at 1050 is 51 away from both column 999
    // and column 1101, which makes the exact tie.
    const QList<QRect> aGapBetween{{0, 0, 1000, 768}, {1101, 0, 1000, 768}};
    const QList<QRect> otherAboveLeft{{0, 0, 1024, 768}, {-1280, -256, 1280, 1024}};
    const QList<QRect> tooSmall{{1000, 0, 320, 240}};
    // Lower than the window: the usual limit, 420 - 434 - 28 = -42, would push the move icon off
    // the top. The icon starts 9 rows down in the window, so the limit is raised to -9, where its
    // top row meets row 0.
    const QList<QRect> low{{0, 0, 800, 420}};
    // The place expected without monitors, (-2, -9), equals that on a 369 x 434 monitor at the
    // origin: 369 - 369 - 2 = -2 across, and -28 raised to -9 down.
    const QList<QRect> none;
    const struct {
        const char *layout;
        const QList<QRect> &monitors;
        QPoint pointer, placed;
    } cases[] = {
        {"one monitor, free", single, {400, 300}, {52, 280}},
        {"one monitor, far right and below", single, {2000, 2000}, {653, 306}},
        {"one monitor, above and left", single, {-50, -50}, {0, 0}},
        {"primary not at the origin", primaryRightOfTheOther, {2600, 500}, {2252, 480}},
        {"primary, at its left edge", primaryRightOfTheOther, {1930, 500}, {1920, 480}},
        {"the other one, at its right edge", primaryRightOfTheOther, {1900, 500}, {1549, 480}},
        {"past the primary's bottom right", primaryRightOfTheOther, {3300, 1100}, {2829, 562}},
        {"upper of two stacked", stacked, {500, 1070}, {152, 618}},
        {"lower of two stacked", stacked, {500, 1090}, {152, 1080}},
        {"lower, past its bottom", stacked, {500, 2500}, {152, 1698}},
        {"in the gap above the smaller one", smallerBesideWithAGapAbove, {2500, 300}, {2152, 480}},
        {"on the smaller one", smallerBesideWithAGapAbove, {2000, 700}, {1920, 618}},
        {"in a gap, nearer the left one", aGapBetween, {1040, 300}, {629, 280}},
        {"in a gap, halfway: the first listed", aGapBetween, {1050, 300}, {629, 280}},
        {"in a gap, nearer the right one", aGapBetween, {1070, 300}, {1101, 280}},
        {"a monitor above and left of the origin", otherAboveLeft, {-100, 500}, {-448, 306}},
        // Too small for the margins: the move icon still stays wholly on it.
        {"a monitor smaller than the window", tooSmall, {1400, 100}, {949, -9}},
        {"a low monitor, dragged down", low, {400, 300}, {52, -9}},
        {"a low monitor, dragged past its bottom", low, {400, 2000}, {52, -9}},
        {"a low monitor, dragged up", low, {400, 5}, {52, 0}},
        {"no monitor at all", none, {400, 300}, {-2, -9}},
    };
    // The last argument is the top left corner the window wants. In the first row (400, 300) less
    // the grip (348, 20) is (52, 280), which is inside the limits and stays as it is.
    for (const auto &c : cases)
        EXPECT_EQ(dragPosition(c.monitors, c.pointer, c.pointer - grip), c.placed) << c.layout;
}

// A place is kept unchanged, even beyond the drag limits, as long as part of the move icon lies on
// a monitor; otherwise it is brought within those limits. The icon starts at column 337 of the
// window, so x = 686 puts its first column on 1023, the screen's last, while 687 misses the screen
// and becomes 653.
TEST(StartPosition, KeepsAPlaceWhoseMoveIconCanBeReachedAndBringsBackOneWhoseIconCannot)
{
    const QList<QRect> single{{0, 0, 1024, 768}};
    const QList<QRect> primaryOnly{{1920, 0, 1280, 1024}};
    const QList<QRect> wide{{0, 0, 1920, 1080}};
    const QList<QRect> aGapBetween{{0, 0, 1000, 768}, {1101, 0, 1000, 768}};
    const QList<QRect> low{{0, 0, 800, 420}};
    const QList<QRect> none;
    const struct {
        const char *layout;
        const QList<QRect> &monitors;
        QPoint wanted, placed;
    } cases[] = {
        {"on the screen", single, {100, 80}, {100, 80}},
        {"partly off, the icon on", single, {-300, 500}, {-300, 500}},
        {"the icon's last column on", single, {686, 100}, {686, 100}},
        {"the icon's last row on", single, {100, -32}, {100, -32}},
        {"the icon just off the right edge", single, {687, 100}, {653, 100}},
        {"the icon just above the top edge", single, {100, -33}, {100, 0}},
        {"saved on a larger screen", single, {1549, 618}, {653, 306}},
        {"far off to the left and below", single, {-5000, 5000}, {0, 306}},
        {"a monitor on the right gone", wide, {2500, 300}, {1549, 300}},
        {"the monitor at the origin gone", primaryOnly, {200, 300}, {1920, 300}},
        {"the icon in a gap between two", aGapBetween, {673, 100}, {629, 100}},
        {"a low screen, the icon on", low, {100, 300}, {100, 300}},
        {"a low screen, the icon above it", low, {100, -100}, {100, 0}},
        {"no monitor at all", none, {1000, 1000}, {-2, -9}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(reachablePosition(c.monitors, c.wanted), c.placed) << c.layout;
}

// A scale that fits, or is 1 or less, comes back as it is, fractions included. Otherwise the
// result is a smaller whole number, at least 1: scale 4 on 2560 x 1440 would need 1476 x 1736,
// while 3 needs 1107 x 1302 and fits.
TEST(FittingScale, KeepsTheSystemsScaleWhereTheWindowFitsElseTheLargestWholeOneThatDoes)
{
    // The window is 369 x 434 at scale 1; the free area is in device pixels.
    const struct {
        qreal scale;
        QSize available;
        qreal opens;
    } cases[] = {
        {2, {1920, 1080}, 2},   // 738 x 868 fits
        {2, {1920, 1040}, 2},   // a panel's strut left: still fits
        {2, {1366, 768}, 1},    // 150 % rounded up to 2 on a laptop
        {2, {1366, 728}, 1},    // the same with a panel
        {2, {738, 868}, 2},     // exactly
        {2, {738, 867}, 1},     // one line short
        {2, {737, 868}, 1},     // one column short
        {3, {1920, 1080}, 2},   // 1107 x 1302 would not; 2x does
        {4, {2560, 1440}, 3},
        {4, {3840, 2160}, 4},
        {2, {800, 420}, 1},     // not even 1x fits: 1, never less
        {1, {800, 420}, 1},     // a scale of 1 is kept whatever the screen
        {0.5, {100, 100}, 0.5}, // so is a smaller one
        {1.5, {1366, 768}, 1.5}, // a scale left unrounded that fits is kept
        {2.5, {1920, 1080}, 2},
        {2, {0, 0}, 1},         // a screen that tells no size
    };
    for (const auto &c : cases)
        EXPECT_EQ(fittingScale(c.scale, c.available), c.opens)
            << c.scale << " on " << c.available.width() << "x" << c.available.height();
}
