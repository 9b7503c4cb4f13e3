#include "display/screens.h"

#include "display/lcd.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>

namespace wurlo {

namespace {

const QString kFace = QStringLiteral("MS Sans Serif");

// The texts the screens draw, which their words read out too.
// German, translated as they are drawn (screenText()); the maker and the
// name are names in every language.
const char *const kMaker = "Telvikon";
const char *const kName = "  Wurlo   ";  // its blanks set it right of the maker's start
const std::array<const char *, 2> kHint = {QT_TRANSLATE_NOOP("screens", "Für Anleitung auf das"),
                                           QT_TRANSLATE_NOOP("screens", "obige \"?\" klicken!")};
const char *const kStartCaption = kCaptionMenu;
const char *const kMenuCaption = QT_TRANSLATE_NOOP("screens", "Wählen");
const char *const kPause = QT_TRANSLATE_NOOP("screens", "Pause");

QString text(const char *german) { return screenText(german); }

// The sentence that ends the words of a screen with a softkey caption.
QString softkeyWords(const QString &caption) { return text(QT_TRANSLATE_NOOP("screens", "Linker Softkey: %1")).arg(caption); }

QStringList scoreWords(const QString &what, int32_t punkte)
{
    return {text(QT_TRANSLATE_NOOP("screens", "%1: %2 Punkte")).arg(what).arg(punkte)};
}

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
    c.TextOut(10, 90, text(kStartCaption));
    c.Font.Size = 14;
    c.TextOut(47, 33, text(kMaker));
    c.Font.Size = 18;
    c.TextOut(47, 53, text(kName));
    c.Font.Size = 8;
    c.TextOut(75, 0, text(kHint[0]));
    c.TextOut(90, 13, text(kHint[1]));
}

QStringList startScreenWords()
{
    return {text(QT_TRANSLATE_NOOP("screens", "Startbild: %1 %2.")).arg(QLatin1String(kMaker), QLatin1String(kName).trimmed()),
            text(kHint[0]) + u' ' + text(kHint[1]), softkeyWords(text(kStartCaption))};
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
        c.TextOut(10, l.y, text(l.label));
        c.TextOut(c.PenPos().x() + 1, l.y, QStringLiteral(": "));
    }
    c.Font.Bold = false;
    for (const AnleitungLine &l : lines)
        c.TextOut(80, l.y, text(l.description));
}

QStringList anleitungWords(const QString &caption)
{
    QStringList words{text(QT_TRANSLATE_NOOP("screens", "Anleitung."))};
    for (const AnleitungLine &l : anleitungLines)
        words << QStringLiteral("%1: %2.").arg(text(l.label), text(l.description));
    words << softkeyWords(caption);
    return words;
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
    c.TextOut(10, 90, text(kMenuCaption));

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
        // at(): even a stray negative position never reads outside the list.
        c.TextOut(13, y, menuItem((top % 6 + i) % 6));
    }
    return s;
}

QStringList menuWords(int selected)
{
    const QString item = text(menutext.at(size_t(selected)));
    return {text(QT_TRANSLATE_NOOP("screens", "Menü: %1, %2 von %3.")).arg(item).arg(selected + 1).arg(menutext.size()),
            softkeyWords(text(kMenuCaption))};
}

QStringList gameWords(int32_t punkte)
{
    return scoreWords(text(QT_TRANSLATE_NOOP("screens", "Spiel läuft")), punkte);
}

QStringList pauseWords(int32_t punkte)
{
    return scoreWords(text(kPause), punkte);
}

QStringList gameOverWords(int32_t punkte)
{
    return scoreWords(text(QT_TRANSLATE_NOOP("screens", "Spiel vorbei")), punkte);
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
    wordOverDisplay(fp, text(kPause), 120);
}

void drawNotice(Canvas &fp, const QString &text)
{
    wordOverDisplay(fp, text, -1);
}

void drawNoticeBeside(QImage &faceplate, const QString &text)
{
    QPainter p(&faceplate);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor::fromRgb(kLcdBackground));
    p.drawText(faceplate::kBesideDisplay, Qt::AlignCenter, text);
}

}  // namespace wurlo
