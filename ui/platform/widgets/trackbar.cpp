#include "ui/platform/widgets/trackbar.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>

namespace wurlo {

TrackBar::TrackBar(QWidget *parent, const QRect &rect, int max, int position, const QString &hint)
    : QSlider(Qt::Horizontal, parent)
{
    setGeometry(rect);
    setRange(0, max);  // a position from outside is limited to the range
    setValue(position);
    setSingleStep(1);
    setPageStep(1);
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(1);
    setToolTip(hint);
    setFocusPolicy(Qt::StrongFocus);
    // Styles draw the tick marks and outlines a shade darker than the window
    // colour (or than the highlight, whichever is darker), which on our black
    // dialogs is black on black. The bar paints no background of its own, so
    // a light window colour changes only the marks; a light highlight keeps
    // them light and the filled part of the groove bright.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(224, 224, 224));
    pal.setColor(QPalette::Highlight, QColor(120, 190, 250));
    setPalette(pal);
}

void TrackBar::mousePressEvent(QMouseEvent *e)
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    const QPoint at = e->position().toPoint();
    if (handle.contains(at) || groove.contains(at)) {
        QSlider::mousePressEvent(e);
        return;
    }
    // Beside the groove (over the tick marks, or above it): a press on the
    // groove at the same x, which the slider turns into a page step.
    const QPoint onGroove(std::clamp(at.x(), groove.left(), groove.right()), groove.center().y());
    QMouseEvent moved(e->type(), onGroove, mapToGlobal(onGroove), e->button(), e->buttons(), e->modifiers(),
                      e->pointingDevice());
    QSlider::mousePressEvent(&moved);
    e->setAccepted(moved.isAccepted());
}

}  // namespace wurlo
