// The window on two monitors side by side, the primary one on the right and
// so not at the origin: Qt's offscreen platform given that layout.

#include "fixture.h"
#include "setup.h"

#include <QFile>
#include <QScreen>
#include <QTest>

using namespace wurlo;
using namespace wurlo::test;

namespace {

const QRect kPrimary{1280, 0, 1024, 768};
const QRect kOther{0, 0, 1280, 1024};

class TwoMonitors : public WindowTest {
protected:
    void SetUp() override
    {
        const QList<QScreen *> screens = QGuiApplication::screens();
        ASSERT_EQ(screens.size(), 2);
        ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), kPrimary);
        ASSERT_EQ(screens.at(1)->geometry(), kOther);
        WindowTest::SetUp();
    }
};

}  // namespace

TEST_F(TwoMonitors, TheFirstStartCentresOnThePrimary)
{
    QFile::remove("wurlo.ini");
    bool seen = false;
    closeNextModal([](QWidget *) {}, &seen);
    w->FormShow();
    ASSERT_TRUE(seen);
    EXPECT_EQ(w->pos(), kPrimary.topLeft() + QPoint(327, 167));
}

TEST_F(TwoMonitors, APlaceOnAMonitorThatWentAwayOpensOnTheNearestOne)
{
    {
        // Saved right of the primary, on a third monitor that is gone now.
        QFile f("wurlo.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1\r\n125\r\n0\r\n3000\r\n100\r\n");
    }
    bool seen = false;
    QPoint splash;
    closeNextModal([&](QWidget *m) { splash = m->pos(); }, &seen);
    w->FormShow();
    QFile::remove("wurlo.ini");
    ASSERT_TRUE(seen);
    EXPECT_EQ(w->pos(), QPoint(1280 + 1024 - 371, 100));
    EXPECT_EQ(splash, w->pos() + QPoint(-33, 139));
}

TEST_F(TwoMonitors, TheWindowFollowsThePointerOntoTheOtherMonitor)
{
    w->setLeft(1400);
    w->setTop(100);
    QTest::mousePress(w->move, Qt::LeftButton, {}, {11, 11});
    // The pointer still on the primary: the window stops at its left edge.
    QTest::mouseMove(w->move, {-300, 11});
    EXPECT_EQ(w->pos(), QPoint(1280, 100));
    // The pointer on the other monitor: the window follows it there.
    QTest::mouseMove(w->move, {-400, 11});
    EXPECT_EQ(w->pos(), QPoint(869, 100));
    // Far below both, nearer the other one: its bottom limit holds.
    QTest::mouseMove(w->move, {11, 2000});
    EXPECT_EQ(w->pos(), QPoint(869, 1024 - 462));
    QTest::mouseRelease(w->move, Qt::LeftButton, {}, {11, 11});
}

int main(int argc, char **argv)
{
    return runWidgetTests(argc, argv, [] {
        // The platform's file is named relative to the current folder: a
        // colon in a path (C:/ on Windows) would end the platform's argument.
        QFile config(QStringLiteral("screens.json"));
        if (!config.open(QIODevice::WriteOnly))
            return false;
        // The platform orders the screens by name and makes the first primary.
        config.write(R"({"screens": [
            {"name": "1 primary", "x": 1280, "y": 0, "width": 1024, "height": 768},
            {"name": "2 other", "x": 0, "y": 0, "width": 1280, "height": 1024}]})");
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
        return true;
    });
}
