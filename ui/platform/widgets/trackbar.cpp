#include "ui/platform/widgets/trackbar.h"

#include "ui/platform/widgets/zoom.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <algorithm>

namespace wurlo {

namespace {

// The application's style with the slider's measures zoomed: the groove,
// the thumb and the tick marks grow with the bar, not only its box.
class ZoomedSliderStyle : public QProxyStyle {
public:
    explicit ZoomedSliderStyle(QStyle *base) : QProxyStyle(base) {}
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        const int base = QProxyStyle::pixelMetric(metric, option, widget);
        switch (metric) {
        case PM_SliderThickness:
        case PM_SliderControlThickness:
        case PM_SliderLength:
        case PM_SliderTickmarkOffset:
        case PM_SliderSpaceAvailable: return zoomed(base);
        default: return base;
        }
    }
};

QStyle *zoomedSliderStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new ZoomedSliderStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(qApp);
    }
    return style;
}

}  // namespace

TrackBar::TrackBar(QWidget *parent, const QRect &rect, int max, int position, const QString &hint)
    : QSlider(Qt::Horizontal, parent)
{
    setZoomedGeometry(this, rect);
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
    // At 1x the application's style itself, as ever.
    const auto zoomStyle = [this] { setStyle(windowZoom() > 1 ? zoomedSliderStyle() : nullptr); };
    if (windowZoom() > 1)
        zoomStyle();
    onZoom(this, zoomStyle);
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
