/*
 * Keeps the picture in one 32-bit format, sizes the widget to it and repaints just the exposed
 * rectangle, with no scaling of its own.
 */
#include "ui/platform/picture.h"

#include <QPainter>
#include <QPaintEvent>

namespace wurlo {

PictureControl::PictureControl(QWidget *parent, const QImage &picture)
    : QWidget(parent), canvas_(&picture_)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setPicture(picture);
}

void PictureControl::setPicture(const QImage &picture)
{
    // Assigned into the same member, so the address canvas_ was given stays valid.
    picture_ = picture.convertToFormat(QImage::Format_RGB32);
    resize(picture_.size());
    update();
}

void PictureControl::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    // Crisp pixels at any scale.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(e->rect(), picture_, e->rect());
}

}  // namespace wurlo
