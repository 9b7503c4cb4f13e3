#pragma once
// Windows only (files_windows.cpp, regularfile_windows.cpp,
// settingsfile_windows.cpp): what the Windows side of the file system
// shares: names as Windows takes them, and opening only what is a regular
// file. Wide-character calls throughout, so names in any script work.

#include <QString>
#include <string>
#include <windows.h>

namespace wurlo::windows {

// `path` as a name for the system's wide calls; relative stays relative.
// Near or past the length Windows takes without asking (MAX_PATH), the full
// name in its long form (\\?\), which every version takes: a working
// folder of 249 characters still takes a new file beside wurlo.ini.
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

// Whether two names spell the same folder, as Windows compares them: case,
// separators, a trailing separator and "." or ".." parts aside.
bool sameFolder(const QString &a, const QString &b);
// Whether the player may make a new file in `folder`; nothing stays behind.
bool takesNewFiles(const QString &folder);

}  // namespace wurlo::windows
