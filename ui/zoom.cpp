#include "ui/zoom.h"

#include "ui/placement.h"

#include <QString>
#include <algorithm>

namespace wurlo {

ZoomKey zoomKeyFor(int key, Qt::KeyboardModifiers modifiers)
{
    // Plus is Shift with "=" on many keyboards: Shift may be held.
    if ((modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != Qt::ControlModifier)
        return ZoomKey::None;
    switch (key) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: return ZoomKey::In;
    case Qt::Key_Minus: return ZoomKey::Out;
    case Qt::Key_0: return ZoomKey::Reset;
    default: return ZoomKey::None;
    }
}

int zoomCap(QSize available)
{
    const int fits = std::min(available.width() / kWindowSize.width(), available.height() / kWindowSize.height());
    return std::clamp(fits, 1, kMaxZoom);
}

int zoomAfter(ZoomKey key, int zoom, int cap)
{
    switch (key) {
    case ZoomKey::In: zoom = zoom < cap ? zoom + 1 : zoom; break;
    case ZoomKey::Out: zoom = zoom > 1 ? zoom - 1 : zoom; break;
    case ZoomKey::Reset: zoom = 1; break;
    case ZoomKey::None: break;
    }
    return std::clamp(zoom, 1, std::max(cap, 1));
}

QPoint zoomedPlace(QPoint topLeft, QSize size, const QRect &available)
{
    const auto within = [](int at, int length, int first, int room) {
        // Past the far edge first, so that a window larger than the room
        // keeps its near edge on the screen.
        return std::max(std::min(at, first + room - length), first);
    };
    return {within(topLeft.x(), size.width(), available.left(), available.width()),
            within(topLeft.y(), size.height(), available.top(), available.height())};
}

std::optional<int> zoomNamed(const QString &word)
{
    for (int z = 1; z <= kMaxZoom; ++z)
        if (word == QLatin1String(kZoomCodes.at(size_t(z - 1))))
            return z;
    return std::nullopt;
}

}  // namespace wurlo
