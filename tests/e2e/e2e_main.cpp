// The end-to-end tests' own main: this process only renders the pictures the
// game's screen is compared with, offscreen.

#include "display/fonts.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");  // this process only renders expectations
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    wurlo::installFontSubstitutions();
    return RUN_ALL_TESTS();
}
