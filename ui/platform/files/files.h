#pragma once
// The per-user folder, where it lies on each system and how it is made. One
// implementation for each system: files_linux.cpp and files_windows.cpp.
// Reading files the player put there: regularfile.h and settingsfile.h.

#include <QString>

namespace wurlo {

// The per-user data folder (--user-data): $XDG_DATA_HOME/wurlo
// (~/.local/share/wurlo) on Linux, %APPDATA%\Wurlo on Windows.
QString userDataFolder();
// The same as the help names it.
QString userDataFolderHelp();
// Makes the per-user data folder (the folders above it exist), readable by
// the player only.
bool makeUserDataFolder(const QString &path);

}  // namespace wurlo
