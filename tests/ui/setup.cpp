/*
 * Sets up a widget-test process and runs its tests; the platform variable must be set before the
 * application is constructed, where Qt reads it, and `dir` outlives the application because locals
 * are destroyed in reverse.
 */
#include "setup.h"

#include "display/fonts.h"
#include "ui/platform/process/application.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace wurlo::test {

int runWidgetTests(int argc, char **argv, const std::function<bool()> &choosePlatform)
{
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    if (choosePlatform && !choosePlatform())
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    prepareApplication();
    WurloApplication app(argc, argv);
    installFontSubstitutions();
    return RUN_ALL_TESTS();
}

}  // namespace wurlo::test
