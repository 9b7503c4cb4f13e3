#pragma once
// How the settings file is read and written on this system; what is written
// is settings.cpp's business. Only a regular file is read. A write replaces
// the file in one step where its folder allows, else writes it in place, and
// a write that fails leaves the old file as it was, never an empty one; one
// stopped half-way leaves the old file or the new one.
// Copies of the game closing together take turns. Written once
// (settingsfile.cpp) over each system's steps (settingsfile_p.h).

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <functional>

namespace wurlo {

// Hands the file at `path` to `read` when it is a regular file (or a link to
// one), while no copy of the game writes it. False, reading nothing, for
// anything else: a FIFO or a device in its place is never opened.
bool readSettingsFile(const QString &path, const std::function<void(QFileDevice &)> &read);

// Writes what `bytesFor` returns to `path`, alone among copies of the game.
// `bytesFor` gets the file as it is now, or null when there is none to read.
// Writes nothing, and returns false, where `path` names anything but a
// regular file or nothing, or a file that is write-protected (even for
// root). Returns whether it wrote. `filler` is a byte that the file's
// reader takes for nothing at the end of the file: written in place over a
// longer old file, the new bytes are followed by it up to the old length
// until the rest is cut off, so that a write stopped in between (the
// process killed, the cut refused) never leaves new bytes followed by old.
bool writeSettingsFile(const QString &path, const std::function<QByteArray(QFileDevice *now)> &bytesFor,
                       char filler);

}  // namespace wurlo
