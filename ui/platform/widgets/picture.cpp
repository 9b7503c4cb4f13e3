#include "ui/platform/widgets/picture.h"

#include "assets/art.h"

#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QPaintEvent>
#include <cmath>

namespace wurlo {

int artScaleFor(qreal devicePixelRatio)
{
    const qreal whole = std::round(devicePixelRatio);
    return whole >= 2 && std::abs(devicePixelRatio - whole) < 1e-6 && int(whole) % 2 == 0 ? 2 : 1;
}

QPixmap artPixmap(const char *picture)
{
    const int scale = artScaleFor(qApp->devicePixelRatio());
    // Two dialogs showing the same logo share its pixels.
    const QString key = art::fileName(picture, scale);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    QImage img;
    if (scale == 2)
        img = art::load(picture, 2);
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
        img.setDevicePixelRatio(1);
        icon.addPixmap(QPixmap::fromImage(std::move(img)));
    }
    return icon;
}

namespace {

// Asked by Qt only once an assistive technology is listening.
QAccessibleInterface *pictureAccessible(const QString &, QObject *object)
{
    if (auto *picture = qobject_cast<PictureControl *>(object))
        return new QAccessibleWidget(picture, QAccessible::StaticText);
    return nullptr;
}

}  // namespace

PictureControl::PictureControl(QWidget *parent, const QImage &picture)
    : QWidget(parent), canvas_(&picture_)
{
    static const bool factory = (QAccessible::installFactory(pictureAccessible), true);
    Q_UNUSED(factory);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setPicture(picture);
}

void PictureControl::setPicture(const QImage &picture)
{
    picture_ = picture.convertToFormat(QImage::Format_RGB32);
    resize(picture_.size());
    update();
}

void PictureControl::setHiResArt(const char *picture, const QRect &live)
{
    artPicture_ = picture;
    live_ = live;
    art_ = QImage();
}

const QImage &PictureControl::hiResArt(int scale)
{
    if (art_.isNull() && scale == 2 && artPicture_) {
        art_ = art::load(artPicture_, 2);
        // Only art that covers the picture exactly can stand in for it; other
        // art is not looked for again.
        if (art_.size() != picture_.size() * 2) {
            art_ = QImage();
            artPicture_ = nullptr;
        }
    }
    static const QImage none;
    return scale == 2 ? art_ : none;
}

void PictureControl::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    // Crisp pixels at any scale.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    QRect rect = e->rect();
    const int scale = artScaleFor(devicePixelRatioF());
    if (const QImage &art = hiResArt(scale); !art.isNull()) {
        p.drawImage(rect, art, QRect(rect.topLeft() * scale, rect.size() * scale));
        rect &= live_;
        if (rect.isEmpty())
            return;
    }
    p.drawImage(rect, picture_, rect);
}

void PictureControl::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        emit pressed(e->position().toPoint());
    QWidget::mousePressEvent(e);
}

}  // namespace wurlo
