#pragma once
// Where the main window goes: its place at start, and how far a drag of the
// move icon may carry it, monitor by monitor. The dialogs follow the main
// window, so these rules place them too.

#include "display/faceplate.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace wurlo {

// The window shows the faceplate picture less this much at its right and
// bottom edges: two columns and one row.
inline constexpr QSize kFaceplateTrim{2, 1};
inline constexpr QSize kWindowSize = faceplate::kSize - kFaceplateTrim;

// A drag keeps the window's bottom edge this far above its monitor's bottom
// edge, clear of a panel there.
inline constexpr int kPanelClearance = 28;
// The room a drag keeps for the window on its monitor, right and below its
// top-left corner: the faceplate's whole width (two columns more than the
// window shows) and the window's height with the panel clearance below it.
inline constexpr QSize kDragRoom{faceplate::kSize.width(), kWindowSize.height() + kPanelClearance};

// Stands in for the monitors when there is none at all: one of the window's
// own size at the origin, so that the window opens there and a drag keeps it
// about there.
inline constexpr QRect kNoMonitor{QPoint(0, 0), kWindowSize};

// The point of the move icon that a drag holds under the pointer.
inline constexpr QPoint kMoveGrip = faceplate::kMoveIcon.topLeft() + QPoint(11, 11);

// The monitors' rectangles in screen pixels, the primary one first, or
// kNoMonitor alone when there is none.
QList<QRect> monitors();

// Centred position of the main window (of size `window`: zoomed, the 1x
// size times the zoom) on a screen of the given size (division truncates
// toward zero, so a small screen gives negative edges), and on a monitor
// wherever it lies.
QPoint centredPosition(QSize screen, QSize window = kWindowSize);
QPoint centredPosition(const QRect &monitor, QSize window = kWindowSize);

// Where a drag may put an edge: 0 at the least, `limit` at the most, the
// lower bound tested first.
int dragLimit(int wanted, int limit);

// Where a drag puts the window's top-left corner when it wants `wanted`: on
// the monitor under the pointer (the nearest one while the pointer lies over
// none; the first listed of equally near ones), at least its top and left
// edge, and with kDragRoom to its right and bottom edge, each edge limited as
// dragLimit does; on a monitor too small for that room, with at least the
// move icon on it. The pointer decides, not the window, so that the window
// follows it onto another monitor. At a zoom, the room and the icon are
// that many times their size; the clearance of the panel stays.
QPoint dragPosition(const QList<QRect> &monitors, QPoint pointer, QPoint wanted, int zoom = 1);

// Where the window opens when it wants its top-left corner at `wanted`:
// there, as long as any part of its move icon lies on a monitor, since the
// player can then grab it and drag the window back, even from partly off the
// screen; else, where a drag towards `wanted` would put it, on the monitor
// nearest the icon (a monitor that went away, a screen that got smaller).
QPoint reachablePosition(const QList<QRect> &monitors, QPoint wanted, int zoom = 1);

// The scale the window opens at where the system's is `scale` and the
// primary screen's free area is `available` device pixels: the system's as
// long as the window fits there (or the scale is 1 or less), else the
// largest whole scale at which it fits, at least 1. A 1.5 rounded up to 2 on
// a 768-line screen would cut the handset's keys off.
qreal fittingScale(qreal scale, QSize available);

// On Wayland the compositor alone places and moves windows: a window's own
// move is ignored there, and no window learns where it is.
bool compositorPlacesWindows();

}  // namespace wurlo
