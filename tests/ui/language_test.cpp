// The game's language: chosen by --lang, by L while no game is under way,
// and by wurlo.ini; every dialog's text inside its dialog and uncovered in
// each language; the keys, the sliders and the display named in it.

#include "display/lcd.h"
#include "display/screens.h"
#include "fixture.h"
#include "ui/InfoUnit.h"
#include "ui/OptUnit.h"
#include "ui/RekUnit.h"
#include "ui/commandline.h"
#include "ui/language.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>

namespace wurlo::test {
namespace {

class LanguageTest : public WindowTest {
protected:
    void TearDown() override
    {
        setLanguage(Language::German);
        WindowTest::TearDown();
    }
};

// Where a label's letters are, in its dialog's coordinates: a single line
// drawn from the label's top-left corner.
QRect inkOf(const QLabel *l)
{
    const QFontMetrics fm(l->font());
    return fm.tightBoundingRect(l->text()).translated(l->pos() + QPoint(0, fm.ascent()));
}

// Every text of every dialog lies inside the dialog, and no widget that is
// drawn over it (created later, with a ground of its own) covers a letter.
TEST_F(LanguageTest, EveryDialogTextStaysInsideItsDialogUncovered)
{
    for (const Language l : {Language::German, Language::English}) {
        setLanguage(l);
        SCOPED_TRACE(languageCode(l));
        CrashWnd->showHit(TickOutcome::HitWall);
        CrashWnd->showScore(99999, true);
        // The crash dialog twice: its longer message is the wall's in one
        // language and the body's in the other.
        for (const TickOutcome hit : {TickOutcome::HitWall, TickOutcome::HitBody}) {
            CrashWnd->showHit(hit);
            CrashWnd->showScore(99999, true);
            const QList<QWidget *> dialogs = {InfoWnd, OptWnd, CrashWnd, RekWnd};
            for (QWidget *d : dialogs) {
                const QList<QWidget *> children = d->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
                for (qsizetype i = 0; i < children.size(); ++i) {
                    const auto *label = qobject_cast<QLabel *>(children[i]);
                    if (!label || label->text().isEmpty() || label->isHidden())
                        continue;
                    SCOPED_TRACE(label->text().toStdString());
                    const QRect ink = inkOf(label);
                    EXPECT_TRUE(d->rect().contains(ink)) << "runs off the dialog";
                    for (qsizetype j = i + 1; j < children.size(); ++j) {
                        const QWidget *over = children[j];
                        if (over->isHidden() || (qobject_cast<const QLabel *>(over) && !over->autoFillBackground()))
                            continue;
                        EXPECT_FALSE(over->geometry().intersects(ink))
                            << "covered by " << over->metaObject()->className() << " at " << over->x() << ","
                            << over->y();
                    }
                }
            }
        }
    }
}

TEST_F(LanguageTest, LSwitchesWhileNoGameIsUnderWayAndRedrawsAtOnce)
{
    const QImage germanStart = shownDisplay();
    const QImage germanLcd = w->lcd;
    // Each screen as it is drawn straight away in English.
    const auto englishOf = [](const std::function<void(Canvas &)> &draw) {
        setLanguage(Language::English);
        QImage lcd = makeLcd();
        Canvas c(&lcd);
        draw(c);
        setLanguage(Language::German);
        return lcd;
    };
    struct Case {
        const char *situation;
        std::function<void()> reach;
        bool switches;
        QImage english;  // the display image after L; null: unchanged
    };
    const Case cases[] = {
        {"start screen", [] {}, true, englishOf([](Canvas &c) { drawStartScreen(c); })},
        {"instructions", [&] { w->help->press(); }, true,
         englishOf([](Canvas &c) { drawAnleitung(c, screenText(kCaptionMenu)); })},
        {"menu", [&] { w->pop->press(); w->dn->press(); }, true,
         englishOf([](Canvas &c) { drawMenu(c, 0, 1); })},
        {"running game", [&] { w->FormKeyPress(kEnter); }, false, {}},
        {"paused game", [&] { w->FormKeyPress(kEnter); w->FormKeyPress(kEscape); }, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.situation);
        c.reach();
        const QImage before = w->lcd;
        QTest::keyClick(w, Qt::Key_L);
        EXPECT_EQ(language(), c.switches ? Language::English : Language::German);
        EXPECT_EQ(w->lcd, c.switches ? c.english : before);
        // Held down, L does not switch again and again.
        QKeyEvent held(QEvent::KeyPress, Qt::Key_L, Qt::NoModifier, QStringLiteral("l"), true);
        QApplication::sendEvent(w, &held);
        EXPECT_EQ(language(), c.switches ? Language::English : Language::German);
        // Back to the start screen in German, as every case begins.
        if (w->gameUnderWay()) {
            w->Timer1.setEnabled(false);
            w->paused = false;
        }
        setLanguage(Language::German);
        w->menusel = -1;
        w->drawFaceplate();
    }
    // German again by L: the start screen as it was, pixel for pixel.
    QTest::keyClick(w, Qt::Key_L);
    QTest::keyClick(w, Qt::Key_L);
    EXPECT_EQ(language(), Language::German);
    EXPECT_EQ(w->lcd, germanLcd);
    EXPECT_EQ(shownDisplay(), germanStart);
}

TEST_F(LanguageTest, KeysSlidersDialogsAndTheDisplayAreNamedInTheLanguage)
{
    const struct {
        HotSpot *TWurloWnd::*key;
        const char *german, *english;
    } keys[] = {
        {&TWurloWnd::exit, "Ende", "Quit"},
        {&TWurloWnd::go, "Spiel starten", "Start game"},
        {&TWurloWnd::pop, "Menü anzeigen / wählen", "Show menu / select"},
        {&TWurloWnd::move, "Fenster verschieben", "Move window"},
        {&TWurloWnd::up, "Menü aufwärts", "Menu up"},
        {&TWurloWnd::dn, "Menü abwärts", "Menu down"},
        {&TWurloWnd::sk2, "Pause", "Pause"},
        {&TWurloWnd::help, "Anleitung", "Instructions"},
    };
    const auto nameOf = [](QWidget *widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name).toStdString();
    };
    for (const Language l : {Language::English, Language::German}) {
        QTest::keyClick(w, Qt::Key_L);
        ASSERT_EQ(language(), l);
        const bool en = l == Language::English;
        for (const auto &k : keys) {
            EXPECT_EQ((w->*k.key)->toolTip().toStdString(), en ? k.english : k.german);
            EXPECT_EQ(nameOf(w->*k.key), en ? k.english : k.german);
        }
        EXPECT_EQ(nameOf(w->disp), en ? "Start screen: Telvikon Wurlo. For instructions click the \"?\" above! Left "
                                        "softkey: Menu"
                                      : "Startbild: Telvikon Wurlo. Für Anleitung auf das obige \"?\" klicken! "
                                        "Linker Softkey: Menü");
        EXPECT_EQ(nameOf(OptWnd->speed), en ? "Level" : "Ebene");
        EXPECT_EQ(nameOf(OptWnd->wait), en ? "Tolerance" : "Toleranz");
        // Never drawn, but what a screen reader says as the dialog opens.
        EXPECT_EQ(CrashWnd->windowTitle().toStdString(), en ? "Oops!" : "Hoppla!");
    }
    // A menu item and the score as a screen reader hears them.
    QTest::keyClick(w, Qt::Key_L);
    w->pop->press();
    w->dn->press();
    EXPECT_EQ(nameOf(w->disp), "Menu: Start game, 2 of 6. Left softkey: Select");
    w->FormKeyPress(kEnter);
    EXPECT_EQ(nameOf(w->disp), "Game running: 0 points");
    w->FormKeyPress(kEscape);
    EXPECT_EQ(nameOf(w->disp), "Pause: 0 points");
    w->FormKeyPress(kEscape);
    w->Timer1.setEnabled(false);
    w->paused = false;
    w->help->press();
    EXPECT_EQ(nameOf(w->disp), "Instructions. Start: Enter / green key. Steering: number keys. Menu: left softkey / "
                               "rocker. Pause: right softkey / Escape. Quit: red key. Left softkey: Menu");
}

TEST_F(LanguageTest, TheCommandLineWinsOverWurloIniAndTheLanguageIsKept)
{
    Settings s = w->settings();
    EXPECT_EQ(s.language, Language::German);
    s.language = Language::English;
    w->applySettings(s);
    EXPECT_EQ(language(), Language::English);
    EXPECT_EQ(w->settings().language, Language::English) << "kept for the next start";
    w->askedLanguage = Language::German;
    w->applySettings(s);
    EXPECT_EQ(language(), Language::German);
    EXPECT_EQ(w->settings().language, Language::German);
}

TEST(LanguageCommandLine, LangTakesDeOrEn)
{
    const struct {
        QByteArrayList args;
        CommandLine::Action action;
        std::optional<Language> language;
    } cases[] = {
        {{}, CommandLine::Action::Run, std::nullopt},
        {{"--lang", "en"}, CommandLine::Action::Run, Language::English},
        {{"--lang=de"}, CommandLine::Action::Run, Language::German},
        {{"-lang", "de", "--lang", "en"}, CommandLine::Action::Run, Language::English},  // the last counts
        {{"--lang", "EN"}, CommandLine::Action::Fail, std::nullopt},
        {{"--lang", "fr"}, CommandLine::Action::Fail, std::nullopt},
        {{"--lang="}, CommandLine::Action::Fail, std::nullopt},
        {{"--lang"}, CommandLine::Action::Fail, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CommandLine cl = parseCommandLine(QByteArrayList{"wurlo"} + c.args);
        EXPECT_EQ(cl.action, c.action);
        EXPECT_EQ(cl.language, c.language);
    }
}

}  // namespace
}  // namespace wurlo::test
