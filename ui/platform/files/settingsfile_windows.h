#pragma once
// Windows only (settingsfile_windows.cpp): what a save does when the system
// would not put its new file in the old one's place.

#include "ui/platform/files/settingsfile_p.h"

#include <windows.h>

namespace wurlo::settingsfile {

// ReplaceFile of the temporary `t` over `name` failed with `error`: the
// temporary, closed, is moved or removed as that leaves the file, and says
// what came of it, as replace() does.
Replaced afterFailedReplace(DWORD error, Temporary &t, const Name &name);

}  // namespace wurlo::settingsfile
