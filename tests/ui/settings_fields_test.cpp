// wurlo.ini's fields: the sixth line for the sound, and the window making and
// putting in force every field.

#include "fixture.h"

#include "ui/settings.h"

#include <QFile>

using namespace wurlo;
using namespace wurlo::test;

// A missing sixth line and one holding 0 both mean sound on, so the writer can leave the line out.
// Without the five-line form, a settings file would change its bytes although the player had
// switched nothing.
TEST(SettingsFields, SixthLineOnlyWhileTheSoundIsOff)
{
    // The five numbers are, in order, the game's `toleranz`, the timer interval, the record and
    // the window's x and y position.
    Settings s{3, 250, 950, 10, -20};
    EXPECT_EQ(formatSettings(s), QByteArray("3\r\n250\r\n950\r\n10\r\n-20\r\n")) << "the five-line file, byte for byte";
    s.soundOff = true;
    EXPECT_EQ(formatSettings(s), QByteArray("3\r\n250\r\n950\r\n10\r\n-20\r\n1\r\n"));

    const QByteArray five = "3\r\n250\r\n950\r\n10\r\n-20\r\n";
    // `inForce` is the value of `soundOff` before the text is parsed. A text of five lines turns
    // true into false, whereas a sixth line that is neither 0 nor 1 leaves the old value, which is
    // why 6 is tried from both sides.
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
        // Comparing the whole struct also catches a sixth line that leaks into one of the five
        // numbers or into another setting.
        EXPECT_EQ(read, (Settings{3, 250, 950, 10, -20, c.expected})) << c.name;
    }
}

// The sixth line is found by its place and the later ones by their names. A named line directly
// after the fifth would be taken for the sixth, so the writer puts a 0 there even while the sound
// is on.
TEST(SettingsFields, NamedLinesAfterTheSixth)
{
    const QByteArray five = "3\r\n250\r\n950\r\n10\r\n-20\r\n";
    // Written: the sixth keeps its place whenever a named line follows.
    Settings s{3, 250, 950, 10, -20};
    s.language = Language::English;
    EXPECT_EQ(formatSettings(s), five + "0\r\nlanguage=en\r\n");
    s.soundOff = true;
    s.later = {"tint=2"};
    EXPECT_EQ(formatSettings(s), five + "1\r\nlanguage=en\r\ntint=2\r\n");
    s = Settings{3, 250, 950, 10, -20};
    s.later = {"tint=2"};
    EXPECT_EQ(formatSettings(s), five + "0\r\ntint=2\r\n") << "a later game's setting alone";

    // Of the later game's lines, `tint=2` and `mirror=` are kept, since an empty value is still a
    // setting. `=3` has no name and `words` has no equals sign, so both are dropped. The overlong
    // line is `note=` plus `kLaterSettingLength` characters, and it is dropped whole, not
    // shortened.
    const struct {
        const char *name;
        QByteArray text;
        Language language;
        QByteArrayList later;
        bool soundOff = false;
    } cases[] = {
        {"none", five, Language::German, {}},
        {"English", five + "0\r\nlanguage=en\r\n", Language::English, {}},
        {"German written out", five + "0\r\nlanguage=de\r\n", Language::German, {}},
        {"sound off and English", five + "1\r\nlanguage=en", Language::English, {}, true},
        {"Linux line ends, blank lines, a comment after", five + "0\n\n  language=en  ignored\n", Language::English, {}},
        // In the sixth's place it is no sixth and no named line.
        {"as the sixth", five + "language=en\r\n", Language::German, {}},
        {"the last one counts", five + "0\r\nlanguage=en\r\nlanguage=de\r\n", Language::German, {}},
        {"a value it does not take", five + "0\r\nlanguage=fr\r\n", Language::German, {}},
        {"a later game's settings kept", five + "0\r\ntint=2\r\nlanguage=en\r\n=3\r\nwords\r\nmirror=\r\n",
         Language::English, {"tint=2", "mirror="}},
        {"a later game's setting too long to keep",
         five + "0\r\nnote=" + QByteArray(kLaterSettingLength, 'x') + "\r\n", Language::German, {}},
    };
    for (const auto &c : cases) {
        // Every field starts with a value that the texts do not give, so an expected result cannot
        // be a leftover: a file without a language line has to bring back German, and `old=1` has
        // to go.
        Settings read{1, 1, 1, 1, 1, false, Language::English, {"old=1"}};
        parseSettings(c.text, read);
        EXPECT_EQ(read.language, c.language) << c.name;
        EXPECT_EQ(read.later, c.later) << c.name;
        EXPECT_EQ(read.soundOff, c.soundOff) << c.name;
        EXPECT_EQ(read.top, -20) << c.name;
    }
    // No more of a later game's settings than the game keeps.
    QByteArray many = five + "0\r\n";
    // The surplus is cut at the end of the file: five settings too many are offered, and the first
    // one, `s0=1`, is still in front.
    for (int i = 0; i < kLaterSettings + 5; ++i)
        many += "s" + QByteArray::number(i) + "=1\r\n";
    Settings read;
    parseSettings(many, read);
    EXPECT_EQ(read.later.size(), kLaterSettings);
    EXPECT_EQ(read.later.front(), "s0=1");
}

// Like the language, a zoom above 1 brings the 0 in the sixth place with it. A zoom of 1 writes
// nothing, so a file with default settings keeps its five lines.
TEST(SettingsFields, TheZoomIsALineOnlyAboveOne)
{
    const QByteArray five = "3\r\n250\r\n950\r\n10\r\n-20\r\n";
    Settings s{3, 250, 950, 10, -20};
    for (const int zoom : {1, 2, 4}) {
        s.zoom = zoom;
        EXPECT_EQ(formatSettings(s), zoom == 1 ? five : five + "0\r\nzoom=" + QByteArray::number(zoom) + "\r\n");
    }
    // `s.zoom` is still 4 from the loop's last round. The named lines come in a fixed order, with
    // a later game's settings behind the game's own.
    s.contrast = Contrast::High;
    s.later = {"tint=2"};
    EXPECT_EQ(formatSettings(s), five + "0\r\ncontrast=high\r\nzoom=4\r\ntint=2\r\n");

    // A value outside the range, such as 0 or 5, gives 1 and is not clamped to the nearest zoom.
    // `02` also gives 1, so the text has to match exactly, not merely convert to a number.
    const struct {
        const char *name;
        QByteArray text;
        int zoom;
    } cases[] = {
        {"none: 1", five, 1},
        {"zoom=3", five + "0\r\nzoom=3\r\n", 3},
        {"zoom=1 written out", five + "0\r\nzoom=1\r\n", 1},
        {"beyond what the game makes", five + "0\r\nzoom=5\r\n", 1},
        {"zoom=0", five + "0\r\nzoom=0\r\n", 1},
        {"no number", five + "0\r\nzoom=big\r\n", 1},
        {"with a leading zero", five + "0\r\nzoom=02\r\n", 1},
        {"the last one counts", five + "1\r\nzoom=4\r\nlanguage=en\r\nzoom=2\r\n", 2},
        {"in the sixth's place", five + "zoom=2\r\n", 1},
    };
    for (const auto &c : cases) {
        Settings read{1, 1, 1, 1, 1};
        read.zoom = 4;  // a whole file says the zoom it leaves out is 1
        parseSettings(c.text, read);
        EXPECT_EQ(read.zoom, c.zoom) << c.name;
        EXPECT_TRUE(read.later.isEmpty()) << c.name << ": the game's own setting, no later game's";
    }
}

// Saving merges with the file already there. `tint=2` survives although `s.later` is empty, and
// the record becomes the better of the two: 7 in the file beats 5 in `s`. The other values come
// from `s`.
TEST(SettingsFields, SavingKeepsALaterGamesSettingsInTheFile)
{
    QFile::remove("wurlo.ini");
    {
        // The inner block closes the file, and so flushes it, before `saveSettings` opens the same
        // name.
        QFile f("wurlo.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1\r\n125\r\n7\r\n0\r\n0\r\n0\r\ntint=2\r\n");
    }
    Settings s{2, 250, 5, 10, 20};
    s.language = Language::English;
    ASSERT_TRUE(saveSettings(QStringLiteral("wurlo.ini"), s));
    QFile f("wurlo.ini");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("2\r\n250\r\n7\r\n10\r\n20\r\n0\r\nlanguage=en\r\ntint=2\r\n"));
    f.close();
    QFile::remove("wurlo.ini");
}

TEST_F(WindowTest, MakesAndAppliesEveryField)
{
    // Each field differs from the window's own and from every other, so a
    // field that is lost or swapped on the way shows.
    const Settings wanted{4, 77, 1234, 301, 205, true};
    w->applySettings(wanted);
    // The round trip alone would pass if two fields were swapped both in applying and in making.
    // The checks after it look at the places where the window really uses the values.
    EXPECT_EQ(w->settings(), wanted);
    EXPECT_EQ(w->g.toleranz, 4);
    EXPECT_EQ(w->Timer1.Interval(), 77u);
    EXPECT_EQ(w->g.rekord, 1234);
    EXPECT_EQ(w->pos(), QPoint(301, 205));
    EXPECT_TRUE(w->soundOff);
}

TEST_F(WindowTest, ClosingWritesTheSixthLineOnlyWhileTheSoundIsOff)
{
    // The file is removed at the end of each round, so the second round cannot pick up the sixth
    // line or the record from the first.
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
