// Fonts need a QGuiApplication; without a display the offscreen platform
// serves. WURLO_TEST_LANGUAGE=en runs every test with the English texts in
// force, as the game draws them after --lang en.
#include "display/fonts.h"
#include "ui/language.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    wurlo::installFontSubstitutions();
    if (const auto l = wurlo::languageNamed(qEnvironmentVariable("WURLO_TEST_LANGUAGE")))
        wurlo::setLanguage(*l);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
