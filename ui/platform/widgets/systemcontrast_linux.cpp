#include "ui/platform/widgets/systemcontrast.h"

namespace wurlo {

// The desktops' own high-contrast themes change the widgets' colours, not a
// game's pictures, and tell no program that asks: the player's H decides.
bool systemHighContrast()
{
    return false;
}

void onSystemContrastChange(QObject *, std::function<void()>) {}

}  // namespace wurlo
