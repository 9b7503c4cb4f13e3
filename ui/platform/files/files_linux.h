#pragma once
// Linux only (files_linux.cpp, regularfile_linux.cpp,
// settingsfile_linux.cpp): the XDG base directory rule for the per-user
// data folder, from its two variables, and opening only what is a regular
// file.

#include <QByteArray>

namespace wurlo {

// $XDG_DATA_HOME/wurlo when `xdgDataHome` is an absolute path, else
// <home>/.local/share/wurlo; empty when neither gives an absolute path.
QByteArray userDataFolder(const QByteArray &xdgDataHome, const QByteArray &home);

// The regular file (or the one a link leads to) at `name`, opened with
// `flags` (O_RDONLY, O_RDWR; never creating one) and checked again once
// open; -1 for anything else. A FIFO or a device is never opened: opening
// a FIFO waits for a writer, and opening a device may set it going.
int openRegular(const QByteArray &name, int flags);

}  // namespace wurlo
