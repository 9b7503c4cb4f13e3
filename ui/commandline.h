#pragma once
// The command line: --help, --version and the folder the game keeps its
// files in. Read before the window system is touched, so help, version and
// mistakes on the command line need no display.

#include <QString>
#include <QStringList>
#include <optional>

namespace wurlo {

struct CommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, Fail };
    Action action = Action::Run;
    // Where wurlo.ini and the sound files live; empty: the current folder.
    QString folder;
    // The per-user data folder was asked for: create it when missing.
    bool createFolder = false;
    // Help, version or what is wrong, ready to print.
    QString text;
};

// `args` as QCoreApplication::arguments() gives them, program name first.
// Needs a QCoreApplication.
CommandLine parseCommandLine(const QStringList &args);

// Runs first in main(): prints help, version or the mistake and returns the
// exit status (0, or 2 for a bad command line, 1 when the folder cannot be
// used), or moves into the chosen folder and returns nothing: go on.
std::optional<int> handleCommandLine(int argc, char **argv);

}  // namespace wurlo
