#pragma once
// The windows at a whole multiple of their own size. Every control made by
// this layer keeps its place, size and font at 1x and shows them `zoom`
// times as large, its pictures from the art drawn for that size; what the
// game knows of a window (a place in its picture, a key's rectangle) stays
// at 1x. At 1 nothing differs from a window made without a zoom.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

class QWidget;

namespace wurlo {

// The zoom of every window of the game, 1 unless set.
int windowZoom();
// Sets it for what is made or put in force from now on: applyZoom() shows
// it in windows made before.
void setWindowZoom(int zoom);

inline int zoomed(int v)
{
    return v * windowZoom();
}
inline QPoint zoomed(QPoint p)
{
    return p * windowZoom();
}
inline QSize zoomed(QSize s)
{
    return s * windowZoom();
}
inline QRect zoomed(const QRect &r)
{
    return {zoomed(r.topLeft()), zoomed(r.size())};
}

// `control` at `rect` (1x, in its parent), at every zoom from now on.
void setZoomedGeometry(QWidget *control, const QRect &rect);
// A window of the fixed client size `size` (1x), at every zoom.
void setZoomedFixedSize(QWidget *window, QSize size);
// `control`'s font at `pixelSize` (1x), at every zoom.
void setZoomedFontSize(QWidget *control, int pixelSize);
// Runs `again` after each later applyZoom() that reaches `control`: for
// what follows from its zoomed size (a text aligned by its width, a picture
// of the zoom's drawing).
void onZoom(QWidget *control, std::function<void()> again);

// Puts windowZoom() in force in `window` and in every control and window
// under it: geometry, fixed sizes, fonts, then the onZoom() hooks.
void applyZoom(QWidget *window);

}  // namespace wurlo
