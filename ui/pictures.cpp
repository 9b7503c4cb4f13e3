/*
 * Turns the game's drawings into pixmaps, icons and loaders for the windows. Pixmaps are looked up
 * in Qt's cache, by picture and scale, before anything is loaded.
 */
#include "ui/pictures.h"

#include "assets/art.h"
#include "ui/platform/widgets/picture.h"

#include <QGuiApplication>
#include <QPixmapCache>

namespace wurlo {

static_assert(art::kMaxScale == kMaxArtScale, "the picture control asks for every scale the generator draws");

QPixmap artPixmap(const char *picture)
{
    const int scale = artScaleFor(qApp->devicePixelRatio());
    // Two dialogs showing the same logo share its pixels.
    const QString key = art::fileName(picture, scale);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    QImage img;
    if (scale > 1)
        img = art::load(picture, scale);
    // Reached at scale 1 as well as when the larger drawing is missing.
    if (img.isNull())
        img = art::load(picture);
    pixmap = QPixmap::fromImage(std::move(img));
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QIcon programIcon()
{
    QIcon icon;
    for (int scale : {1, 2}) {
        QImage img = art::load(art::kIcon, scale);
        // At ratio 1 each drawing counts by its real pixels.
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
    // Captures the pointer, not the characters: they must outlive the returned function.
    return [picture](int scale) { return art::load(picture, scale); };
}

}  // namespace wurlo
