// What a blind player hears: the real game under Orca, Debian's screen
// reader, on a private D-Bus session, judged by the words Orca says (read
// from its debug log), not by what the accessibility tree holds.

#include "xsession.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <gtest/gtest.h>
#include <signal.h>

using e2e::XSession;

namespace {

// What Orca has said so far, one utterance after another.
class OrcaSpeech {
public:
    explicit OrcaSpeech(QString log) : log_(std::move(log)) {}

    // Waits until Orca says what matches `words` (a regular expression,
    // which may run on over utterances that follow each other, as a
    // dialog's are said) after what was already heard; true once it does.
    bool says(const QString &words) { return says(words, wait_); }
    bool says(const QString &words, int waitMs)
    {
        const QRegularExpression wanted(words);
        const bool heard = XSession::waitFor(
            [&] {
                read();
                QString text;
                QList<qsizetype> ends;  // where each utterance ends in `text`
                for (qsizetype i = next_; i < said_.size(); ++i) {
                    text += said_[i] + QLatin1Char(' ');
                    ends.append(text.size());
                }
                const QRegularExpressionMatch m = wanted.match(text);
                if (!m.hasMatch())
                    return false;
                qsizetype i = 0;
                while (ends[i] < m.capturedEnd())
                    ++i;
                next_ += i + 1;
                return true;
            },
            waitMs, 50);
        // Once Orca has missed one, a broken build need not wait as long for
        // each of the rest.
        if (!heard)
            wait_ = 3000;
        return heard;
    }

    // Everything said since the last utterance that was waited for.
    std::string since() const
    {
        std::string text;
        for (qsizetype i = next_; i < said_.size(); ++i)
            text += "  \"" + said_[i].toStdString() + "\"\n";
        return text;
    }
    std::string all() const
    {
        std::string text;
        for (const QString &s : said_)
            text += "  \"" + s.toStdString() + "\"\n";
        return text;
    }

private:
    void read()
    {
        QFile f(log_);
        if (!f.open(QIODevice::ReadOnly))
            return;
        said_.clear();
        // "12:00:00.000000 - SPEECH OUTPUT: 'what it says'{voice}" or
        // "... 'F10 ' {voice}" for a key's name.
        static const QRegularExpression line(QStringLiteral("SPEECH OUTPUT: '(.*)' ?(voice=\\S+)?\\{"));
        for (const QByteArray &l : f.readAll().split('\n'))
            if (const auto m = line.match(QString::fromUtf8(l)); m.hasMatch())
                said_.append(m.captured(1).trimmed());
    }

    QString log_;
    QStringList said_;
    qsizetype next_ = 0;
    int wait_ = 20000;  // Orca's Python on a loaded machine is slow
};

class ScreenReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *needed : {"/usr/bin/orca", "/usr/bin/dbus-run-session", "/usr/libexec/at-spi-bus-launcher",
                                   "/usr/bin/speech-dispatcher", "/usr/lib/speech-dispatcher-modules/sd_dummy"})
            if (!QFileInfo::exists(QString::fromLatin1(needed)))
                GTEST_SKIP() << needed << " is missing (orca, speech-dispatcher, at-spi2-core, dbus): "
                             << "no screen reader to listen to";
        ASSERT_TRUE(x.startServer(1024, 768)) << "Xvfb did not start";
    }
    void TearDown() override
    {
        // A test that gave up leaves nothing running: the game, Orca and the
        // accessibility bus, each by the id the session wrote down.
        QFile pids(x.dir() + QStringLiteral("/pids"));
        if (x.gameRunning() && pids.open(QIODevice::ReadOnly))
            for (const QByteArray &pid : pids.readAll().simplified().split(' '))
                if (const int id = pid.toInt())
                    ::kill(id, SIGKILL);
        if (HasFailure())
            std::cerr << "Orca said:\n" << speech.all() << "session output:\n" << x.gameOutput().toStdString();
    }

    // The game with `options`, in a D-Bus session of its own beside Orca.
    bool startWithOrca(const char *options = "")
    {
        return x.startCommand(QStringLiteral("dbus-run-session -- /bin/sh '" WURLO_ORCA_SESSION "' '%1' '" WURLO_BINARY
                                             "' %2")
                                  .arg(x.dir(), QString::fromLatin1(options)),
                              x.dir(), [](QProcessEnvironment &) {});
    }

    XSession x;
    OrcaSpeech speech{x.dir() + QStringLiteral("/orca.log")};
};

}  // namespace

// One Orca session through the whole game: every screen, every menu item,
// the state and the score, both dialogs that tell a score, the keys.
TEST_F(ScreenReader, OrcaSpeaksEveryScreenMenuItemStateAndScore)
{
    {
        QFile ini(x.dir() + QStringLiteral("/wurlo.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // Slowest level, no hesitation; any score beats the best one.
        ini.write("0\r\n625\r\n-1\r\n327\r\n167\r\n");
    }
    ASSERT_TRUE(startWithOrca());
    const unsigned long splash = x.findWindow(QStringLiteral("Telvikon - Wurlo"), 90000);  // after Orca
    ASSERT_NE(splash, 0u) << x.gameOutput().toStdString();
    x.focus(splash);
    EXPECT_TRUE(speech.says(QStringLiteral("Telvikon - Wurlo dialog"))) << speech.since();
    x.key(QStringLiteral("Return"));
    const unsigned long win = x.findWindow(QStringLiteral("Wurlo"));
    ASSERT_NE(win, 0u);
    x.focus(win);

    const struct {
        const char *key;  // empty: nothing pressed, the words follow the last
        const char *words;
        const char *what;
    } steps[] = {
        {"", "Wurlo frame", "the main window, a frame"},
        {"", "Telvikon Wurlo.*Für Anleitung auf das obige \"\\?\" klicken!", "the start screen"},
        {"F1", "Anleitung.*Spielstart: Enter / grüner Hörer.*Steuerung: Zahlenblock.*Menü: linker Softkey / Wippe"
               ".*Pause: rechter Softkey /Escape.*Ende: roter Hörer", "the instructions, line by line"},
        {"F10", "Ebene, 1 von 6", "the menu's first item"},
        {"Down", "Spiel starten, 2 von 6", "the arrow down moves through the menu"},
        {"Next", "Rekord, 3 von 6", "Page Down"},
        {"Up", "Spiel starten, 2 von 6", "the arrow up"},
        {"Prior", "Ebene, 1 von 6", "Page Up"},
        {"Prior", "Ende, 6 von 6", "round the ring"},
        {"Up", "Info, 5 von 6", "the arrow up again"},
        {"Return", "Spiel läuft", "the start of a game"},
        {"Escape", "Pause", "the pause"},
        {"p", "0 Punkte, Rekord -1 Punkte", "the score and the best score on demand"},
        {"m", "Ton aus", "the sound switched off"},
        {"m", "Ton an", "the sound switched on"},
        {"Escape", "Spiel läuft", "the game resumed"},
    };
    for (const auto &s : steps) {
        if (*s.key)
            x.key(QString::fromLatin1(s.key));
        EXPECT_TRUE(speech.says(QString::fromUtf8(s.words))) << s.what << " (" << s.key << "); heard since:\n"
                                                             << speech.since();
    }
    const unsigned long crash = x.findWindow(QStringLiteral("Hoppla!"), 30000);
    ASSERT_NE(crash, 0u);
    EXPECT_TRUE(speech.says(
        QString::fromUtf8("Hoppla! Spielende! dialog Wurlo ist an die Wand gestoßen\\. \\d+ Punkte\\. Neuer Rekord!"), 20000))
        << "the game-over dialog whole: title, message, score, new record\n"
        << speech.since();
    x.focus(crash);
    x.key(QStringLiteral("Return"));
    ASSERT_TRUE(XSession::waitFor([&] { return x.findWindow(QStringLiteral("Hoppla!"), 0) == 0; }, 10000));
    x.focus(win);
    EXPECT_TRUE(speech.says(QStringLiteral("Spiel vorbei: \\d+ Punkte"))) << "the end on the display\n"
                                                                          << speech.since();

    for (const char *key : {"F10", "Down", "Down"})
        x.key(QString::fromLatin1(key));
    EXPECT_TRUE(speech.says(QStringLiteral("Rekord, 3 von 6"))) << speech.since();
    x.key(QStringLiteral("F10"));
    EXPECT_TRUE(speech.says(QStringLiteral("Aktueller Rekord dialog \\d+ Punkte"))) << "the best-score dialog\n"
                                                                                      << speech.since();
    const unsigned long best = x.findWindow(QStringLiteral("RekWnd"), 10000);
    ASSERT_NE(best, 0u);
    x.focus(best);
    x.key(QStringLiteral("Return"));
    ASSERT_TRUE(XSession::waitFor([&] { return x.findWindow(QStringLiteral("RekWnd"), 0) == 0; }, 10000));
    x.focus(win);
    x.key(QStringLiteral("ctrl+q"));
    EXPECT_EQ(x.waitForExit(30000), 0) << x.gameOutput().toStdString();
}

// Chosen English, the reader is told English: the start screen, a menu item
// with its place, the start of a game and the pause.
TEST_F(ScreenReader, OrcaSpeaksEnglishWhenEnglishIsChosen)
{
    ASSERT_TRUE(startWithOrca("--lang en"));
    const unsigned long splash = x.findWindow(QStringLiteral("Telvikon - Wurlo"), 90000);  // after Orca
    ASSERT_NE(splash, 0u) << x.gameOutput().toStdString();
    x.focus(splash);
    x.key(QStringLiteral("Return"));
    const unsigned long win = x.findWindow(QStringLiteral("Wurlo"));
    ASSERT_NE(win, 0u);
    x.focus(win);
    const struct {
        const char *key;
        const char *words;
    } steps[] = {
        {"", "For instructions click"},
        {"F10", "Level, 1 of 6"},
        {"Down", "Start game, 2 of 6"},
        {"Return", "Game running"},
        {"Escape", "Pause"},
    };
    for (const auto &s : steps) {
        if (*s.key)
            x.key(QString::fromLatin1(s.key));
        EXPECT_TRUE(speech.says(QString::fromUtf8(s.words))) << s.words << " (" << s.key << "); heard since:\n"
                                                             << speech.since();
    }
    x.key(QStringLiteral("ctrl+q"));
    EXPECT_EQ(x.waitForExit(30000), 0) << x.gameOutput().toStdString();
}
