#include "ui/platform/widgets/hotspot.h"

#include <QMouseEvent>

namespace wurlo {

HotSpot::HotSpot(QWidget *parent, const QRect &rect, const QString &hint) : QWidget(parent)
{
    setGeometry(rect);
    setCursor(Qt::PointingHandCursor);
    setToolTip(hint);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

void HotSpot::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        primaryDown_ = true;
    emit mouseDown(e->button(), e->position().toPoint());
}

void HotSpot::mouseMoveEvent(QMouseEvent *e)
{
    emit mouseMove(e->position().toPoint());
}

void HotSpot::mouseReleaseEvent(QMouseEvent *e)
{
    const bool wasClick = e->button() == Qt::LeftButton && primaryDown_ && rect().contains(e->position().toPoint());
    if (e->button() == Qt::LeftButton)
        primaryDown_ = false;
    emit mouseUp(e->button(), e->position().toPoint());
    if (wasClick)
        emit click();
}

}  // namespace wurlo
