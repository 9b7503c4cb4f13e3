// The thin layer under the windows: timer, sound player, dialog closing.

#include "core/errors.h"
#include "ui/platform/application.h"
#include "ui/platform/form.h"
#include "ui/platform/sound.h"
#include "ui/platform/timer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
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

TEST(SoundPlayer, PlaysWithoutDeviceMissingOrBrokenFilesWithoutComplaint)
{
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir.path());
    {
        QFile broken("crash.wav");
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not a wave file");
    }
    SoundPlayer player;
    // Bundled, broken local file, bundled cut short by another, unknown name.
    for (const char *name : {"mampf.wav", "crash.wav", "rekord.wav", "nothing.wav", "../crash.wav"})
        player.play(QString::fromLatin1(name));
    QDir::setCurrent(old);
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

TEST(Platform, AsksForX11OnlyOnWaylandWithXWaylandAndNoChoiceMade)
{
    const struct {
        bool chosen, wayland, x11, expected;
    } cases[] = {
        {false, true, true, true},   {false, true, false, false}, {true, true, true, false},
        {false, false, true, false}, {false, false, false, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(wantsX11(c.chosen, c.wayland, c.x11), c.expected) << c.chosen << c.wayland << c.x11;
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
