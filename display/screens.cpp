#include "display/screens.h"

#include "display/lcd.h"

namespace wurlo {

void drawStartScreen(Canvas &) {}
void drawAnleitung(Canvas &, const QString &) {}
int drawMenu(Canvas &, int top, int row, const std::array<std::string, 6> &)
{
    return (top + row) % 6;
}

void drawPause(Canvas &fp)
{
    fp.PenColor = fp.BrushColor = QColor::fromRgb(kLcdBackground);
    fp.FillRect(79, 109, 279, 219);
    fp.PenColor = QColor::fromRgb(kLcdForeground);
    fp.Font.Name = QStringLiteral("Arial");
    fp.Font.Size = 30;
    fp.Font.Bold = true;
    fp.TextOut(120, 140, QStringLiteral("Pause"));
}

}  // namespace wurlo
