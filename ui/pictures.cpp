#include "ui/pictures.h"

#include "assets/art.h"
#include "ui/platform/widgets/picture.h"
#include "ui/platform/widgets/zoom.h"

#include <QGuiApplication>
#include <QPixmapCache>
#include <cmath>

namespace wurlo {

static_assert(art::kMaxScale == kMaxArtScale, "the picture control asks for every scale the generator draws");

QPixmap artPixmap(const char *picture)
{
    const int zoom = windowZoom();
    const qreal device = qApp->devicePixelRatio() * zoom;
    // Two dialogs showing the same logo share its pixels.
    const QString key = art::fileName(picture, 1) + QLatin1Char('@') + QString::number(device);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    QImage img = art::load(picture);
    // The best drawing there is, enlarged by whole screen pixels to the
    // zoom's size: never resampled.
    for (const int scale : artScalesFor(device))
        if (QImage drawn = art::load(picture, scale); drawn.size() == img.size() * scale) {
            img = std::move(drawn);
            break;
        }
    const qreal scale = img.devicePixelRatio();
    const qreal whole = std::round(device);
    if (std::abs(device - whole) < 1e-6) {
        img = enlargedBy(img, int(whole / scale));
        img.setDevicePixelRatio(device / zoom);
    } else {
        img = enlargedBy(img, zoom);  // a screen of a scale no drawing fits
        img.setDevicePixelRatio(1);
    }
    pixmap = QPixmap::fromImage(std::move(img));
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QIcon programIcon()
{
    QIcon icon;
    for (int scale : {1, 2}) {
        QImage img = art::load(art::kIcon, scale);
        img.setDevicePixelRatio(1);
        icon.addPixmap(QPixmap::fromImage(std::move(img)));
    }
    return icon;
}

QIcon okIcon()
{
    return QIcon(artPixmap(art::kCheck));
}

std::function<QImage(int)> hiResArt(const char *picture)
{
    return [picture](int scale) { return art::load(picture, scale); };
}

}  // namespace wurlo
