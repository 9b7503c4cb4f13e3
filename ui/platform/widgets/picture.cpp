/*
 * Shows a picture at its own size, with sharper art in its place where the screen's ratio allows.
 * A paint picks the scale with artScaleFor(), gets the art of that scale from hiResArt(), draws it
 * box by box and then lays the live areas from picture_ over it. Without usable art the whole box
 * comes from picture_.
 */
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
    // The upper bound keeps the ratio within what the int cast below can hold. A ratio of 1.5
    // rounds to 2 but lies 0.5 away, so it gets 1.
    if (whole < 2 || whole > 1 << 16 || std::abs(devicePixelRatio - whole) >= 1e-6)
        return 1;
    // Ratio 6 leaves 2 when divided by 4 and nothing by 3, so it gets 3.
    for (int scale = kMaxArtScale; scale > 1; --scale)
        if (int(whole) % scale == 0)
            return scale;
    return 1;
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
    // A static initialiser runs once, so the factory is installed once however many controls are
    // made.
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

void PictureControl::setHiResArt(std::function<QImage(int)> loadArt, const QRect &live)
{
    loadArt_ = std::move(loadArt);
    live_ = live;
    art_ = QImage();
    artScale_ = 1;
    missingScales_ = 0;
}

void PictureControl::showPicture(const QRect &area, bool shown)
{
    // paintEvent() draws live_ from picture_ anyway, so an area inside it needs no entry in
    // alsoLive_.
    if (!live_.contains(area))
        alsoLive_ = shown ? alsoLive_.united(area) : alsoLive_.subtracted(area);
    update(area);
}

const QImage &PictureControl::hiResArt(int scale)
{
    static const QImage none;
    if (scale < 2 || scale > kMaxArtScale || !loadArt_ || (missingScales_ >> scale & 1u))
        return none;
    if (scale != artScale_) {
        art_ = loadArt_(scale);
        artScale_ = scale;
        // Only art that covers the picture exactly can stand in for it; other
        // art of that scale is not looked for again.
        if (art_.size() != picture_.size() * scale) {
            art_ = QImage();
            // The bit spares another load of this scale until setHiResArt() clears it. artScale_
            // goes back to 1, which no scale past the first check equals, so the next usable scale
            // is loaded afresh.
            missingScales_ |= 1u << scale;
            artScale_ = 1;
            return none;
        }
    }
    return art_;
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
        if (art.isNull()) {
            drawPicture(p, rect);
            continue;
        }
        // The source is in art pixels: at scale 2, a 5 by 5 box at (10, 20) reads 10 by 10 from
        // (20, 40).
        p.drawImage(rect, art, QRect(rect.topLeft() * scale, rect.size() * scale));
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
    // The recolouring writes into what it is handed. The copy starts at (0, 0), so `part` tells
    // where it lies.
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
    if (e->button() == Qt::LeftButton)
        emit pressed(e->position().toPoint());
    QWidget::mousePressEvent(e);
}

}  // namespace wurlo
