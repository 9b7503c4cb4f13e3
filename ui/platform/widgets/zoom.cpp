#include "ui/platform/widgets/zoom.h"

#include <QObject>
#include <QVariant>
#include <QWidget>
#include <utility>
#include <vector>

namespace wurlo {

namespace {

int &currentZoom()
{
    static int zoom = 1;
    return zoom;
}

// What a control is at 1x, kept beside it.
constexpr const char *kGeometry = "wurloZoomGeometry";
constexpr const char *kFixedSize = "wurloZoomFixedSize";
constexpr const char *kFontSize = "wurloZoomFontSize";

// The hooks of one control, owned by it.
class ZoomHooks : public QObject {
public:
    explicit ZoomHooks(QWidget *control) : QObject(control) { setObjectName(QStringLiteral("wurloZoomHooks")); }
    std::vector<std::function<void()>> again;
};

void applyTo(QWidget *w)
{
    if (const QVariant g = w->property(kGeometry); g.isValid())
        w->setGeometry(zoomed(g.toRect()));
    if (const QVariant s = w->property(kFixedSize); s.isValid())
        w->setFixedSize(zoomed(s.toSize()));
    if (const QVariant px = w->property(kFontSize); px.isValid()) {
        QFont f = w->font();
        f.setPixelSize(zoomed(px.toInt()));
        w->setFont(f);
    }
}

}  // namespace

int windowZoom()
{
    return currentZoom();
}

void setWindowZoom(int zoom)
{
    currentZoom() = zoom < 1 ? 1 : zoom;
}

void setZoomedGeometry(QWidget *control, const QRect &rect)
{
    control->setProperty(kGeometry, rect);
    control->setGeometry(zoomed(rect));
}

void setZoomedFixedSize(QWidget *window, QSize size)
{
    window->setProperty(kFixedSize, size);
    window->setFixedSize(zoomed(size));
}

void setZoomedFontSize(QWidget *control, int pixelSize)
{
    control->setProperty(kFontSize, pixelSize);
    QFont f = control->font();
    f.setPixelSize(zoomed(pixelSize));
    control->setFont(f);
}

void onZoom(QWidget *control, std::function<void()> again)
{
    auto *hooks = control->findChild<ZoomHooks *>(QStringLiteral("wurloZoomHooks"), Qt::FindDirectChildrenOnly);
    if (!hooks)
        hooks = new ZoomHooks(control);
    hooks->again.push_back(std::move(again));
}

void applyZoom(QWidget *window)
{
    QList<QWidget *> all = window->findChildren<QWidget *>();
    all.prepend(window);
    // Sizes and fonts first: a hook may measure what they give. The hooks
    // of the controls under a window run before the window's own, which may
    // measure what theirs did.
    for (QWidget *w : all)
        applyTo(w);
    for (auto it = all.crbegin(); it != all.crend(); ++it)
        if (auto *hooks = (*it)->findChild<ZoomHooks *>(QStringLiteral("wurloZoomHooks"), Qt::FindDirectChildrenOnly))
            for (const auto &again : hooks->again)
                again();
}

}  // namespace wurlo
