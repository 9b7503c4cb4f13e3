// Windows always has its desktop, and Qt its windows platform: nothing to
// check or choose before the application object exists. Qt's own options
// (-platform) reach Qt as they are.

#include "ui/platform/process/display.h"

namespace wurlo {

bool prepareDisplay(const QtOptions &)
{
    return true;
}

}  // namespace wurlo
