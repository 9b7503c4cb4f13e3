// Windows always has its desktop, and Qt its windows platform: nothing to
// check or choose before the application object exists. Qt's own options
// (-platform) reach Qt as they are.

#include "ui/platform/process/windowsystem.h"

namespace wurlo {

bool prepareWindowSystem(const QtOptions &)
{
    return true;
}

}  // namespace wurlo
