#pragma once
// Reading a small file the player put beside the game, without ever waiting
// on what sits at its name: the check is made on the open file itself, so a
// FIFO or a device swapped in meanwhile is no file and blocks nothing. One
// implementation for each system: regularfile_linux.cpp and
// regularfile_windows.cpp.

#include <QByteArray>
#include <QString>
#include <optional>

namespace wurlo {

// Nothing when there is no regular file to read at `path` (none, unreadable,
// a folder, a FIFO, a device). Otherwise its bytes, which are none when it is
// larger than `maxSize` or cannot be read. A relative path is taken relative
// to the working folder as it is, whatever the folder's name.
std::optional<QByteArray> readRegularFile(const QString &path, qint64 maxSize);

}  // namespace wurlo
