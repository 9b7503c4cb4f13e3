#include "display/fonts.h"
#include "ui/platform/process/application.h"

#include <QDir>
#include <QTemporaryDir>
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
    return RUN_ALL_TESTS();
}
