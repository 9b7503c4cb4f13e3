// The window natively on Wayland, in a Weston of the test's own: there the
// compositor alone places and moves windows, and tells no client where.

#include "fixture.h"
#include "setup.h"
#include "weston.h"

#include <QFile>
#include <QLibraryInfo>
#include <QTest>

using namespace wurlo;
using namespace wurlo::test;

namespace {

// Why the tests cannot run here, or empty.
std::string unavailable;

class OnWayland : public WindowTest {
protected:
    void SetUp() override
    {
        if (!unavailable.empty())
            GTEST_SKIP() << unavailable;
        ASSERT_TRUE(QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            << QGuiApplication::platformName().toStdString();
        WindowTest::SetUp();
    }
};

QByteArray settingsFile()
{
    QFile f("wurlo.ini");
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST_F(OnWayland, ADragLeavesTheSavedPlaceAsItWasRead)
{
    const QByteArray saved("1\r\n125\r\n0\r\n40\r\n50\r\n");
    {
        QFile f("wurlo.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(saved);
    }
    bool seen = false;
    closeNextModal([](QWidget *) {}, &seen);
    w->FormShow();
    ASSERT_TRUE(seen) << "the splash";
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));

    // The compositor moves the window and never says where to: what the
    // window would reckon for itself is not where it is.
    QTest::mousePress(w->move, Qt::LeftButton, {}, {11, 11});
    QTest::mouseMove(w->move, {161, 71});
    QTest::mouseMove(w->move, {-300, -300});
    QTest::mouseRelease(w->move, Qt::LeftButton, {}, {-300, -300});
    w->close();
    EXPECT_EQ(settingsFile().toStdString(), saved.toStdString());
}

int main(int argc, char **argv)
{
    Weston weston;  // the compositor goes after its last client
    return runWidgetTests(argc, argv, [&weston] {
        const QString plugin =
            QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms/libqwayland-generic.so";
        if (!QFile::exists(plugin))
            unavailable = "Qt's Wayland platform plugin is not installed (Debian package qt6-wayland)";
        else if (::testing::GTEST_FLAG(list_tests))
            unavailable = "only listing the tests";
        else if (!weston.start())
            unavailable = weston.error();
        if (unavailable.empty()) {
            qputenv("QT_QPA_PLATFORM", "wayland");
            qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(weston.runtimeDir()));
            qputenv("WAYLAND_DISPLAY", QByteArray::fromStdString(weston.socket()));
            qunsetenv("DISPLAY");
        } else {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        return true;
    });
}
