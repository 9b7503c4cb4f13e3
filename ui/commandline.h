#pragma once
// The command line: --help, --version, the folder the game keeps its files
// in, and Qt's own options, which go on to Qt. Read before the window system
// is touched, so help, version and mistakes on the command line need no
// display.

#include "ui/language.h"
#include "ui/platform/process/windowsystem.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <optional>

namespace wurlo {

struct CommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, Fail };
    Action action = Action::Run;
    // Where wurlo.ini and the sound files live, as the file system names it
    // (any bytes); empty: the current folder.
    QByteArray folder;
    // The per-user data folder was asked for: found, and made when missing,
    // once the game knows it can start.
    bool userData = false;
    // --lang: the language of this run, kept for the next.
    std::optional<Language> language;
    // --high-contrast: this run starts in it, kept for the next.
    bool highContrast = false;
    // --zoom N: this run starts at zoom N (1 to 4), kept for the next.
    std::optional<int> zoom;
    QtOptions qt;
    // Help, version or what is wrong, ready to print.
    QString text;
};

// The words of the command line as the program got them, program name
// first.
CommandLine parseCommandLine(const QByteArrayList &args);

// Runs first in main(): prints help, version or the mistake and returns the
// exit status (0, or 2 for a bad command line or a QT_QPA_PLATFORM that
// names no platform), or returns nothing: go on.
std::optional<int> handleCommandLine(int argc, char **argv, CommandLine &cl);

// Once the game knows it can start: moves into the chosen folder, making
// the per-user one when missing. Returns 1 after saying why when it cannot.
std::optional<int> useFolder(const CommandLine &cl);

}  // namespace wurlo
