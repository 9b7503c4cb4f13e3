#pragma once
// Work put off until the start is on the screen: the program shows its first
// window as soon as it can and does the rest while the player looks at it.

#include <QWidget>

#include <functional>

namespace wurlo {

// Runs `f` once, right after `w` has first been painted on the screen: for
// work that nothing on the screen waits for.
void afterFirstPaint(QWidget *w, std::function<void()> f);

}  // namespace wurlo
