#include "ui/platform/widgets/picture.h"

#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <cmath>

namespace wurlo {

int artScaleFor(qreal devicePixelRatio)
{
    const qreal whole = std::round(devicePixelRatio);
    return whole >= 2 && std::abs(devicePixelRatio - whole) < 1e-6 && int(whole) % 2 == 0 ? 2 : 1;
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
    : QWidget(parent)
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

void PictureControl::setHiResArt(std::function<QImage()> loadArt, const QRect &live)
{
    loadArt_ = std::move(loadArt);
    live_ = live;
    art_ = QImage();
}

void PictureControl::showPicture(const QRect &area, bool shown)
{
    if (!live_.contains(area))
        alsoLive_ = shown ? alsoLive_.united(area) : alsoLive_.subtracted(area);
    update(area);
}

const QImage &PictureControl::hiResArt(int scale)
{
    if (art_.isNull() && scale == 2 && loadArt_) {
        art_ = loadArt_();
        // Only art that covers the picture exactly can stand in for it; other
        // art is not looked for again.
        if (art_.size() != picture_.size() * 2) {
            art_ = QImage();
            loadArt_ = nullptr;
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
    const int scale = artScaleFor(devicePixelRatioF());
    const QImage &art = hiResArt(scale);
    const QRegion live = QRegion(live_).united(alsoLive_);
    // Box by box: a few changed cells far apart are a few small boxes,
    // where their bounding box could be most of the picture.
    for (const QRect &rect : e->region()) {
        if (!art.isNull()) {
            p.drawImage(rect, art, QRect(rect.topLeft() * scale, rect.size() * scale));
            for (const QRect &part : live.intersected(rect))
                p.drawImage(part, picture_, part);
            continue;
        }
        if (!recolour_) {
            p.drawImage(rect, picture_, rect);
            continue;
        }
        QImage part = picture_.copy(rect);
        recolour_(part, rect);
        p.drawImage(rect, part);
    }
}

void PictureControl::setRecolour(std::function<void(QImage &, const QRect &)> recolour)
{
    recolour_ = std::move(recolour);
    update();
}

void PictureControl::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        emit pressed(e->position().toPoint());
    QWidget::mousePressEvent(e);
}

}  // namespace wurlo
