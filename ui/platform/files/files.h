#pragma once
// The file system where the systems differ: what a path names, opening only
// regular files, getting written bytes onto the disk, and the per-user
// folder. One implementation for each system: files_linux.cpp and
// files_windows.cpp.

#include <QFile>
#include <QString>

namespace wurlo {

// What `path` names, found out without opening it for reading (which waits
// for a writer on a FIFO and reads a device's input). A link counts as what
// it leads to.
enum class FileKind { Missing, Regular, Other };
FileKind fileKind(const QString &path);

// Opens `path` for reading when it is a regular file (or a link to one),
// checked again on the opened handle, and nothing else. Never waits.
bool openRegularFile(const QString &path, QFile &f);

// Puts what was written to `f` onto the disk. False when the disk refuses:
// some file systems report a full disk only here.
bool syncToDisk(QFileDevice &f);

// The per-user data folder (--user-data): $XDG_DATA_HOME/wurlo
// (~/.local/share/wurlo) on Linux, %APPDATA%\Wurlo on Windows.
QString userDataFolder();
// The same as the help names it.
QString userDataFolderHelp();
// Makes the per-user data folder (the folders above it exist), readable by
// the player only.
bool makeUserDataFolder(const QString &path);

}  // namespace wurlo
