/*
 * Works out where windows go on one or several monitors and how far they may be scaled. Dragging
 * and restoring a position share one aim, to keep the move icon within reach: reachablePosition()
 * turns to dragPosition() when no monitor shows the icon. Only monitors() and
 * compositorPlacesWindows() ask Qt; the rest is arithmetic on its arguments.
 */
#include "ui/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace wurlo {

QPoint centredPosition(QSize screen, QSize window)
{
    return {(screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2};
}

QPoint centredPosition(const QRect &monitor, QSize window)
{
    return monitor.topLeft() + centredPosition(monitor.size(), window);
}

QList<QRect> monitors()
{
    QList<QRect> rects;
    const QScreen *primary = QGuiApplication::primaryScreen();
    // First in the list, the primary wins a tie in dragPosition(), where a later monitor must be
    // strictly nearer.
    if (primary)
        rects.append(primary->geometry());
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen != primary)
            rects.append(screen->geometry());
    if (rects.isEmpty())
        rects.append(kNoMonitor);
    return rects;
}

bool compositorPlacesWindows()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

namespace {

// How far a point lies from a rectangle, squared: 0 inside it.
qint64 squaredDistance(const QRect &r, QPoint p)
{
    // right() is the last column inside: for columns 0 to 99, a point at 99 gives 0 and one at 103
    // gives 4.
    const qint64 dx = std::max({qint64(r.left()) - p.x(), qint64(0), qint64(p.x()) - r.right()});
    const qint64 dy = std::max({qint64(r.top()) - p.y(), qint64(0), qint64(p.y()) - r.bottom()});
    return dx * dx + dy * dy;
}

}  // namespace

int dragLimit(int wanted, int limit)
{
    if (wanted <= 0)
        return 0;
    return wanted < limit ? wanted : limit;
}

QPoint dragPosition(const QList<QRect> &monitors, QPoint pointer, QPoint wanted, int zoom)
{
    QRect monitor = kNoMonitor;
    qint64 nearest = -1;
    for (const QRect &m : monitors)
        if (const qint64 d = squaredDistance(m, pointer); nearest < 0 || d < nearest) {
            monitor = m;
            nearest = d;
        }
    // Relative to the monitor, the same limits as on one at the origin. On a
    // monitor too small for the margins the limits go no further than keeps
    // the move icon on it: past them the window could never be grabbed again.
    const QPoint from = wanted - monitor.topLeft();
    // The clearance within the height does not grow with the zoom: height h with clearance c takes
    // 2(h - c) + c at zoom 2.
    const QSize dragRoom(kDragRoom.width() * zoom, (kDragRoom.height() - kPanelClearance) * zoom + kPanelClearance);
    const QPoint icon = faceplate::kMoveIcon.topLeft() * zoom;
    // At the lower bound the icon's top left corner lands on the monitor's.
    const QSize room = (monitor.size() - dragRoom).expandedTo(QSize(-icon.x(), -icon.y()));
    return monitor.topLeft() + QPoint(dragLimit(from.x(), room.width()), dragLimit(from.y(), room.height()));
}

QPoint reachablePosition(const QList<QRect> &monitors, QPoint wanted, int zoom)
{
    const QRect icon = QRect(faceplate::kMoveIcon.topLeft() * zoom, faceplate::kMoveIcon.size() * zoom).translated(wanted);
    const QList<QRect> &present = monitors.isEmpty() ? QList<QRect>{kNoMonitor} : monitors;
    // One pixel of the icon on a monitor is enough to keep the wanted position.
    for (const QRect &m : present)
        if (m.intersects(icon))
            return wanted;
    return dragPosition(present, wanted + kMoveGrip * zoom, wanted, zoom);
}

qreal fittingScale(qreal scale, QSize available)
{
    const auto fits = [&](qreal s) {
        return kWindowSize.width() * s <= available.width() && kWindowSize.height() * s <= available.height();
    };
    if (scale <= 1 || fits(scale))
        return scale;
    // Never above the scale asked for, which did not fit: with room for 2.6 widths and 2.2
    // heights, 3 becomes 2. Where not even 1 fits, it is still 1.
    const int whole = std::min(available.width() / kWindowSize.width(), available.height() / kWindowSize.height());
    return std::max(whole, 1);
}

}  // namespace wurlo
