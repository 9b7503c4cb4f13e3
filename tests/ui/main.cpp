#include "display/fonts.h"
#include "ui/platform/application.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    wurlo::WurloApplication app(argc, argv);
    wurlo::installFontSubstitutions();
    // The game reads and writes wurlo.ini in the current directory.
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    const int rc = RUN_ALL_TESTS();
    // QtMultimedia loads sounds on a thread of its own, which may still be
    // setting up when a short test ends; destroying the application under it
    // is a use-after-free inside Qt (AddressSanitizer sees it). Let the loads
    // the tests started finish first.
    QTest::qWait(300);
    return rc;
}
