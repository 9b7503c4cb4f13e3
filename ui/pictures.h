#pragma once
// The game's pictures (assets/art.h) as the windows show them: at the
// drawing that suits the screen, shared between windows.

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <functional>

namespace wurlo {

// One of the game's pictures for the application's screen: its drawing at
// artScaleFor(), or at 1x where that is missing.
QPixmap artPixmap(const char *picture);
// The program icon for the window system, which takes every drawing of it
// by its size in pixels and picks the one that fits.
QIcon programIcon();
// The green check mark on the dialogs' OK buttons.
QIcon okIcon();
// Loads the drawing of `picture` at the scale it is handed (2 to 4) when
// called: what a picture control shows on a high-dpi screen or zoomed
// (PictureControl::setHiResArt).
std::function<QImage(int scale)> hiResArt(const char *picture);

}  // namespace wurlo
