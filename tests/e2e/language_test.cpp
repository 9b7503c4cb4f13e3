// The game in English end to end, as a player who reads no German plays it:
// --lang en from the start screen through the menu, the options, a game to
// its end and the best score; English again at the next start; L back to
// German gives the German start screen pixel for pixel. The system's
// locale alone never switches.

#include "game_fixture.h"

#include "ui/language.h"

using namespace e2e;
using namespace wurlo;

namespace {

// A screen as the game draws it in `l`.
QImage drawnIn(Language l, const std::function<void(Canvas &)> &draw)
{
    setLanguage(l);
    QImage lcd = makeLcd();
    Canvas c(&lcd);
    draw(c);
    setLanguage(Language::German);
    return lcd;
}

}  // namespace

TEST_F(Game, PlaysInEnglishAndKeepsItForTheNextStart)
{
    const QImage englishStart = drawnIn(Language::English, [](Canvas &c) { drawStartScreen(c); });
    ASSERT_NE(englishStart, startScreen()) << "the English texts are built into the program";
    // Slowest speed: the game ends at the wall after a few moves.
    {
        QFile f(x.dir() + QStringLiteral("/wurlo.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("0\r\n625\r\n0\r\n327\r\n167\r\n");
    }
    ASSERT_TRUE(x.startCommand(QStringLiteral("'" WURLO_BINARY "' --lang en"), x.dir(), [](QProcessEnvironment &) {}));
    unsigned long win = openWindows();
    ASSERT_NE(win, 0u);
    const QRect area = displayArea(x.geometry(win));
    const auto shows = [&](const QImage &wanted) {
        return XSession::waitFor([&] { return x.grab(area) == wanted; }, kWait);
    };
    EXPECT_TRUE(shows(englishStart)) << "the start screen in English";
    x.focus(win);

    x.key(QStringLiteral("F1"));
    EXPECT_TRUE(shows(drawnIn(Language::English, [](Canvas &c) { drawAnleitung(c, screenText(kCaptionMenu)); })))
        << "the instructions in English";
    x.key(QStringLiteral("F10"));
    EXPECT_TRUE(shows(drawnIn(Language::English, [](Canvas &c) { drawMenu(c, 0, 0); }))) << "the menu in English";

    // The options (the menu's first item), by the title a screen reader reads.
    x.key(QStringLiteral("F10"));
    const unsigned long options = x.findWindow(QStringLiteral("Settings"), kWait);
    ASSERT_NE(options, 0u) << "the options dialog in English";
    x.focus(options);
    x.key(QStringLiteral("Return"));
    ASSERT_TRUE(XSession::waitFor([&] { return x.findWindow(QStringLiteral("Settings"), 0) == 0; }, kWait));

    // A game to its end: straight on into the right-hand wall.
    x.focus(win);
    x.key(QStringLiteral("Return"));
    const unsigned long crash = x.findWindow(QStringLiteral("Oops!"), 20000);
    ASSERT_NE(crash, 0u) << "the game-over dialog in English";
    x.focus(crash);
    x.key(QStringLiteral("Return"));
    ASSERT_TRUE(XSession::waitFor([&] { return x.findWindow(QStringLiteral("Oops!"), 0) == 0; }, kWait));

    // The best score: the third item of the menu.
    x.focus(win);
    x.key(QStringLiteral("F10"));
    x.key(QStringLiteral("Next"));
    x.key(QStringLiteral("Next"));
    EXPECT_TRUE(shows(drawnIn(Language::English, [](Canvas &c) { drawMenu(c, 0, 2); })));
    x.key(QStringLiteral("F10"));
    const unsigned long best = x.findWindow(QStringLiteral("RekWnd"), kWait);
    ASSERT_NE(best, 0u);
    x.focus(best);
    x.key(QStringLiteral("Return"));
    ASSERT_TRUE(XSession::waitFor([&] { return x.findWindow(QStringLiteral("RekWnd"), 0) == 0; }, kWait));
    x.requestClose(win);
    ASSERT_EQ(x.waitForExit(), 0);
    const QByteArray ini = x.iniFile();
    EXPECT_TRUE(ini.endsWith("\r\n0\r\nlanguage=en\r\n")) << ini.toStdString();
    const QByteArray points = ini.split('\r').value(2).trimmed();

    // The next start, without --lang: English, kept. L: German, pixel for
    // pixel the start screen a player who never chose sees.
    ASSERT_TRUE(x.startGame());
    win = openWindows();
    ASSERT_NE(win, 0u);
    EXPECT_TRUE(shows(englishStart)) << "English kept from the last start";
    x.focus(win);
    x.key(QStringLiteral("l"));
    EXPECT_TRUE(shows(startScreen())) << "L gives the German start screen";
    x.requestClose(win);
    ASSERT_EQ(x.waitForExit(), 0);
    EXPECT_EQ(x.iniFile(), QByteArray("0\r\n625\r\n") + points + "\r\n327\r\n167\r\n")
        << "German again: the five lines of a player who never chose";
}

TEST_F(Game, TheSystemsLocaleAloneLeavesItGerman)
{
    ASSERT_TRUE(x.startCommand(QStringLiteral("'" WURLO_BINARY "'"), x.dir(), [](QProcessEnvironment &env) {
        for (const char *name : {"LANG", "LC_ALL", "LANGUAGE", "LC_MESSAGES"})
            env.insert(QString::fromLatin1(name), QStringLiteral("en_US.UTF-8"));
    }));
    const unsigned long win = openWindows();
    ASSERT_NE(win, 0u);
    EXPECT_TRUE(XSession::waitFor([&] { return x.grab(displayArea(x.geometry(win))) == startScreen(); }, kWait));
    x.requestClose(win);
    ASSERT_EQ(x.waitForExit(), 0);
    EXPECT_EQ(x.iniFile(), QByteArray("1\r\n125\r\n0\r\n327\r\n167\r\n"));
}
