// The system's high-contrast mode on Windows: read as the system reports it,
// and a change announced to the game's windows is passed on. Wine keeps the
// mode off and refuses to switch it; there the switch is skipped and said so.

#include "ui/platform/widgets/systemcontrast.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <gtest/gtest.h>
#include <windows.h>

using namespace wurlo;

namespace {

HIGHCONTRASTW systemMode()
{
    HIGHCONTRASTW hc{};
    hc.cbSize = sizeof hc;
    EXPECT_TRUE(SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0));
    return hc;
}

TEST(SystemContrast, ReadsTheSystemsModeAndFollowsItsSwitch)
{
    const HIGHCONTRASTW was = systemMode();
    EXPECT_EQ(systemHighContrast(), bool(was.dwFlags & HCF_HIGHCONTRASTON));
    HIGHCONTRASTW on = was;
    on.dwFlags |= HCF_HIGHCONTRASTON;
    if (!SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof on, &on, 0))
        GTEST_SKIP() << "this system does not let a program switch its high-contrast mode (Wine)";
    EXPECT_TRUE(systemHighContrast());
    HIGHCONTRASTW off = was;
    off.dwFlags &= ~DWORD(HCF_HIGHCONTRASTON);
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof off, &off, 0));
    EXPECT_FALSE(systemHighContrast());
    SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof was, const_cast<HIGHCONTRASTW *>(&was), 0);
}

TEST(SystemContrast, AnAnnouncedChangeOfTheModeIsPassedOnOthersAreNot)
{
    QObject context;
    int told = 0;
    onSystemContrastChange(&context, [&] { ++told; });
    // The system sends it to each top-level window, whose procedure in Qt
    // hands it to the event dispatcher's filters, as here.
    const auto announce = [&](WPARAM what, const wchar_t *area) {
        MSG msg{};
        msg.message = WM_SETTINGCHANGE;
        msg.wParam = what;
        msg.lParam = LPARAM(area);
        qintptr result = 0;
        QAbstractEventDispatcher::instance()->filterNativeEvent("windows_generic_MSG", &msg, &result);
    };
    announce(SPI_SETDESKWALLPAPER, nullptr);
    announce(0, L"intl");
    EXPECT_EQ(told, 0) << "another setting";
    announce(SPI_SETHIGHCONTRAST, nullptr);
    EXPECT_EQ(told, 1);
}

}  // namespace
