// Every screen of the display and every dialog in each language, pixel for
// pixel against the pictures in tests/ui/golden (one set per screen scale:
// the program runs once at scale 1 and once at scale 2). The German ones
// were taken before the game spoke any other language, so they prove that
// a player who never chooses one sees what was always there. English is
// put in force as the player does it, with L on the start screen.
//
// WURLO_GOLDEN_WRITE=1 writes the pictures anew instead of comparing them;
// look at every one before committing it.

#include "display/faceplate.h"
#include "fixture.h"
#include "ui/InfoUnit.h"
#include "ui/OptUnit.h"
#include "ui/RekUnit.h"
#include "ui/language.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <functional>
#include <memory>
#include <string>

namespace wurlo::test {
namespace {

// A picture of the window while something is shown; the display's part
// of the main window, or a whole dialog.
using Shot = std::function<QImage(TWurloWnd &)>;

QImage displayOf(TWurloWnd &w)
{
    const QImage all = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal scale = all.width() / qreal(w.width());
    const QRect &d = faceplate::kDisplay;
    return all.copy(QRectF(d.topLeft() * scale, d.size() * scale).toRect());
}

// The dialog that `open` shows modally, as it shows.
QImage dialogOf(const std::function<void()> &open)
{
    QImage shot;
    bool seen = false;
    closeNextModal([&](QWidget *m) { shot = m->grab().toImage().convertToFormat(QImage::Format_RGB32); }, &seen);
    open();
    EXPECT_TRUE(seen);
    return shot;
}

QImage pressed(TWurloWnd &w, std::initializer_list<HotSpot *TWurloWnd::*> keys)
{
    for (HotSpot *TWurloWnd::*key : keys)
        (w.*key)->press();
    return displayOf(w);
}

struct Screen {
    const char *name;
    Shot shot;
    const char *picture = nullptr;  // the picture it must look as; none: its name's
};

const Screen kScreens[] = {
    {"start", [](TWurloWnd &w) { return displayOf(w); }},
    {"instructions", [](TWurloWnd &w) { return pressed(w, {&TWurloWnd::help}); }},
    {"menu", [](TWurloWnd &w) { return pressed(w, {&TWurloWnd::pop}); }},
    // Down five times: the last three items, the last one marked.
    {"menu-end",
     [](TWurloWnd &w) {
         return pressed(w, {&TWurloWnd::pop, &TWurloWnd::dn, &TWurloWnd::dn, &TWurloWnd::dn, &TWurloWnd::dn,
                            &TWurloWnd::dn});
     }},
    // The instructions chosen in the menu, with the caption that leads back.
    {"instructions-back",
     [](TWurloWnd &w) {
         return pressed(w, {&TWurloWnd::pop, &TWurloWnd::dn, &TWurloWnd::dn, &TWurloWnd::dn, &TWurloWnd::pop});
     }},
    {"sound-off",
     [](TWurloWnd &w) {
         w.toggleSound();
         return displayOf(w);
     }},
    {"sound-on",
     [](TWurloWnd &w) {
         w.toggleSound();
         w.toggleSound();
         return displayOf(w);
     }},
    {"pause",
     [](TWurloWnd &w) {
         w.FormKeyPress(kEnter);
         w.FormKeyPress(kEscape);
         return displayOf(w);
     }},
    {"about", [](TWurloWnd &w) { return dialogOf([&] { w.showInfo(); }); }},
    // Made as the start makes the splash, its fonts set once its window is
    // up; the language switched there and back while they wait, as a
    // settings file's language is put in force.
    {"about-fonts-on-show",
     [](TWurloWnd &w) {
         setFontsOnShow(true);
         const std::unique_ptr<TInfoWnd> splash = std::make_unique<TInfoWnd>(&w);
         setFontsOnShow(false);
         w.switchLanguage();
         w.switchLanguage();
         return dialogOf([&] { splash->showAbout(w.pos()); });
     },
     "about"},
    {"options", [](TWurloWnd &w) { return dialogOf([&] { OptWnd->edit(w.pos(), {2, 125}); }); }},
    {"best", [](TWurloWnd &) { return dialogOf([] { RekWnd->showBest({}, 4711); }); }},
    {"crash-wall",
     [](TWurloWnd &) {
         return dialogOf([] {
             CrashWnd->showHit(TickOutcome::HitWall);
             CrashWnd->showScore(36, false);
             CrashWnd->showAt({});
         });
     }},
    {"crash-bite-record",
     [](TWurloWnd &) {
         return dialogOf([] {
             CrashWnd->showHit(TickOutcome::HitBody);
             CrashWnd->showScore(12345, true);
             CrashWnd->showAt({});
         });
     }},
};

struct Case {
    const char *language;
    const Screen *screen;
};

std::string caseName(const ::testing::TestParamInfo<Case> &info)
{
    std::string name = std::string(info.param.language) + "_" + info.param.screen->name;
    for (char &c : name)
        if (c == '-')
            c = '_';
    return name;
}

std::vector<Case> allCases()
{
    std::vector<Case> cases;
    for (const char *language : kLanguageCodes)
        for (const Screen &s : kScreens)
            cases.push_back({language, &s});
    return cases;
}

class Golden : public WindowTest, public ::testing::WithParamInterface<Case> {
protected:
    void TearDown() override
    {
        setLanguage(Language::German);
        WindowTest::TearDown();
    }
};

TEST_P(Golden, LooksAsItsPicture)
{
    const Case &c = GetParam();
    if (languageNamed(QString::fromLatin1(c.language)) != language())
        w->switchLanguage();
    ASSERT_EQ(languageCode(language()), std::string(c.language));
    const QImage shot = c.screen->shot(*w);
    ASSERT_FALSE(shot.isNull());
    const int scale = int(qApp->devicePixelRatio());
    const QString file = QStringLiteral(WURLO_GOLDEN_DIR "/%1/%2@%3.png")
                             .arg(QLatin1String(c.language),
                                  QLatin1String(c.screen->picture ? c.screen->picture : c.screen->name))
                             .arg(scale);
    if (qEnvironmentVariableIntValue("WURLO_GOLDEN_WRITE")) {
        if (c.screen->picture)
            return;  // another screen's picture
        QDir().mkpath(QFileInfo(file).path());
        ASSERT_TRUE(shot.save(file));
        return;
    }
    const QImage golden = QImage(file).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(golden.isNull()) << "no picture " << file.toStdString();
    ASSERT_EQ(shot.size(), golden.size());
    int differ = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            differ += shot.pixel(x, y) != golden.pixel(x, y);
    if (differ) {
        const QString seen = QDir::temp().filePath(QFileInfo(file).fileName().prepend(QLatin1String(c.language) + QChar(u'-')));
        shot.save(seen);
        ADD_FAILURE() << differ << " pixels differ from " << file.toStdString() << "; seen: " << seen.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, Golden, ::testing::ValuesIn(allCases()), caseName);

}  // namespace
}  // namespace wurlo::test
