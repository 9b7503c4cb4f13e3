#pragma once
// Which window system the program will use, and whether it answers, decided
// before the application object exists: without one, Qt aborts with a
// message about reinstalling. One file for each system:
// windowsystem_linux.cpp (X11 or Wayland, checked; its own declarations in
// windowsystem_linux.h) and windowsystem_windows.cpp (the desktop is always
// there).

#include <QByteArray>
#include <QByteArrayList>
#include <optional>

namespace wurlo {

// Qt's options that decide which window system the program uses, as Qt
// reads them from the command line: each with its value as the next word.
struct QtOptions {
    std::optional<QByteArray> platform{};    // -platform
    std::optional<QByteArray> display{};     // -display, the X server
    std::optional<QByteArray> pluginPath{};  // -platformpluginpath
};

// The platforms a list names, as Qt reads the value of -platform or
// QT_QPA_PLATFORM: the parts of a ';' list in turn, each without the
// options after a ':', in small letters, empty ones skipped. Qt aborts on a
// list that names none.
QByteArrayList platformNames(const QByteArray &list);

// Reads the environment once, chooses, checks that the window system can
// show a window (else prints one line to stderr saying what is missing and
// how to get it, and returns false), and asks Qt for the game's choice.
bool prepareWindowSystem(const QtOptions &given);

}  // namespace wurlo
