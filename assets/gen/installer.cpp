// The Windows installer's two pictures, in the sizes its pages show them
// unscaled: the strip at the right of every page's header (150 x 57) and the
// panel at the left of the welcome and finish pages (164 x 314). Both are the
// game's logo on the display's green, so the installer looks like the game.
#include "assetgen.h"

#include "display/lcd.h"

#include <QLinearGradient>
#include <QPainter>

namespace gen {
namespace {

// The logo at twice its size, scaled down to `width`: sharper than the 1x
// picture scaled to the same size.
QImage logoAt(int width)
{
    QImage big = logo(false, 2);
    big.setDevicePixelRatio(1);  // drawn pixel for pixel, not as a high-dpi picture
    return big.scaledToWidth(width, Qt::SmoothTransformation);
}

QImage opaque(QImage img)
{
    return img.convertToFormat(QImage::Format_RGB32);
}

} // namespace

QImage installerHeader()
{
    QImage img(150, 57, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor green = QColor::fromRgb(wurlo::kLcdBackground);
    // A green tile behind the logo, fading into the header's white at its left.
    QLinearGradient fade(40, 0, 90, 0);
    fade.setColorAt(0, Qt::white);
    fade.setColorAt(1, green);
    p.fillRect(QRect(40, 0, 110, 57), fade);
    const QImage mark = logoAt(78);
    p.drawImage(QPoint(150 - mark.width() - 2, (57 - mark.height()) / 2), mark);
    p.end();
    return opaque(img);
}

QImage installerSide()
{
    QImage img(164, 314, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor green = QColor::fromRgb(wurlo::kLcdBackground);
    QLinearGradient ground(0, 0, 0, 314);
    ground.setColorAt(0, shade(green, 1.25));
    ground.setColorAt(1, shade(green, 0.75));
    p.fillRect(img.rect(), ground);
    const QImage mark = logoAt(152);
    p.drawImage(QPoint((164 - mark.width()) / 2, 24), mark);
    const QImage badge = icon(96);
    p.drawImage(QPoint((164 - badge.width()) / 2, 314 - badge.height() - 32), badge);
    p.end();
    return opaque(img);
}

} // namespace gen
