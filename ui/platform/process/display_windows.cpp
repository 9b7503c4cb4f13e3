// Windows always has its desktop: nothing to check before the application
// object exists.

#include "ui/platform/process/display.h"

namespace wurlo {

bool displayReachable()
{
    return true;
}

}  // namespace wurlo
