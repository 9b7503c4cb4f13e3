#include "ui/platform/widgets/picture.h"

#include <QPainter>
#include <QPaintEvent>
#include <cmath>

namespace wurlo {

int artScaleFor(qreal devicePixelRatio)
{
    const qreal whole = std::round(devicePixelRatio);
    return whole >= 2 && std::abs(devicePixelRatio - whole) < 1e-6 && int(whole) % 2 == 0 ? 2 : 1;
}

QString hiResName(const QString &resource)
{
    QString name = resource;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return name.insert(dot < 0 ? name.size() : dot, QLatin1String("@2x"));
}

PictureControl::PictureControl(QWidget *parent, const QImage &picture)
    : QWidget(parent), canvas_(&picture_)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setPicture(picture);
}

void PictureControl::setPicture(const QImage &picture)
{
    picture_ = picture.convertToFormat(QImage::Format_RGB32);
    resize(picture_.size());
    update();
}

void PictureControl::setHiResArt(const QString &resource, const QRect &live)
{
    artResource_ = resource;
    live_ = live;
    art_ = QImage();
}

const QImage &PictureControl::hiResArt(int scale)
{
    if (art_.isNull() && scale == 2 && !artResource_.isEmpty()) {
        art_ = QImage(hiResName(artResource_));
        // Only art that covers the picture exactly can stand in for it; other
        // art is not looked for again.
        if (art_.size() != picture_.size() * 2) {
            art_ = QImage();
            artResource_.clear();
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

}  // namespace wurlo
