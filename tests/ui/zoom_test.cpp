// The zoom's rules: its keys, how far the screen lets it go, the steps, where
// a zoomed window goes, and --zoom's words.

#include "ui/placement.h"
#include "ui/zoom.h"

#include <QString>
#include <gtest/gtest.h>

using namespace wurlo;

TEST(Zoom, KeysWithCtrlOnly)
{
    const auto ctrl = Qt::ControlModifier;
    const auto pad = Qt::KeypadModifier;
    const auto shift = Qt::ShiftModifier;
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        ZoomKey expected;
    } cases[] = {
        {Qt::Key_Plus, ctrl, ZoomKey::In},
        {Qt::Key_Plus, ctrl | shift, ZoomKey::In},  // Shift with "=" types a plus
        {Qt::Key_Equal, ctrl, ZoomKey::In},
        {Qt::Key_Plus, ctrl | pad, ZoomKey::In},
        {Qt::Key_Minus, ctrl, ZoomKey::Out},
        {Qt::Key_Minus, ctrl | pad, ZoomKey::Out},
        {Qt::Key_0, ctrl, ZoomKey::Reset},
        {Qt::Key_0, ctrl | pad, ZoomKey::Reset},
        // Without Ctrl they are no zoom keys; with Alt or Meta the desktop's.
        {Qt::Key_Plus, Qt::NoModifier, ZoomKey::None},
        {Qt::Key_Minus, pad, ZoomKey::None},
        {Qt::Key_0, Qt::NoModifier, ZoomKey::None},
        {Qt::Key_Plus, ctrl | Qt::AltModifier, ZoomKey::None},
        {Qt::Key_0, ctrl | Qt::MetaModifier, ZoomKey::None},
        {Qt::Key_1, ctrl, ZoomKey::None},
        {Qt::Key_Q, ctrl, ZoomKey::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(zoomKeyFor(c.key, c.mods), c.expected) << "key 0x" << std::hex << c.key << " mods 0x" << c.mods;
}

TEST(Zoom, TheCapIsTheLargestWholeStepThatFitsTheFreeArea)
{
    const struct {
        QSize available;
        int cap;
    } cases[] = {
        {{3840, 2160}, 4},   // 1476 x 1736 fits
        {{3840, 1735}, 3},   // one line short of 4
        {{7680, 4320}, 4},   // never beyond 4
        {{1920, 1080}, 2},   // 738 x 868
        {{1920, 1052}, 2},   // a panel of 28
        {{1920, 867}, 1},    // a panel one line too high for 2
        {{737, 2160}, 1},    // too narrow for 2
        {{1107, 1302}, 3},   // exactly 3
        {{1366, 768}, 1},    // not even 1 fits: 1
        {{0, 0}, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(zoomCap(c.available), c.cap) << c.available.width() << "x" << c.available.height();
}

TEST(Zoom, StepsStopAtTheCapAndAtOne)
{
    const struct {
        ZoomKey key;
        int zoom, cap, expected;
    } cases[] = {
        {ZoomKey::In, 1, 4, 2},    {ZoomKey::In, 3, 4, 4},    {ZoomKey::In, 4, 4, 4},
        {ZoomKey::In, 2, 2, 2},    {ZoomKey::In, 1, 1, 1},    {ZoomKey::Out, 4, 4, 3},
        {ZoomKey::Out, 2, 4, 1},   {ZoomKey::Out, 1, 4, 1},   {ZoomKey::Reset, 4, 4, 1},
        {ZoomKey::Reset, 1, 1, 1}, {ZoomKey::None, 3, 4, 3},
        // A window on a screen that shrank beneath it: down to the cap.
        {ZoomKey::In, 4, 2, 2},    {ZoomKey::Out, 4, 2, 2},   {ZoomKey::None, 3, 1, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(zoomAfter(c.key, c.zoom, c.cap), c.expected)
            << int(c.key) << " at " << c.zoom << ", cap " << c.cap;
}

TEST(Zoom, AZoomedWindowKeepsItsCornerOrMovesJustEnoughToLieOnTheScreen)
{
    const QRect screen{0, 0, 3840, 2160};
    const QRect right{1920, 0, 1920, 1052};  // a monitor right of another, a panel below
    const QSize four = kWindowSize * 4;      // 1476 x 1736
    const struct {
        QPoint at;
        QSize size;
        QRect available;
        QPoint expected;
    } cases[] = {
        {{100, 200}, four, screen, {100, 200}},
        {{3000, 100}, four, screen, {3840 - 1476, 100}},
        {{100, 1000}, four, screen, {100, 2160 - 1736}},
        {{3000, 2000}, four, screen, {3840 - 1476, 2160 - 1736}},
        {{-50, -30}, four, screen, {0, 0}},
        {{2000, 500}, kWindowSize * 2, right, {2000, 1052 - 868}},
        {{1000, 10}, kWindowSize * 2, right, {1920, 10}},
        // Larger than the area: its top-left corner on the screen.
        {{500, 500}, four, QRect(0, 0, 1366, 768), {0, 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(zoomedPlace(c.at, c.size, c.available), c.expected)
            << c.at.x() << "," << c.at.y() << " " << c.size.width() << "x" << c.size.height();
}

TEST(Zoom, TheCommandLinesWords)
{
    for (int z = 1; z <= kMaxZoom; ++z)
        EXPECT_EQ(zoomNamed(QString::number(z)), z);
    for (const char *bad : {"0", "5", "", "2x", " 2", "02", "-1", "+2", "2.0", "zwei"})
        EXPECT_EQ(zoomNamed(QString::fromLatin1(bad)), std::nullopt) << bad;
}

TEST(Zoom, TheDragKeepsItsRoomAndTheIconAtTheZoom)
{
    // A 4K screen at 3: the window 1107 x 1302, its faceplate 1113 wide.
    const QList<QRect> screen{{0, 0, 3840, 2160}};
    const QPoint grip = kMoveGrip * 3;
    const struct {
        QPoint wanted, expected;
    } cases[] = {
        {{500, 400}, {500, 400}},
        {{3000, 1500}, {3840 - 1113, 2160 - 1302 - kPanelClearance}},
        {{-10, -10}, {0, 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dragPosition(screen, c.wanted + grip, c.wanted, 3), c.expected) << c.wanted.x() << "," << c.wanted.y();
    // The icon at 3 lies at (1011, 27) to (1082, 98): a place that leaves
    // only its left column on the screen is still one to grab it by.
    EXPECT_EQ(reachablePosition(screen, {3840 - 1011 - 1, 0}, 3), QPoint(3840 - 1011 - 1, 0));
    EXPECT_EQ(reachablePosition(screen, {3840 - 1011, 0}, 3), QPoint(3840 - 1113, 0));
}
