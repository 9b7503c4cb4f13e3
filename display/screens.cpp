#include "display/screens.h"

#include "display/lcd.h"

#include <QCoreApplication>
#include <QFontMetrics>

namespace wurlo {

namespace {

const QString kFace = QStringLiteral("MS Sans Serif");

QColor background() { return QColor::fromRgb(kLcdBackground); }
QColor foreground() { return QColor::fromRgb(kLcdForeground); }

// Every screen starts from a blank display.
void clearDisplay(Canvas &c)
{
    c.PenColor = c.BrushColor = background();
    c.FillRect(0, 0, kLcdWidth, kLcdHeight);
}

// Bold foreground text on the background, as the softkey captions and the
// titles are drawn.
void setBoldText(Canvas &c, int size)
{
    c.PenColor = foreground();
    c.BrushColor = background();
    c.Font.Name = kFace;
    c.Font.Bold = true;
    c.Font.Color = foreground();
    c.Font.Size = size;
}

}  // namespace

QString screenText(const char *german)
{
    return QCoreApplication::translate("screens", german);
}

QString menuItem(int i)
{
    // at(): even a stray negative position never reads outside the list.
    return (QLatin1Char(' ') + screenText(menutext.at(size_t(i)))).leftJustified(16);
}

void drawStartScreen(Canvas &c)
{
    clearDisplay(c);
    setBoldText(c, 12);
    c.TextOut(10, 90, screenText(kCaptionMenu));
    c.Font.Size = 14;
    c.TextOut(47, 33, QStringLiteral("Telvikon"));
    c.Font.Size = 18;
    c.TextOut(47, 53, QStringLiteral("  Wurlo   "));
    c.Font.Size = 8;
    c.TextOut(75, 0, screenText(QT_TRANSLATE_NOOP("screens", "Für Anleitung auf das")));
    c.TextOut(90, 13, screenText(QT_TRANSLATE_NOOP("screens", "obige \"?\" klicken!")));
}

const std::array<AnleitungLine, 5> anleitungLines = {{
    {10, QT_TRANSLATE_NOOP("screens", "Spielstart"), QT_TRANSLATE_NOOP("screens", "Enter / grüner Hörer")},
    {25, QT_TRANSLATE_NOOP("screens", "Steuerung"), QT_TRANSLATE_NOOP("screens", "Zahlenblock")},
    {40, QT_TRANSLATE_NOOP("screens", "Menü"), QT_TRANSLATE_NOOP("screens", "linker Softkey / Wippe")},
    {55, QT_TRANSLATE_NOOP("screens", "Pause"), QT_TRANSLATE_NOOP("screens", "rechter Softkey /Escape")},
    {70, QT_TRANSLATE_NOOP("screens", "Ende"), QT_TRANSLATE_NOOP("screens", "roter Hörer")},
}};

void drawAnleitung(Canvas &c, const QString &caption)
{
    const auto &lines = anleitungLines;

    clearDisplay(c);
    setBoldText(c, 12);
    c.TextOut(10, 90, caption);
    c.Font.Size = 8;
    // Each label's ": " one pixel further right than the face sets it: at
    // 8 pt bold without antialiasing the colon would touch the "t" of
    // "Spielstart". The column between stays blank from the clearing.
    for (const AnleitungLine &l : lines) {
        c.TextOut(10, l.y, screenText(l.label));
        c.TextOut(c.PenPos().x() + 1, l.y, QStringLiteral(": "));
    }
    c.Font.Bold = false;
    for (const AnleitungLine &l : lines)
        c.TextOut(80, l.y, screenText(l.description));
}

int drawMenu(Canvas &c, int top, int row)
{
    const int s = (top % 6 + row % 6) % 6;

    c.Font.Color = foreground();
    c.BrushColor = background();
    c.PenColor = foreground();
    c.FillRect(0, 0, kLcdWidth, kLcdHeight);

    // Scroll bar with the thumb bulging out beside the selected item.
    c.MoveTo(188, 21);
    c.LineTo(188, 24 + 10 * s);
    c.LineTo(191, 26 + 10 * s);
    c.LineTo(191, 33 + 10 * s);
    c.LineTo(188, 35 + 10 * s);
    c.LineTo(188, 89);

    c.Font.Bold = true;
    c.Font.Name = kFace;
    c.Font.Size = 11;
    c.TextOut(160, 3, QStringLiteral("6-2-") + QString::number(s + 1));
    c.TextOut(10, 90, screenText(QT_TRANSLATE_NOOP("screens", "Wählen")));

    c.Font.Size = 12;
    for (int i = 0; i < 3; ++i) {
        const int y = 21 + 22 * i;
        if (i == row) {
            c.Font.Color = background();
            c.BrushColor = foreground();
            c.FillRect(13, y, 180, y + 21);
        } else {
            c.Font.Color = foreground();
            c.BrushColor = background();
        }
        c.TextOut(13, y, menuItem((top % 6 + i) % 6));
    }
    return s;
}

namespace {

// A word alone over the display window, in the pause picture's face; x
// left of the centre when negative.
void wordOverDisplay(Canvas &fp, const QString &word, int x)
{
    fp.PenColor = fp.BrushColor = QColor::fromRgb(kLcdBackground);
    const QRect &d = faceplate::kDisplay;
    fp.FillRect(d.x(), d.y(), d.x() + d.width(), d.y() + d.height());
    fp.PenColor = QColor::fromRgb(kLcdForeground);
    fp.Font.Name = QStringLiteral("Arial");
    fp.Font.Size = 30;
    fp.Font.Bold = true;
    if (x < 0)
        x = d.x() + (d.width() - QFontMetrics(fp.Font.toQFont()).horizontalAdvance(word)) / 2;
    fp.TextOut(x, 140, word);
}

}  // namespace

void drawPause(Canvas &fp)
{
    wordOverDisplay(fp, QStringLiteral("Pause"), 120);
}

void drawNotice(Canvas &fp, const QString &text)
{
    wordOverDisplay(fp, text, -1);
}

}  // namespace wurlo
