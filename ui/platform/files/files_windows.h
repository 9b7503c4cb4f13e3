#pragma once
// What the Windows side of the file system shares: names as Windows takes
// them, and opening only what is a regular file. Wide-character calls
// throughout, so names in any script work.

#include <QString>
#include <string>
#include <windows.h>

namespace wurlo::windows {

// `path` as a name for the system's wide calls; relative stays relative.
std::wstring nativeName(const QString &path);

// Names Windows keeps for devices in every folder, with any extension:
// "nul.ini" is the null device too, and so is \\.\NUL.
bool deviceName(const QString &path);

// A file on a disk, not a folder, a device or a pipe; asked of the opened
// handle, which is what will be read or written.
bool regular(HANDLE h);

// `path` opened with `access` when it is a regular file, else
// INVALID_HANDLE_VALUE. Others may go on reading, writing and replacing it.
HANDLE openRegular(const QString &path, DWORD access);

}  // namespace wurlo::windows
