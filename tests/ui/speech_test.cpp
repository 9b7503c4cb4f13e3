// What the game tells a screen reader, through Qt's accessibility interface:
// the words each change is announced with, the dialogs' names and
// descriptions, the main window's role and the keys' keyboard keys.

#include "fixture.h"

#include "ui/InfoUnit.h"
#include "ui/RekUnit.h"
#include "ui/speech.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTest>

// Words as words in a failure's message.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace wurlo;
using namespace wurlo::test;

namespace {

// Each focus the reader is sent to: the object and the words its
// accessible interface holds then.
struct Heard {
    // Used to tell whether two announcements came from the same object; the words are copied
    // because the object's text may be different later.
    QObject *object;
    QString words;
};

class SpeechTest : public WindowTest {
protected:
    // The listening check is replaced so that the game speaks although no reader runs. Showing and
    // activating the window makes it announce the start screen, and that is cleared, so each test
    // begins with an empty `said`.
    void SetUp() override
    {
        WindowTest::SetUp();
        Speech::setListening([] { return true; });
        Speech *speech = w->findChild<Speech *>();
        ASSERT_NE(speech, nullptr);
        QObject::connect(speech, &Speech::announced, speech, [this](QWidget *announcer) {
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(announcer);
            // Checked at the moment of the signal: a reader speaks what has the focus, so words on
            // an unfocused object would go unheard.
            EXPECT_TRUE(a->state().focused);
            said.push_back({announcer, a->text(QAccessible::Name)});
        });
        w->show();
        QApplication::setActiveWindow(w);
        QCoreApplication::processEvents();  // the start screen, said on the window's return
        said.clear();
    }
    // The listening check is set for the whole class, not for one window, so the test's own must
    // not stay behind for the next test.
    void TearDown() override
    {
        Speech::setListening(nullptr);
        WindowTest::TearDown();
    }
    // Empty when nothing was said, so failure messages can use it without asking first.
    QString last() const { return said.empty() ? QString() : said.back().words; }

    std::vector<Heard> said;
};

}  // namespace

TEST_F(SpeechTest, EachChangeOfTheDisplayIsSaidOnceByAnotherObject)
{
    w->Timer1.setInterval(0);  // running, but the test owns the ticks
    // One continuous play, not separate cases: each step starts from the state the one before it
    // left, so a step moved or removed changes what the later ones should say.
    const struct {
        std::function<void()> act;
        const char *words;  // empty: nothing said
    } steps[] = {
        {[&] { QTest::keyClick(w, Qt::Key_F1); }, "Anleitung. Spielstart: Enter / grüner Hörer. Steuerung: Zahlenblock. "
                                                  "Menü: linker Softkey / Wippe. Pause: rechter Softkey /Escape. Ende: "
                                                  "roter Hörer. Linker Softkey: Menü"},
        {[&] { QTest::keyClick(w, Qt::Key_F10); }, "Menü: Ebene, 1 von 6. Linker Softkey: Wählen"},
        {[&] { QTest::keyClick(w, Qt::Key_Down); }, "Menü: Spiel starten, 2 von 6. Linker Softkey: Wählen"},
        {[&] { QTest::keyClick(w, Qt::Key_Up); }, "Menü: Ebene, 1 von 6. Linker Softkey: Wählen"},
        {[&] { QTest::keyClick(w, Qt::Key_Up); }, "Menü: Ende, 6 von 6. Linker Softkey: Wählen"},
        {[&] { QTest::keyClick(w, Qt::Key_Return); }, "Spiel läuft: 0 Punkte"},
        {[&] { w->Timer1Timer(); }, ""},  // a mere move
        {[&] {
             // Puts a morsel on the field right of the head, so the next tick eats it and the
             // score goes from 0 to 15.
             w->g.board.at(w->g.headx + 1, w->g.heady) = kFood;
             w->Timer1Timer();
         },
         "Spiel läuft: 15 Punkte"},
        {[&] { QTest::keyClick(w, Qt::Key_P); }, "15 Punkte, Rekord 0 Punkte"},
        {[&] { QTest::keyClick(w, Qt::Key_Escape); }, "Pause: 15 Punkte"},
        {[&] { QTest::keyClick(w, Qt::Key_M); }, "Ton aus. Pause: 15 Punkte"},
        {[&] { QTest::keyClick(w, Qt::Key_M); }, "Ton an. Pause: 15 Punkte"},
        {[&] { QTest::qWait(kNoticeTime + 200); }, ""},  // the notice gone: nothing new to say
        {[&] { QTest::keyClick(w, Qt::Key_Escape); }, "Spiel läuft: 15 Punkte"},
    };
    w->g.toleranz = 0;  // 15 points a morsel at the fastest level
    for (const auto &s : steps) {
        // The count is taken before the step, so a change said twice fails just like one not said
        // at all.
        const size_t before = said.size();
        s.act();
        // A step without words must leave the count as it was; there is then no new entry to
        // compare.
        if (!*s.words) {
            EXPECT_EQ(said.size(), before) << "said " << last().toStdString();
            continue;
        }
        // Has to stop the test on failure, because the lines below read the newest entry and the
        // one before it.
        ASSERT_EQ(said.size(), before + 1) << s.words;
        EXPECT_EQ(last(), QString::fromUtf8(s.words));
        // A reader speaks a focus that moves, not one that stays.
        if (before > 0) {
            EXPECT_NE(said.back().object, said[before - 1].object) << s.words;
        }
    }
}

// The F10 key still opens the menu while the other window is active, only in silence. On return
// the window says the screen as it is now, so the reader's user learns of the menu although its
// opening was never announced.
TEST_F(SpeechTest, NothingIsSaidWhileTheWindowHasNotTheFocusAndTheScreenIsSaidOnItsReturn)
{
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QTest::keyClick(w, Qt::Key_F10);
    EXPECT_TRUE(said.empty()) << last().toStdString();
    QApplication::setActiveWindow(w);
    QCoreApplication::processEvents();  // said after the window's own news
    // Exactly one: the change missed in between is not said in addition to the current screen.
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(last(), QString::fromUtf8("Menü: Ebene, 1 von 6. Linker Softkey: Wählen"));
}

// Opening the menu and moving in it would each be announced to a listener. Here neither may send
// anything, nor even create the child object that would carry the words.
TEST_F(SpeechTest, NothingIsMadeOrSentWhileNoReaderListens)
{
    Speech::setListening([] { return false; });
    const int children = int(w->children().size());
    QTest::keyClick(w, Qt::Key_F10);
    QTest::keyClick(w, Qt::Key_Down);
    EXPECT_TRUE(said.empty());
    EXPECT_EQ(int(w->children().size()), children) << "no announcer made";
}

TEST_F(SpeechTest, TheDialogsThatTellAScoreAreNamedAndDescribedByWhatTheyShow)
{
    // Both ends go through the same dialog, so the second also shows that "Neuer Rekord!" does not
    // stay on from the first.
    const struct {
        TickOutcome hit;
        int32_t punkte;
        bool record;
        const char *description;
    } ends[] = {
        {TickOutcome::HitWall, 35, true, "35 Punkte. Neuer Rekord!"},
        {TickOutcome::HitBody, 0, false, "0 Punkte."},
    };
    for (const auto &e : ends) {
        CrashWnd->showHit(e.hit);
        CrashWnd->showScore(e.punkte, e.record);
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(CrashWnd);
        EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Hoppla! Spielende!"));
        EXPECT_EQ(a->text(QAccessible::Description), QString::fromUtf8(e.description));
    }
    bool seen = false;
    // Has to be arranged before `showBest`, which opens the dialog; the checks inside run while it
    // is open.
    closeNextModal(
        [](QWidget *m) {
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(m);
            EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Aktueller Rekord"));
            EXPECT_EQ(a->text(QAccessible::Description), QStringLiteral("4711 Punkte"));
        },
        &seen);
    RekWnd->showBest(w->pos(), 4711);
    // Without this, the checks in the callback could be skipped unnoticed if no dialog ever
    // opened.
    EXPECT_TRUE(seen);
    // The name a reader hears is kept apart from the window's title, so giving the dialog a better
    // name must not alter the caption.
    EXPECT_EQ(RekWnd->windowTitle(), QStringLiteral("RekWnd")) << "its caption stays";
    for (QLabel *logo : {CrashWnd->Image1, RekWnd->Image1, InfoWnd->Image1})
        EXPECT_EQ(QAccessible::queryAccessibleInterface(logo)->text(QAccessible::Name), QStringLiteral("Bild von Wurlo"));
}

TEST_F(SpeechTest, TheMainWindowIsAFrameAndEachKeyTellsItsKeyboardKey)
{
    QAccessibleInterface *frame = QAccessible::queryAccessibleInterface(w);
    EXPECT_EQ(frame->role(), QAccessible::Window);
    EXPECT_EQ(frame->text(QAccessible::Name), QStringLiteral("Wurlo"));
    // The key names are the German ones that a player finds on the keyboard, such as "Strg" and
    // "Bild auf".
    const struct {
        HotSpot *spot;
        const char *key;  // empty: no key stands for it
    } keys[] = {
        {w->exit, "Strg+Q"}, {w->go, "Enter"},    {w->pop, "F10"}, {w->move, ""},
        {w->up, "Bild auf"}, {w->dn, "Bild ab"}, {w->sk2, "Escape"}, {w->help, "F1"},
    };
    for (const auto &k : keys) {
        QAccessibleActionInterface *action = QAccessible::queryAccessibleInterface(k.spot)->actionInterface();
        // Not every accessible object offers actions, and the next lines would use a null pointer.
        ASSERT_NE(action, nullptr);
        // A spot without a key must give an empty list; a list holding one empty string would be a
        // key without a name.
        const QStringList expected = *k.key ? QStringList{QString::fromUtf8(k.key)} : QStringList{};
        EXPECT_EQ(action->keyBindingsForAction(QAccessibleActionInterface::pressAction()), expected)
            << k.spot->toolTip().toStdString();
    }
}
