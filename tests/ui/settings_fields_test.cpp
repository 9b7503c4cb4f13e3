// wurlo.ini's fields: the sixth line for the sound, and the window making and
// putting in force every field.

#include "fixture.h"

#include "ui/settings.h"

#include <QFile>

using namespace wurlo;
using namespace wurlo::test;

TEST(SettingsFields, SixthLineOnlyWhileTheSoundIsOff)
{
    Settings s{3, 250, 950, 10, -20};
    EXPECT_EQ(formatSettings(s), QByteArray("3\r\n250\r\n950\r\n10\r\n-20\r\n")) << "the five-line file, byte for byte";
    s.soundOff = true;
    EXPECT_EQ(formatSettings(s), QByteArray("3\r\n250\r\n950\r\n10\r\n-20\r\n1\r\n"));

    const QByteArray five = "3\r\n250\r\n950\r\n10\r\n-20\r\n";
    const struct {
        const char *name;
        QByteArray text;
        bool inForce;
        bool expected;
    } cases[] = {
        {"five lines", five, true, false},
        {"sixth line 1", five + "1\r\n", false, true},
        {"sixth line 0", five + "0\r\n", true, false},
        {"sixth line 1 without a line end", five + "1", false, true},
        {"sixth line after a blank line", five + "\r\n1\r\n", false, true},
        // Lines a player or another program left beyond the fifth switch nothing.
        {"sixth line of another number", five + "6\r\n7\r\n", true, true},
        {"sixth line of another number", five + "6\r\n7\r\n", false, false},
        {"sixth line no number", five + "aus\r\n", true, true},
    };
    for (const auto &c : cases) {
        Settings read;
        read.soundOff = c.inForce;
        parseSettings(c.text, read);
        EXPECT_EQ(read.soundOff, c.expected) << c.name;
        EXPECT_EQ(read, (Settings{3, 250, 950, 10, -20, c.expected})) << c.name;
    }
}

TEST_F(WindowTest, MakesAndAppliesEveryField)
{
    // Each field differs from the window's own and from every other, so a
    // field that is lost or swapped on the way shows.
    const Settings wanted{4, 77, 1234, 301, 205, true};
    w->applySettings(wanted);
    EXPECT_EQ(w->settings(), wanted);
    EXPECT_EQ(w->g.toleranz, 4);
    EXPECT_EQ(w->Timer1.Interval(), 77u);
    EXPECT_EQ(w->g.rekord, 1234);
    EXPECT_EQ(w->pos(), QPoint(301, 205));
    EXPECT_TRUE(w->soundOff);
}

TEST_F(WindowTest, ClosingWritesTheSixthLineOnlyWhileTheSoundIsOff)
{
    for (const bool off : {true, false}) {
        w->applySettings({2, 100, 50, 10, 20, off});
        w->FormClose();
        QFile f(QString::fromLatin1(kSettingsFile));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), off ? QByteArray("2\r\n100\r\n50\r\n10\r\n20\r\n1\r\n")
                                   : QByteArray("2\r\n100\r\n50\r\n10\r\n20\r\n"));
        f.close();
        f.remove();
    }
}
