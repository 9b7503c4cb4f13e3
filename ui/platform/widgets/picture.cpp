#include "ui/platform/widgets/picture.h"

#include "ui/platform/widgets/zoom.h"

#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <algorithm>
#include <cmath>

namespace wurlo {

int artScaleFor(qreal devicePixelRatio)
{
    const qreal whole = std::round(devicePixelRatio);
    if (whole < 2 || whole > 1 << 16 || std::abs(devicePixelRatio - whole) >= 1e-6)
        return 1;
    for (int scale = kMaxArtScale; scale > 1; --scale)
        if (int(whole) % scale == 0)
            return scale;
    return 1;
}

QList<int> artScalesFor(qreal deviceScale)
{
    const qreal whole = std::round(deviceScale);
    QList<int> scales;
    if (whole < 2 || whole > 1 << 16 || std::abs(deviceScale - whole) >= 1e-6)
        return scales;  // no drawing maps onto whole screen pixels
    for (int k = artScaleFor(deviceScale); k >= 2; --k)
        if (int(whole) % k == 0)
            scales.append(k);
    return scales;
}

QImage enlargedBy(const QImage &image, int factor)
{
    if (factor <= 1 || image.isNull())
        return image;
    const QImage from32 = image.depth() == 32 ? image : image.convertToFormat(QImage::Format_ARGB32);
    QImage out(image.size() * factor, from32.format());
    out.setDevicePixelRatio(image.devicePixelRatio());
    for (int y = 0; y < out.height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(from32.constScanLine(y / factor));
        auto *to = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            to[x] = from[x / factor];
    }
    return out;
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
    zoom_ = windowZoom();
    setPicture(picture);
    onZoom(this, [this] { setZoom(windowZoom()); });
}

void PictureControl::setZoom(int zoom)
{
    zoom_ = std::max(zoom, 1);
    resize(picture_.size() * zoom_);
    update();
}

void PictureControl::updatePicture(const QRegion &area)
{
    QRegion shown;
    for (const QRect &r : area)
        shown += QRect(r.topLeft() * zoom_, r.size() * zoom_);
    update(shown);
}

void PictureControl::setPicture(const QImage &picture)
{
    picture_ = picture.convertToFormat(QImage::Format_RGB32);
    resize(picture_.size() * zoom_);
    update();
}

void PictureControl::setHiResArt(std::function<QImage(int)> loadArt, const QRect &live)
{
    loadArt_ = std::move(loadArt);
    live_ = live;
    art_ = QImage();
    artScale_ = 0;
    missing_.clear();
}

void PictureControl::showPicture(const QRect &area, bool shown)
{
    if (!live_.contains(area))
        alsoLive_ = shown ? alsoLive_.united(area) : alsoLive_.subtracted(area);
    updatePicture(area);
}

const QImage &PictureControl::hiResArt(qreal deviceScale, int *scale)
{
    static const QImage none;
    if (!loadArt_)
        return none;
    for (const int k : artScalesFor(deviceScale)) {
        if (k == artScale_) {
            *scale = k;
            return art_;
        }
        if (missing_.contains(k))
            continue;
        QImage art = loadArt_(k);
        // Only art that covers the picture exactly can stand in for it.
        if (art.size() != picture_.size() * k) {
            missing_.append(k);
            continue;
        }
        // One drawing at a time: the one of another zoom goes.
        art_ = std::move(art);
        artScale_ = k;
        *scale = k;
        return art_;
    }
    return none;
}

void PictureControl::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    // Crisp pixels at any scale: each picture or art pixel a block of whole
    // screen pixels.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    int scale = 1;
    const QImage &art = hiResArt(devicePixelRatioF() * zoom_, &scale);
    const QRegion live = QRegion(live_).united(alsoLive_);
    // Painted in the picture's own pixels.
    p.scale(zoom_, zoom_);
    // Box by box: a few changed cells far apart are a few small boxes,
    // where their bounding box could be most of the picture.
    for (const QRect &shown : e->region()) {
        const QRect rect =
            QRect(QPoint(shown.left() / zoom_, shown.top() / zoom_), QPoint(shown.right() / zoom_, shown.bottom() / zoom_))
                .intersected(picture_.rect());
        if (rect.isEmpty())
            continue;
        if (art.isNull()) {
            drawPicture(p, rect);
            continue;
        }
        p.drawImage(rect, art, QRect(rect.topLeft() * scale, rect.size() * scale));
        // What is live is shown as the picture holds it, in the colours it
        // is shown in.
        for (const QRect &part : live.intersected(rect))
            drawPicture(p, part);
    }
}

void PictureControl::drawPicture(QPainter &p, const QRect &part)
{
    if (!recolour_) {
        p.drawImage(part, picture_, part);
        return;
    }
    QImage copy = picture_.copy(part);
    recolour_(copy, part);
    p.drawImage(part, copy);
}

void PictureControl::setRecolour(std::function<void(QImage &, const QRect &)> recolour)
{
    recolour_ = std::move(recolour);
    update();
}

void PictureControl::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        const QPoint at = e->position().toPoint();
        emit pressed(QPoint(at.x() / zoom_, at.y() / zoom_));
    }
    QWidget::mousePressEvent(e);
}

}  // namespace wurlo
