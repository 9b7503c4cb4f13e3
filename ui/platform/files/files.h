#pragma once
// The player's folders: how they are named, found, made and entered, and
// where the per-user one lies. One implementation for each system:
// files_linux.cpp and files_windows.cpp; what only one system has is in
// files_linux.h and files_windows.h. Reading the files the player puts
// there: regularfile.h and settingsfile.h.

#include <QByteArray>
#include <QString>

namespace wurlo {

// Folders by the names the file system gives them: bytes, which on Linux
// need not be UTF-8 (Qt would decode such a name lossily and then miss the
// folder). On Windows the bytes are the UTF-8 form of its UTF-16 names.
bool isFolder(const QByteArray &path);
// Makes the folder where missing, with the folders above it; only the last
// one is private.
bool makeFolder(const QByteArray &path);
bool enterFolder(const QByteArray &path);
// Such a name, or a word of the command line, as text.
QString fromNativeBytes(const QByteArray &bytes);

// The per-user data folder (--user-data); empty when none can be found. On
// Linux as the XDG base directory rules place it: $XDG_DATA_HOME/wurlo when
// that is an absolute path, else <home>/.local/share/wurlo. The home folder
// is $HOME, or without it the account's own. On Windows %APPDATA%\Wurlo.
QByteArray userDataFolder();
// Whether the game, given no folder on its command line, keeps its files in
// the per-user data folder rather than the working folder: on Windows when
// it was started in its own installation folder and may not write there.
bool useUserDataByDefault();
// How the help names it, and what to do when there is none.
QString userDataFolderHelp();
QString userDataFolderMissing();

}  // namespace wurlo
