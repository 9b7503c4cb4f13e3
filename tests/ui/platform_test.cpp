// The thin layer under the windows: timer, dialog closing and showing, the
// keys' presses, the error handler, work after the first paint. The plumbing
// of each system: plumbing_linux_test.cpp.

#include "core/errors.h"
#include "display/fonts.h"
#include "ui/platform/process/application.h"
#include "ui/platform/process/firstpaint.h"
#include "ui/platform/widgets/form.h"
#include "ui/platform/widgets/hotspot.h"
#include "ui/platform/widgets/picture.h"
#include "ui/platform/widgets/timer.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace wurlo;

TEST(Timer, IntervalZeroNeverFires)
{
    Timer t;
    int fired = 0;
    t.OnTimer = [&] { ++fired; };
    t.setInterval(0);
    t.setEnabled(true);
    EXPECT_TRUE(t.Enabled()) << "a game with interval 0 counts as running";
    EXPECT_FALSE(t.isArmed());
    QTest::qWait(30);
    EXPECT_EQ(fired, 0);

    t.setInterval(5);
    EXPECT_TRUE(t.isArmed());
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired >= 2; }, 1000));

    t.setInterval(0);  // on a running timer: stops, never spins
    EXPECT_FALSE(t.isArmed());
    const int before = fired;
    QTest::qWait(30);
    EXPECT_EQ(fired, before);

    t.setInterval(5);
    t.setEnabled(false);
    EXPECT_FALSE(t.isArmed());
    EXPECT_EQ(t.Interval(), 5u);
}

TEST(Form, AFamilyTheSystemLacksIsAskedForByTheSubstituteQtWouldTake)
{
    installFontSubstitutions();
    const struct {
        const char *family;
        int pixelSize;
        bool bold, italic;
    } cases[] = {
        {"Arial", 64, true, true}, {"Arial", 15, true, false}, {"Arial", 11, true, false},
        {"MS Sans Serif", 13, false, false}, {"MS Sans Serif", 11, false, false}, {"Times New Roman", 48, true, true},
    };
    const auto drawn = [](const QFont &f) {
        QImage image(520, 90, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter p(&image);
        p.setFont(f);
        p.setPen(Qt::yellow);
        p.drawText(image.rect(), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Viel Spaß und guten Appetit! 0123"));
        return image;
    };
    for (const auto &c : cases) {
        const QString family = QString::fromLatin1(c.family);
        QFont mine = formFont(family), qts(family);
        for (QFont *f : {&mine, &qts}) {
            f->setPixelSize(c.pixelSize);
            f->setBold(c.bold);
            f->setItalic(c.italic);
        }
        const QFontInfo got(mine), expected(qts);
        EXPECT_EQ(got.family(), expected.family()) << c.family;
        EXPECT_EQ(got.pixelSize(), expected.pixelSize()) << c.family;
        EXPECT_EQ(got.bold(), expected.bold()) << c.family;
        EXPECT_EQ(got.italic(), expected.italic()) << c.family;
        EXPECT_EQ(drawn(mine), drawn(qts)) << c.family << " " << c.pixelSize << ": another face, or drawn otherwise";
    }
}

TEST(Form, EveryWayOfClosingRunsTheCloseHandlerOnce)
{
    struct Probe : Form {
        Probe() : Form(nullptr, "Probe", 100, 50) { ok = makeOkButton(this, {10, 10, 60, 25}); }
        void FormShow() override { ++shows; }
        void FormClose() override { ++closes; }
        QPushButton *ok;
        int shows = 0, closes = 0;
    } form;
    const std::function<void()> ways[] = {
        [&] { form.ok->click(); },
        [&] { QTest::keyClick(&form, Qt::Key_Return); },
        [&] { form.close(); },
    };
    int n = 0;
    for (const auto &way : ways) {
        QTimer::singleShot(0, [&] {
            QTest::keyClick(&form, Qt::Key_Escape);  // never closes
            if (form.isVisible())
                way();
        });
        form.ShowModal();
        ++n;
        EXPECT_EQ(form.shows, n);
        EXPECT_EQ(form.closes, n);
        EXPECT_FALSE(form.isVisible());
    }
}

// A closed dialog gives its window, and the pixels behind it, back to the
// window system, and opens again where it is placed.
TEST(Form, AClosedDialogKeepsNoWindowAndOpensAgain)
{
    struct Probe : Form {
        Probe() : Form(nullptr, "Probe", 100, 50) { ok = makeOkButton(this, {10, 10, 60, 25}); }
        QPushButton *ok;
    } form;
    for (const QPoint at : {QPoint(30, 40), QPoint(50, 60)}) {
        form.move(at);
        bool open = false;
        QPoint shownAt;
        QTimer::singleShot(0, [&] {
            open = form.isVisible() && form.windowHandle();
            shownAt = form.windowHandle() ? form.windowHandle()->position() : QPoint();
            form.ok->click();
        });
        form.ShowModal();
        EXPECT_TRUE(open);
        EXPECT_EQ(shownAt, at);
        EXPECT_EQ(form.windowHandle(), nullptr) << "the closed dialog still has its window";
    }
}

// Showing a dialog that is already open (a second way in while it waits for
// its OK) leaves it open, with its window, and runs its show handler no
// second time; the first showing ends with the dialog's own OK.
TEST(Form, ShowingAnOpenDialogAgainLeavesItOpen)
{
    struct Probe : Form {
        Probe() : Form(nullptr, "Probe", 100, 50) { ok = makeOkButton(this, {10, 10, 60, 25}); }
        void FormShow() override { ++shows; }
        void FormClose() override { ++closes; }
        QPushButton *ok;
        int shows = 0, closes = 0;
    } form;
    bool open = false;
    QTimer::singleShot(0, [&] {
        form.ShowModal();
        open = form.isVisible() && form.windowHandle() && QApplication::activeModalWidget() == &form;
        // A lost dialog is shown again, so that the first showing can end.
        if (!form.isVisible())
            form.show();
        form.ok->click();
    });
    EXPECT_EQ(form.ShowModal(), QDialog::Accepted);
    EXPECT_TRUE(open);
    EXPECT_EQ(form.shows, 1);
    EXPECT_EQ(form.closes, 1);
    EXPECT_EQ(form.windowHandle(), nullptr);
}

// A press of a key through its action (a screen reader's) does what a click
// does: nothing while the key's window is hidden, or while a dialog other
// than the key's own window is open.
TEST(HotSpot, APressActsWhereAClickCouldReachTheKey)
{
    QWidget main;
    main.resize(100, 100);
    auto *onMain = new HotSpot(&main, {10, 10, 20, 20}, "on the main window");
    Form dialog(&main, "Probe", 100, 50);
    auto *onDialog = new HotSpot(&dialog, {10, 10, 20, 20}, "on the dialog");
    int clicks = 0;
    for (HotSpot *spot : {onMain, onDialog})
        QObject::connect(spot, &HotSpot::click, [&] { ++clicks; });
    const auto pressed = [&](HotSpot *spot) {
        clicks = 0;
        QAccessible::queryAccessibleInterface(spot)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
        QCoreApplication::processEvents();
        return clicks;
    };
    EXPECT_EQ(pressed(onMain), 0) << "the window is hidden";
    main.show();
    EXPECT_EQ(pressed(onMain), 1);
    int underDialog = -1, onItsOwn = -1;
    QTimer::singleShot(0, [&] {
        underDialog = pressed(onMain);
        onItsOwn = pressed(onDialog);
        dialog.accept();
    });
    dialog.ShowModal();
    EXPECT_EQ(underDialog, 0);
    EXPECT_EQ(onItsOwn, 1);
    EXPECT_EQ(pressed(onMain), 1) << "the dialog closed";
}

// The art shown at a screen's ratio: the largest drawing whose pixels fall on
// whole screen pixels, so a picture is never resampled unevenly; ratios
// beyond the largest drawing enlarge it by whole pixels where they can.
TEST(Picture, ArtScaleIsTheLargestThatMapsOntoWholeScreenPixels)
{
    const struct {
        qreal ratio;
        int scale;
    } cases[] = {
        {1, 1},   {1.25, 1}, {1.5, 1}, {1.75, 1}, {2, 2}, {2.5, 1}, {3, 3}, {3.5, 1},
        {4, 4},   {5, 1},    {6, 3},   {8, 4},    {9, 3}, {10, 2},  {12, 4}, {0.5, 1},
        {2.0000001, 2},      {0, 1},   {-2, 1},   {1e12, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(artScaleFor(c.ratio), c.scale) << c.ratio;
}

TEST(Form, WorkForAfterTheFirstPaintRunsOnceAndNoSooner)
{
    struct Probe : QWidget {
        void paintEvent(QPaintEvent *) override { ++paints; }
        int paints = 0;
    } w;
    w.resize(50, 50);
    int runs = 0, paintsBefore = -1;
    afterFirstPaint(&w, [&] {
        ++runs;
        paintsBefore = w.paints;
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0) << "ran before anything was painted";
    w.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs > 0; }, 5000));
    EXPECT_GE(paintsBefore, 1);
    w.repaint();
    QTest::qWait(20);
    EXPECT_EQ(runs, 1);
}

TEST(ErrorHandler, WordsTheGamesProgramErrorsInGerman)
{
    QStringList shown;
    setErrorReporter([&](const QString &m) { shown << m; });
    reportError(RangeError("board cell (20, 0) is off the board"));
    reportError(OverflowError("2147483647 + 1 overflows"));
    reportError(std::runtime_error("something else"));
    setErrorReporter(nullptr);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0], QString::fromUtf8("Bereichsfehler: Ein Wert liegt außerhalb seines Bereichs."));
    EXPECT_EQ(shown[1], QString::fromUtf8("Überlauf bei einer Ganzzahloperation."));
    EXPECT_EQ(shown[2], "something else");
}
