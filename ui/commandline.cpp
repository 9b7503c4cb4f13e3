#include "ui/commandline.h"

#include "ui/platform/files/files.h"
#include "ui/platform/process/plumbing.h"
#include "ui/version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <vector>

namespace wurlo {

namespace {

// Options QGuiApplication and QApplication take for themselves (-platform
// xcb, -style ...); accepted here so they reach Qt, but not listed.
constexpr const char *kQtOptionsWithValue[] = {"platform", "platformpluginpath", "platformtheme", "plugin",
                                               "qwindowgeometry", "qwindowicon", "qwindowtitle", "session",
                                               "display", "geometry", "style", "stylesheet"};
constexpr const char *kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

QString tryHelp(const QString &what)
{
    return QStringLiteral("wurlo: %1\nTry 'wurlo --help' for more information.\n").arg(what);
}

}  // namespace

CommandLine parseCommandLine(const QStringList &args)
{
    QCommandLineParser parser;
    // "-platform xcb" is one option, as Qt spells its own.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Steer Wurlo, a creature of chained segments, across the display of a handset.\n"
                       "The game keeps its settings and best score in wurlo.ini and plays mampf.wav,\n"
                       "crash.wav and rekord.wav when it finds them, both in the current folder unless\n"
                       "an option below chooses another."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("Keep wurlo.ini in <folder> and play the sound files found there."),
                                     QStringLiteral("folder"));
    const QCommandLineOption userData(
        QStringLiteral("user-data"),
        QStringLiteral("Keep wurlo.ini in the per-user data folder, %1, made when missing. The menu entry uses this.")
            .arg(userDataFolderHelp()));
    parser.addOptions({help, version, dataDir, userData});
    for (const char *name : kQtOptionsWithValue) {
        QCommandLineOption o(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(o);
    }
    for (const char *name : kQtFlags) {
        QCommandLineOption o(QString::fromLatin1(name));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(o);
    }

    CommandLine cl;
    auto fail = [&cl](const QString &what) {
        cl.action = CommandLine::Action::Fail;
        cl.text = tryHelp(what);
        return cl;
    };
    if (!parser.parse(args))
        return fail(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    if (parser.isSet(help)) {
        cl.action = CommandLine::Action::ShowHelp;
        cl.text = parser.helpText();
        return cl;
    }
    if (parser.isSet(version)) {
        cl.action = CommandLine::Action::ShowVersion;
        cl.text = QStringLiteral("Wurlo %1\n").arg(QLatin1String(kVersion));
        return cl;
    }
    if (parser.isSet(dataDir) && parser.isSet(userData))
        return fail(QStringLiteral("--data-dir and --user-data exclude each other"));
    if (parser.isSet(dataDir)) {
        // The last one counts, as with most programs.
        cl.folder = parser.values(dataDir).constLast();
        if (!QFileInfo(cl.folder).isDir())
            return fail(QStringLiteral("'%1' is not a folder").arg(cl.folder));
    } else if (parser.isSet(userData)) {
        cl.folder = userDataFolder();
        cl.createFolder = true;
    }
    return cl;
}

std::optional<int> handleCommandLine(int argc, char **argv)
{
    if (argc <= 1)  // nothing to read: the current folder, as always
        return std::nullopt;
    CommandLine cl;
    {
        // The parser wants an application; this one is gone before the
        // real one is made, and it needs no display.
        int n = argc;
        std::vector<char *> args(argv, argv + argc + 1);
        QCoreApplication probe(n, args.data());
        cl = parseCommandLine(QCoreApplication::arguments());
    }
    if (cl.action != CommandLine::Action::Run)
        attachParentConsole();
    switch (cl.action) {
    case CommandLine::Action::ShowHelp:
    case CommandLine::Action::ShowVersion:
        std::fputs(cl.text.toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Action::Fail:
        std::fputs(cl.text.toLocal8Bit().constData(), stderr);
        return 2;
    case CommandLine::Action::Run:
        break;
    }
    if (cl.folder.isEmpty())
        return std::nullopt;
    // Only the game's own folder is made private; the ones above it are the
    // desktop's and get the usual permissions.
    const QFileInfo info(cl.folder);
    if (cl.createFolder && !info.exists()
        && !(QDir().mkpath(info.absolutePath())
             && makeUserDataFolder(cl.folder))) {
        std::fprintf(stderr, "wurlo: cannot create the folder %s\n", qPrintable(cl.folder));
        return 1;
    }
    if (!QDir::setCurrent(cl.folder)) {
        std::fprintf(stderr, "wurlo: cannot use the folder %s\n", qPrintable(cl.folder));
        return 1;
    }
    return std::nullopt;
}

}  // namespace wurlo
