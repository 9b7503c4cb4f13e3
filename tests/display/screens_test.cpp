// The three full-display screens, checked pixel by pixel: each text is
// compared with the same text drawn alone, the highlight box and the scroll
// bar against their coordinates, and everything else must stay blank.
#include "display/faceplate.h"
#include "display/lcd.h"
#include "display/screens.h"
#include "ui/language.h"
#include "pixels.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace wurlo {
namespace {

using test::pictureOf;

const QRect kDisplay(0, 0, kLcdWidth, kLcdHeight);

struct Text {
    QString text;
    int x, y;
    int size;  // points
    bool bold;
    bool inverted = false;  // background-coloured on a foreground box
};

CanvasFont fontOf(const Text &t)
{
    CanvasFont f;
    f.Name = QStringLiteral("MS Sans Serif");
    f.Size = t.size;
    f.Bold = t.bold;
    f.Color = QColor::fromRgb(t.inverted ? kLcdBackground : kLcdForeground);
    return f;
}

QRect boxOf(const Text &t)
{
    const QFontMetrics fm(fontOf(t).toQFont());
    return {t.x, t.y, fm.horizontalAdvance(t.text), fm.height()};
}

// Marks the pixels a text leaves alone on its sheet.
constexpr QRgb kUntouched = 0xFFFF00FF;

// The text drawn alone on an untouched sheet twice the display's size, so
// that anything that would run off the display shows. Its pixels are the box
// and any glyph pixel that reaches past the box.
QImage alone(const Text &t)
{
    QImage sheet(2 * kLcdWidth, 2 * kLcdHeight, QImage::Format_RGB32);
    sheet.fill(kUntouched);
    Canvas c(&sheet);
    c.BrushColor = QColor::fromRgb(t.inverted ? kLcdForeground : kLcdBackground);
    c.Font = fontOf(t);
    c.TextOut(t.x, t.y, t.text);
    return sheet;
}

QRect drawnOn(const QImage &sheet, QRgb colour)
{
    QRect r;
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            if (sheet.pixel(x, y) == colour)
                r |= QRect(x, y, 1, 1);
    return r;
}

std::string show(const QRect &r)
{
    return "x " + std::to_string(r.left()) + ".." + std::to_string(r.right()) + ", y " + std::to_string(r.top())
        + ".." + std::to_string(r.bottom());
}

// Each text appears where it belongs, whole, untouched by anything drawn
// later, and inside the display.
void expectTexts(const QImage &screen, const std::vector<Text> &texts)
{
    for (const Text &t : texts) {
        SCOPED_TRACE(t.text.toStdString());
        const QImage sheet = alone(t);
        const QRect ink = drawnOn(sheet, t.inverted ? kLcdBackground : kLcdForeground);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_TRUE(kDisplay.contains(ink)) << "runs off the display: ink " << show(ink);
        // The screen as far as this text goes: its pixels, the rest left out.
        QImage seen = screen.copy(kDisplay);
        for (int y = 0; y < kLcdHeight; ++y)
            for (int x = 0; x < kLcdWidth; ++x)
                if (sheet.pixel(x, y) == kUntouched)
                    seen.setPixel(x, y, kUntouched);
        const QRect area = (boxOf(t) | ink) & kDisplay;
        EXPECT_EQ(pictureOf(seen, area, kLcdForeground, kLcdBackground),
                  pictureOf(sheet, area, kLcdForeground, kLcdBackground));
    }
}

// Outside what a screen draws, the display is blank.
void expectBlankOutside(const QImage &screen, const std::vector<QRect> &drawn, const std::vector<Text> &texts)
{
    std::vector<QImage> sheets;
    for (const Text &t : texts)
        sheets.push_back(alone(t));
    int stray = 0;
    for (int y = 0; y < kLcdHeight; ++y)
        for (int x = 0; x < kLcdWidth; ++x) {
            bool inside = false;
            for (const QRect &r : drawn)
                inside = inside || r.contains(x, y);
            for (const QImage &sheet : sheets)
                inside = inside || sheet.pixel(x, y) != kUntouched;
            if (!inside && screen.pixel(x, y) != kLcdBackground && ++stray <= 5)
                ADD_FAILURE() << "stray pixel at " << x << "," << y;
        }
    EXPECT_EQ(stray, 0);
}

QImage blankLcd()
{
    QImage lcd = makeLcd();
    resetLcd(lcd);
    return lcd;
}

// ---------------------------------------------------------------- start

// The texts are German; screenText() gives them in the language in force,
// which is German unless a test says otherwise.
std::vector<Text> startTexts()
{
    return {
        {screenText("Menü"), 10, 90, 12, true},
        {QStringLiteral("Telvikon"), 47, 33, 14, true},
        {QStringLiteral("  Wurlo   "), 47, 53, 18, true},
        {screenText("Für Anleitung auf das"), 75, 0, 8, true},
        {screenText("obige \"?\" klicken!"), 90, 13, 8, true},
    };
}

TEST(StartScreen, ShowsTheTitleTheHintAndTheMenuCaption)
{
    QImage lcd = blankLcd();
    lcd.fill(kLcdForeground);  // whatever was there before
    Canvas c(&lcd);
    drawStartScreen(c);
    EXPECT_EQ(test::strayPixels(lcd, kLcdForeground, kLcdBackground), 0);
    expectTexts(lcd, startTexts());
    expectBlankOutside(lcd, {}, startTexts());
}

// ---------------------------------------------------------------- instructions

const std::vector<std::pair<const char *, int>> kLabels = {
    {"Spielstart", 10}, {"Steuerung", 25}, {"Menü", 40}, {"Pause", 55}, {"Ende", 70},
};

std::vector<Text> anleitungTexts(const QString &caption)
{
    std::vector<Text> texts = {{caption, 10, 90, 12, true}};
    // Each label bold at x 10, its ": " one pixel further right than the
    // face would set it.
    for (const auto &[label, y] : kLabels) {
        const Text word{screenText(label), 10, y, 8, true};
        texts.push_back(word);
        texts.push_back({QStringLiteral(": "), 10 + boxOf(word).width() + 1, y, 8, true});
    }
    const std::vector<Text> descriptions = {
        {screenText("Enter / grüner Hörer"), 80, 10, 8, false},
        {screenText("Zahlenblock"), 80, 25, 8, false},
        {screenText("linker Softkey / Wippe"), 80, 40, 8, false},
        {screenText("rechter Softkey /Escape"), 80, 55, 8, false},
        {screenText("roter Hörer"), 80, 70, 8, false},
    };
    texts.insert(texts.end(), descriptions.begin(), descriptions.end());
    return texts;
}

TEST(Anleitung, ListsTheKeysUnderBoldLabelsWithTheCaptionBottomLeft)
{
    for (const QString &caption : {screenText(kCaptionMenu), screenText(kCaptionBack)}) {
        SCOPED_TRACE(caption.toStdString());
        QImage lcd = blankLcd();
        lcd.fill(kLcdForeground);
        Canvas c(&lcd);
        drawAnleitung(c, caption);
        EXPECT_EQ(test::strayPixels(lcd, kLcdForeground, kLcdBackground), 0);
        expectTexts(lcd, anleitungTexts(caption));
        expectBlankOutside(lcd, {}, anleitungTexts(caption));
    }
}

TEST(Anleitung, EveryLabelsColonStandsApartFromItsLastLetter)
{
    // Found from the right in each label's rows, left of the descriptions:
    // the colon's columns, then at least one blank column, then the label's
    // last letter.
    QImage lcd = blankLcd();
    Canvas c(&lcd);
    drawAnleitung(c, screenText(kCaptionMenu));
    for (const auto &[label, labelY] : kLabels) {
        const int y = labelY;  // a lambda may not capture a structured binding before clang 16
        const int height = boxOf({screenText(label), 10, y, 8, true}).height();
        const auto inked = [&](int x) {
            for (int row = y; row < y + height; ++row)
                if (lcd.pixel(x, row) == kLcdForeground)
                    return true;
            return false;
        };
        int x = 79;
        while (x > 10 && !inked(x))
            --x;
        const int colonRight = x;
        while (x > 10 && inked(x))
            --x;
        EXPECT_LE(colonRight - x, 3) << label << ": the colon runs into the letter before it";
        const int colonLeft = x + 1;
        while (x > 10 && !inked(x))
            --x;
        const int gap = colonLeft - 1 - x;
        EXPECT_GE(gap, 1) << label;
        EXPECT_LE(gap, 3) << label << ": the colon stays with its label";
    }
}

TEST(Anleitung, TheTwoCaptionsDifferOnlyInTheCaption)
{
    QImage menu = blankLcd(), zurueck = blankLcd();
    Canvas a(&menu), b(&zurueck);
    drawAnleitung(a, screenText(kCaptionMenu));
    drawAnleitung(b, screenText(kCaptionBack));
    const QRect caption = boxOf({screenText(kCaptionBack), 10, 90, 12, true}) | boxOf({screenText(kCaptionMenu), 10, 90, 12, true});
    int differing = 0;
    for (int y = 0; y < kLcdHeight; ++y)
        for (int x = 0; x < kLcdWidth; ++x)
            if (menu.pixel(x, y) != zurueck.pixel(x, y)) {
                ++differing;
                ASSERT_TRUE(caption.contains(x, y)) << "differ at " << x << "," << y;
            }
    EXPECT_GT(differing, 0);
}

// ---------------------------------------------------------------- menu

enum class Expect { Fg, Bg, Either };

// The scroll bar of item s: a line at x 188 from y 21 to 88, with the thumb
// bulging out to x 191 between y 24 + 10s and 35 + 10s. Which of the middle
// columns the slanted ends take is the line drawing's own business.
Expect scrollBar(int x, int y, int s)
{
    const int top = 24 + 10 * s, bottom = 35 + 10 * s;
    if (y < 21 || y > 88)
        return Expect::Bg;
    const bool slant = (y >= top && y <= top + 2) || (y >= bottom - 2 && y <= bottom);
    if (slant && (x == 189 || x == 190))
        return Expect::Either;
    if (x == 188)
        return y <= top || y >= bottom ? Expect::Fg : Expect::Bg;
    if (x == 191)
        return y >= top + 2 && y <= bottom - 2 ? Expect::Fg : Expect::Bg;
    return Expect::Bg;
}

struct MenuCase {
    int top, row;
    int menusel;
    const char *header;
    std::array<const char *, 3> rows;
};

const std::vector<MenuCase> kMenuCases = {
    {0, 0, 0, "6-2-1", {" Ebene          ", " Spiel starten  ", " Rekord         "}},
    {5, 2, 1, "6-2-2", {" Ende           ", " Ebene          ", " Spiel starten  "}},
    {4, 1, 5, "6-2-6", {" Info           ", " Ende           ", " Ebene          "}},
    {3, 2, 5, "6-2-6", {" Anleitung      ", " Info           ", " Ende           "}},
    {2, 1, 3, "6-2-4", {" Rekord         ", " Anleitung      ", " Info           "}},
};

// A row as the language in force shows it: its word translated, padded
// again to 16 characters.
QString shownRow(const char *row)
{
    return (QLatin1Char(' ') + screenText(QByteArray(row).trimmed().constData())).leftJustified(16);
}

std::vector<Text> menuTextsShown(const MenuCase &m)
{
    std::vector<Text> texts = {
        {QString::fromLatin1(m.header), 160, 3, 11, true},
        {screenText("Wählen"), 10, 90, 11, true},
    };
    for (int i = 0; i < 3; ++i)
        texts.push_back({shownRow(m.rows[size_t(i)]), 13, 21 + 22 * i, 12, true, i == m.row});
    return texts;
}

TEST(Menu, ShowsThreeItemsOnTheRingWithTheChosenOneHighlighted)
{
    for (const MenuCase &m : kMenuCases) {
        SCOPED_TRACE(testing::Message() << "menu(" << m.top << ", " << m.row << ")");
        QImage lcd = blankLcd();
        lcd.fill(kLcdForeground);
        Canvas c(&lcd);
        EXPECT_EQ(drawMenu(c, m.top, m.row), m.menusel);
        EXPECT_EQ(test::strayPixels(lcd, kLcdForeground, kLcdBackground), 0);

        const std::vector<Text> texts = menuTextsShown(m);
        expectTexts(lcd, texts);

        // The highlight box: solid foreground over x 13..179 and its 21 rows,
        // apart from the text's own glyph pixels.
        const QRect box(13, 21 + 22 * m.row, 167, 21);
        const QImage rowText = alone(texts[size_t(2 + m.row)]);
        for (int y = box.top() - 1; y <= box.bottom() + 1; ++y)
            for (int x = box.left() - 1; x <= box.right() + 1; ++x) {
                if (rowText.pixel(x, y) == kLcdBackground)
                    continue;  // a glyph pixel
                EXPECT_EQ(lcd.pixel(x, y), box.contains(x, y) ? kLcdForeground : kLcdBackground)
                    << "highlight box at " << x << "," << y;
            }

        // The scroll bar.
        int slantInk = 0;
        for (int y = 21; y < kLcdHeight; ++y)
            for (int x = 188; x <= 191; ++x) {
                const Expect e = scrollBar(x, y, m.menusel);
                if (e == Expect::Either)
                    slantInk += x > 188 && x < 191 && lcd.pixel(x, y) == kLcdForeground;
                else
                    EXPECT_EQ(lcd.pixel(x, y), e == Expect::Fg ? kLcdForeground : kLcdBackground)
                        << "scroll bar at " << x << "," << y;
            }
        EXPECT_GE(slantInk, 2) << "the thumb's slanted ends are missing";

        expectBlankOutside(lcd, {box, QRect(188, 21, 4, 68)}, texts);
    }
}

TEST(Menu, RowTextsAndHeaderStayInsideTheirPlaces)
{
    // Every item, text box and glyphs, fits its highlight box: a glyph pixel
    // outside it would vanish on the background when the item is chosen. The
    // header stays above the top of the scroll bar.
    const QRect highlight(13, 21, 167, 21);
    for (int i = 0; i < 6; ++i) {
        const QString item = menuItem(i);
        EXPECT_EQ(item.size(), 16) << item.toStdString();
        const Text t{item, 13, 21, 12, true, true};
        EXPECT_TRUE(highlight.contains(boxOf(t))) << item.toStdString() << ": box " << show(boxOf(t));
        const QRect ink = drawnOn(alone(t), kLcdBackground);
        EXPECT_TRUE(highlight.contains(ink)) << item.toStdString() << ": glyphs " << show(ink);
    }
    for (int s = 1; s <= 6; ++s) {
        const Text t{QStringLiteral("6-2-%1").arg(s), 160, 3, 11, true};
        const QRect header = boxOf(t) | drawnOn(alone(t), kLcdForeground);
        EXPECT_LT(header.bottom(), 21);
        EXPECT_LT(header.right(), kLcdWidth);
    }
}

// ---------------------------------------------------------------- all screens

TEST(Screens, DependOnNothingAnEarlierDrawingLeftBehind)
{
    const std::vector<std::pair<const char *, std::function<void(Canvas &)>>> screens = {
        {"start", [](Canvas &c) { drawStartScreen(c); }},
        {"Anleitung", [](Canvas &c) { drawAnleitung(c, screenText(kCaptionBack)); }},
        {"menu", [](Canvas &c) { drawMenu(c, 4, 1); }},
    };
    for (const auto &[name, draw] : screens) {
        QImage fresh = blankLcd();
        Canvas freshCanvas(&fresh);
        draw(freshCanvas);
        // Leftovers of both kinds of style, so a forgotten setting shows
        // whichever value it happened to have.
        for (bool bold : {false, true}) {
            QImage used = blankLcd();
            Canvas c(&used);
            drawCell(c, 3, 3, 1);
            c.PenColor = Qt::red;
            c.BrushColor = Qt::blue;
            c.Font.Name = QStringLiteral("Times New Roman");
            c.Font.Size = 30;
            c.Font.Bold = bold;
            c.Font.Color = Qt::yellow;
            c.MoveTo(150, 100);
            draw(c);
            EXPECT_EQ(used, fresh) << name << (bold ? ", after bold text" : ", after regular text");
        }
    }
}

// ---------------------------------------------------------------- pause

TEST(Pause, ShowsPauseOverTheDisplayWindowOfTheFaceplateOnly)
{
    // On the faceplate, in its coordinates: the display window cleared to
    // the background and "Pause" in Arial 30 pt bold at (120, 140), in the
    // surface's first font colour (black); nothing outside the window.
    QImage face(faceplate::kSize, QImage::Format_RGB32);
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            face.setPixel(x, y, qRgb(x % 256, y % 256, 99));
    const QImage before = face.copy();
    Canvas c(&face);
    drawPause(c);

    QImage expected(faceplate::kSize, QImage::Format_RGB32);
    expected.fill(kUntouched);
    Canvas e(&expected);
    e.BrushColor = QColor::fromRgb(kLcdBackground);
    const QRect window = faceplate::kDisplay;
    e.FillRect(window.left(), window.top(), window.right() + 1, window.bottom() + 1);
    e.Font.Name = QStringLiteral("Arial");
    e.Font.Size = 30;
    e.Font.Bold = true;
    e.Font.Color = Qt::black;
    e.TextOut(120, 140, QStringLiteral("Pause"));
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            if (expected.pixel(x, y) == kUntouched)
                expected.setPixel(x, y, before.pixel(x, y));
    EXPECT_EQ(pictureOf(face, window, qRgb(0, 0, 0), kLcdBackground),
              pictureOf(expected, window, qRgb(0, 0, 0), kLcdBackground));
    EXPECT_TRUE(face == expected) << "something outside the display window changed";
    // The word is large and stands inside the window.
    const QRect ink = drawnOn(face, qRgb(0, 0, 0)) & window;
    EXPECT_TRUE(window.contains(drawnOn(face.copy(window), qRgb(0, 0, 0)).translated(window.topLeft())));
    EXPECT_GE(ink.height(), 25);
    EXPECT_GE(ink.width(), 80);
}

TEST(Notice, StandsCentredOverTheDisplayWindowOnly)
{
    // The window's words, in the language in force.
    for (const QString &word : {QCoreApplication::translate("wurlo::TWurloWnd", "Ton aus"),
                                QCoreApplication::translate("wurlo::TWurloWnd", "Ton an")}) {
        QImage face(faceplate::kSize, QImage::Format_RGB32);
        face.fill(kUntouched);
        Canvas c(&face);
        drawNotice(c, word);
        const QRect window = faceplate::kDisplay;
        int changedOutside = 0;
        for (int y = 0; y < face.height(); ++y)
            for (int x = 0; x < face.width(); ++x)
                changedOutside += !window.contains(x, y) && face.pixel(x, y) != kUntouched;
        EXPECT_EQ(changedOutside, 0) << word.toStdString() << ": only the display window is painted";
        const QImage shown = face.copy(window);
        EXPECT_EQ(drawnOn(shown, kUntouched), QRect()) << word.toStdString() << ": the whole window is covered";
        const QRect ink = drawnOn(shown, qRgb(0, 0, 0));
        EXPECT_GE(ink.height(), 20) << word.toStdString();
        EXPECT_LE(std::abs(ink.left() - (window.width() - 1 - ink.right())), 2) << word.toStdString() << ": centred";
        EXPECT_GT(ink.left(), 0) << word.toStdString() << ": whole, not cut off at the window's edges";
    }
}

// ---------------------------------------------------------------- words

TEST(Words, EachScreenSaysWhatItShowsSentenceBySentence)
{
    // The German sentences; the English ones are the window's tests'.
    if (language() != Language::German)
        GTEST_SKIP() << "German words";
    const QString anleitung = QString::fromUtf8(
        "Anleitung.|Spielstart: Enter / grüner Hörer.|Steuerung: Zahlenblock.|Menü: linker Softkey / Wippe.|"
        "Pause: rechter Softkey /Escape.|Ende: roter Hörer.|Linker Softkey: ");
    const struct {
        const char *screen;
        QStringList words;
        QString expected;  // the sentences, | between them
    } cases[] = {
        {"start", startScreenWords(),
         QString::fromUtf8("Startbild: Telvikon Wurlo.|Für Anleitung auf das obige \"?\" klicken!|Linker Softkey: Menü")},
        {"instructions from the ?", anleitungWords(QString::fromUtf8("Menü")), anleitung + QString::fromUtf8("Menü")},
        {"instructions from the menu", anleitungWords(QString::fromUtf8("Zurück")), anleitung + QString::fromUtf8("Zurück")},
        {"menu, first item", menuWords(0), QString::fromUtf8("Menü: Ebene, 1 von 6.|Linker Softkey: Wählen")},
        {"menu, second item", menuWords(1), QString::fromUtf8("Menü: Spiel starten, 2 von 6.|Linker Softkey: Wählen")},
        {"menu, last item", menuWords(5), QString::fromUtf8("Menü: Ende, 6 von 6.|Linker Softkey: Wählen")},
        {"game", gameWords(0), QString::fromUtf8("Spiel läuft: 0 Punkte")},
        {"pause", pauseWords(1234567), QStringLiteral("Pause: 1234567 Punkte")},
        {"game over", gameOverWords(14), QStringLiteral("Spiel vorbei: 14 Punkte")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.words.join(u'|').toStdString(), c.expected.toStdString()) << c.screen;
}

}  // namespace
}  // namespace wurlo
