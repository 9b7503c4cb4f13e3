#include "ui/platform/widgets/hotspot.h"

#include "ui/platform/widgets/zoom.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>

namespace wurlo {

namespace {

class HotSpotAccessible : public QAccessibleWidget {
public:
    explicit HotSpotAccessible(HotSpot *spot) : QAccessibleWidget(spot, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return widget()->toolTip();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString &action) const override
    {
        const QString &key = static_cast<HotSpot *>(widget())->keyName();
        if (action == pressAction() && !key.isEmpty())
            return {key};
        return {};
    }
    void doAction(const QString &action) override
    {
        // Later, from the event loop: a key may open a modal dialog, and the
        // screen reader's call must not wait for it to close. Whether a click
        // could reach the key is asked then, as Qt asks of a click when it
        // arrives.
        if (action == pressAction())
            QMetaObject::invokeMethod(
                widget(), [spot = QPointer<HotSpot>(static_cast<HotSpot *>(widget()))] {
                    if (spot && spot->reachable())
                        spot->press();
                },
                Qt::QueuedConnection);
    }
};

// Asked by Qt only once an assistive technology is listening.
QAccessibleInterface *hotSpotAccessible(const QString &, QObject *object)
{
    if (auto *spot = qobject_cast<HotSpot *>(object))
        return new HotSpotAccessible(spot);
    return nullptr;
}

}  // namespace

HotSpot::HotSpot(QWidget *parent, const QRect &rect, const QString &hint) : QWidget(parent)
{
    static const bool factory = (QAccessible::installFactory(hotSpotAccessible), true);
    Q_UNUSED(factory);
    setZoomedGeometry(this, rect);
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
    // Worked out before the flag is cleared. On a spot 20 wide, a press at x 5 and a release at x
    // 25 emit mouseUp but no click, since rect() spans x 0 to 19.
    const bool wasClick = e->button() == Qt::LeftButton && primaryDown_ && rect().contains(e->position().toPoint());
    if (e->button() == Qt::LeftButton)
        primaryDown_ = false;
    emit mouseUp(e->button(), e->position().toPoint());
    if (wasClick)
        emit click();
}

bool HotSpot::reachable() const
{
    const QWidget *modal = QApplication::activeModalWidget();
    return isVisible() && (!modal || modal == window());
}

void HotSpot::press()
{
    const QPoint centre = rect().center();
    emit mouseDown(Qt::LeftButton, centre);
    emit mouseUp(Qt::LeftButton, centre);
    emit click();
}

}  // namespace wurlo
