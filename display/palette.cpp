/*
 * Swaps the display's two colours in a finished picture and lightens text that is too dark on
 * black. Both work on final colours, so drawing code needs no second palette; the contrast formula
 * decides how far text is lightened.
 */
#include "display/palette.h"

#include "display/faceplate.h"
#include "display/lcd.h"

#include <cmath>

namespace wurlo {

namespace {

double linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(QRgb c)
{
    return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}

}  // namespace

double contrastRatio(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void recolourDisplay(QImage &picture, const QRect &part)
{
    // The picture's origin is part's corner: a part starting at (100, 120) puts the display at
    // (-21, -11), and the intersection cuts off what lies outside.
    const QRect display = faceplate::kDisplay.translated(-part.topLeft()) & picture.rect();
    for (int y = display.top(); y <= display.bottom(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = display.left(); x <= display.right(); ++x) {
            if (line[x] == kLcdBackground)
                line[x] = kHighContrastBackground;
            else if (line[x] == kLcdForeground)
                line[x] = kHighContrastForeground;
        }
    }
}

QColor highContrastText(const QColor &specified)
{
    const QRgb black = qRgb(0, 0, 0);
    QColor c = specified;
    for (int step = 1; contrastRatio(c.rgb(), black) < kDialogContrast && step <= 16; ++step) {
        // Mixes from the specified colour each time, so steps don't compound; step 16 gives pure
        // white, which ends the search.
        const auto mix = [step](int v) { return v + (255 - v) * step / 16; };
        c = QColor(mix(specified.red()), mix(specified.green()), mix(specified.blue()));
    }
    return c;
}

}  // namespace wurlo
