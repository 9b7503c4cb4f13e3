#pragma once
// The zoom: the whole game in whole steps larger, Ctrl+Plus and Ctrl+Minus,
// Ctrl+0 back to the size the screen gives it; --zoom N to start at N; the
// zoom in force kept in wurlo.ini as "zoom=N". Never larger than the screen
// the window is on has room for.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>
#include <array>
#include <optional>

class QString;

namespace wurlo {

inline constexpr int kMaxZoom = 4;

// The words in wurlo.ini: index i stands for the zoom i + 1, 1 the default
// (never written).
inline constexpr std::array<const char *, kMaxZoom> kZoomCodes = {"1", "2", "3", "4"};

enum class ZoomKey { None, In, Out, Reset };

// Ctrl with Plus, "=" (Plus without Shift on many keyboards) or the
// keypad's +: larger; Ctrl with Minus or the keypad's -: smaller; Ctrl+0
// (either 0): back to 1. Shift may be held; Alt or Meta make it none.
ZoomKey zoomKeyFor(int qtKey, Qt::KeyboardModifiers modifiers);

// The largest zoom, 1 to kMaxZoom, whose window (kWindowSize times it)
// fits wholly into `available`, the screen's free area (a panel's strut
// left out); 1 where not even that fits.
int zoomCap(QSize available);

// The zoom after `key` at `zoom`, never above `cap`: a step up stops at
// the cap, a step down at 1.
int zoomAfter(ZoomKey key, int zoom, int cap);

// Where a window of `size` whose top-left corner is at `topLeft` goes:
// there, moved just enough to lie wholly in `available` (its top-left edge
// first where it is larger).
QPoint zoomedPlace(QPoint topLeft, QSize size, const QRect &available);

// --zoom's value: 1 to kMaxZoom, as a decimal number.
std::optional<int> zoomNamed(const QString &word);

}  // namespace wurlo
