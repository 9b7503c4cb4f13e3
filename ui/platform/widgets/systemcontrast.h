#pragma once
// The system's own high-contrast mode, where the system has one.

#include <QObject>
#include <functional>

namespace wurlo {

// Whether the system's high-contrast mode is on now (never, where the
// system has none).
bool systemHighContrast();

// Calls `changed` whenever the system says its high-contrast mode may have
// changed, for as long as `context` lives.
void onSystemContrastChange(QObject *context, std::function<void()> changed);

}  // namespace wurlo
