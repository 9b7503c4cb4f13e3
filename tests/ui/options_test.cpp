// The options dialog as a player handles it: its track bars with the mouse
// and the whole dialog from the keyboard.

#include "fixture.h"

#include "ui/OptUnit.h"

#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

using namespace wurlo;
using namespace wurlo::test;

namespace {

// Opens the options dialog from the menu, runs `inside` while it is open and
// returns once it has closed (`inside` must close it).
void withOptionsOpen(TWurloWnd *w, const std::function<void()> &inside)
{
    w->menu(0, 0);
    QTimer::singleShot(0, [inside] {
        // Keys go where the focus is, and the focus needs the dialog active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(OptWnd));
        inside();
    });
    QTest::mousePress(w->pop, Qt::LeftButton);
}

QRect handleOf(TrackBar *bar)
{
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = opt.sliderValue = bar->value();
    opt.tickPosition = bar->tickPosition();
    opt.tickInterval = bar->tickInterval();
    opt.subControls = QStyle::SC_All;
    return bar->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, bar);
}

// Tick marks the player can see under the bar: runs of columns, below the
// thumb, holding a pixel that reads on the black dialog.
int visibleTicks(TrackBar *bar)
{
    const QImage seen = OptWnd->grab(bar->geometry()).toImage();
    const int top = handleOf(bar).bottom() + 1;
    int ticks = 0;
    bool inTick = false;
    for (int x = 0; x < seen.width(); ++x) {
        bool light = false;
        for (int y = top; y < seen.height(); ++y)
            light = light || qGray(seen.pixel(x, y)) >= 110;
        ticks += light && !inTick;
        inTick = light;
    }
    return ticks;
}

}  // namespace

TEST_F(WindowTest, EveryPositionOfBothBarsHasATickMarkThatReadsOnBlack)
{
    withOptionsOpen(w, [] {
        for (TrackBar *bar : {OptWnd->speed, OptWnd->wait})
            for (int value = bar->minimum(); value <= bar->maximum(); ++value) {
                bar->setValue(value);
                EXPECT_EQ(visibleTicks(bar), bar->maximum() + 1) << bar->toolTip().toStdString() << " at " << value;
            }
        OptWnd->ok->click();
    });
}

TEST_F(WindowTest, APressAnywhereInATrackBarPagesTheThumbTowardsIt)
{
    withOptionsOpen(w, [] {
        TrackBar *bar = OptWnd->wait;
        const int below = bar->height() - 2, above = 1;  // over the tick marks, over the groove
        const struct {
            int start;
            QPoint press;
            int after;
        } cases[] = {
            {1, {bar->width() - 4, below}, 2}, {2, {bar->width() - 4, above}, 3},
            {3, {3, below}, 2},                {0, {bar->width() / 2, below}, 1},
            {5, {2, above}, 4},
        };
        for (const auto &c : cases) {
            bar->setValue(c.start);
            QTest::mouseClick(bar, Qt::LeftButton, {}, c.press);
            EXPECT_EQ(bar->value(), c.after) << "from " << c.start << " at " << c.press.x() << "," << c.press.y();
        }
        OptWnd->ok->click();
    });
}

TEST_F(WindowTest, OptionsDialogFromTheKeyboard)
{
    w->Timer1.setInterval(125);  // level 6
    w->g.toleranz = 1;
    std::vector<QWidget *> focus;
    int speedAfterArrows = -1, waitAfterArrows = -1;
    bool closedByEnter = false;
    withOptionsOpen(w, [&] {
        // OK has the focus on opening; Tab runs OK, speed, wait and round.
        focus.push_back(QApplication::focusWidget());
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            focus.push_back(QApplication::focusWidget());
        }
        // To the speed bar: the arrow keys move it by one.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        speedAfterArrows = OptWnd->speed->value();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        waitAfterArrows = OptWnd->wait->value();
        // Enter from a focused bar closes the dialog, as OK does.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        closedByEnter = !OptWnd->isVisible();
        if (!closedByEnter)
            OptWnd->ok->click();
    });
    // Closed from the wait bar: the next opening still starts on OK.
    QWidget *focusReopened = nullptr;
    withOptionsOpen(w, [&] {
        focusReopened = QApplication::focusWidget();
        OptWnd->ok->click();
    });
    EXPECT_EQ(focusReopened, OptWnd->ok);
    ASSERT_EQ(focus.size(), 4u);
    EXPECT_EQ(focus[0], OptWnd->ok);
    EXPECT_EQ(focus[1], OptWnd->speed);
    EXPECT_EQ(focus[2], OptWnd->wait);
    EXPECT_EQ(focus[3], OptWnd->ok);
    EXPECT_EQ(speedAfterArrows, 7);
    EXPECT_EQ(waitAfterArrows, 2);
    EXPECT_TRUE(closedByEnter);
    EXPECT_EQ(w->Timer1.Interval(), levelToInterval(7));
    EXPECT_EQ(w->g.toleranz, 2);
}

// Moved by Tab, the focus is framed plainly, in every dialog; opened without
// a key pressed, the dialog looks as it always did.
TEST_F(WindowTest, TheFocusMovedByTabIsFramedPlainly)
{
    const QColor mark(255, 255, 0);
    // Pixels of the mark's colour on each side just outside `control`.
    const auto framed = [&](const QImage &dialog, QWidget *control) {
        const QRect r = control->geometry().adjusted(-1, -1, 0, 0);
        for (const QPoint p : {QPoint(r.center().x(), r.top()), QPoint(r.center().x(), r.bottom() + 1),
                               QPoint(r.left(), r.center().y()), QPoint(r.right() + 1, r.center().y())})
            if (dialog.pixelColor(p) != mark)
                return false;
        return true;
    };
    QImage opened, afterTab, afterTwoTabs, reopened;
    withOptionsOpen(w, [&] {
        opened = OptWnd->grab().toImage();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        afterTab = OptWnd->grab().toImage();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);  // the level up: the mark stays
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        afterTwoTabs = OptWnd->grab().toImage();
        OptWnd->ok->click();
    });
    withOptionsOpen(w, [&] {
        reopened = OptWnd->grab().toImage();
        OptWnd->ok->click();
    });
    EXPECT_FALSE(framed(opened, OptWnd->ok)) << "no mark before a key moves the focus";
    EXPECT_TRUE(framed(afterTab, OptWnd->speed));
    EXPECT_FALSE(framed(afterTab, OptWnd->ok));
    EXPECT_TRUE(framed(afterTwoTabs, OptWnd->wait));
    EXPECT_FALSE(framed(afterTwoTabs, OptWnd->speed));
    for (QWidget *control : std::initializer_list<QWidget *>{OptWnd->ok, OptWnd->speed, OptWnd->wait})
        EXPECT_FALSE(framed(reopened, control)) << "opened again, without the mark";
}
