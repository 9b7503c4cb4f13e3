#pragma once
// Linux only (files_linux.cpp): the XDG base directory rule for the per-user
// data folder, from its two variables.

#include <QByteArray>

namespace wurlo {

// $XDG_DATA_HOME/wurlo when `xdgDataHome` is an absolute path, else
// <home>/.local/share/wurlo; empty when neither gives an absolute path.
QByteArray userDataFolder(const QByteArray &xdgDataHome, const QByteArray &home);

}  // namespace wurlo
