/*
 * Turns the raw words of the command line into a CommandLine, answers help, version and usage
 * errors on the console, and settles which folder the run works in. The words are read twice: Qt's
 * parser checks them in decoded form, then givenValues() walks the same words as bytes to pick out
 * the folder and the values meant for Qt. The second reading relies on the first having accepted
 * the line, so its rules for what counts as an option or a value have to match the parser's.
 * handleCommandLine() and useFolder() both return an exit code when the run should end and nullopt
 * when it should go on. useFolder() works from the CommandLine the parsing has filled.
 */
#include "ui/commandline.h"

#include "ui/platform/files/files.h"
#include "ui/platform/process/plumbing.h"
#include "ui/version.h"
#include "ui/zoom.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <algorithm>
#include <iterator>

namespace wurlo {

namespace {

// The options Qt 6 takes for itself (-platform xcb, -name x, ...): those of
// the application objects (QCoreApplication, QGuiApplication and
// QApplication) and of the X11 platform. Accepted here so they reach Qt, but
// not listed. Qt takes a value as the next word; -style, -stylesheet and
// -qmljsdebugger also take "=value".
constexpr const char *kQtOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry", "qwindowicon",
    "icon", "qwindowtitle", "title", "session", "style", "stylesheet", "qmljsdebugger", "display", "name", "visual"};
// Options that stand alone. They are declared to the parser only so that it doesn't refuse them as
// unknown; givenValues() passes over them without taking the next word.
constexpr const char *kQtFlags[] = {"reverse", "testability", "widgetcount", "qdebug", "qdevel", "nograb", "dograb"};

// Whether the next word belongs to this option when no "=" is given. It has to agree with the
// options parseCommandLine() declares with a value name. If one were missing here, in "--lang
// -platform x" the word "-platform" would be read as an option, although the parser took it as the
// value of lang.
bool takesValue(const QByteArray &name)
{
    return name == "data-dir" || name == "lang" || name == "zoom"
           || std::find(std::begin(kQtOptionsWithValue), std::end(kQtOptionsWithValue), name)
                  != std::end(kQtOptionsWithValue);
}

// An unset optional means the option was not given, which is different from one given with an
// empty value.
struct GivenValues {
    std::optional<QByteArray> dataDir;
    QtOptions qt;
};

// The values of a command line the parser has accepted, byte for byte: the
// parser only sees them decoded, and a name that is no UTF-8 would be lost.
GivenValues givenValues(const QByteArrayList &args)
{
    GivenValues given;
    // Word 0 is the program itself.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QByteArray &arg = args[i];
        // A bare "--" ends the options; what follows is positional, even if it starts with a dash.
        if (arg == "--")
            break;
        // A lone "-" is no option but a positional word.
        if (arg.size() < 2 || arg[0] != '-')
            continue;
        // One dash or two mean the same, as the parser reads single-dash words as long options.
        // "-data-dir=a=b" is cut at the first "=" only, giving the name "data-dir" and the value
        // "a=b".
        QByteArray name = arg.mid(arg.startsWith("--") ? 2 : 1);
        std::optional<QByteArray> value;
        const qsizetype assign = name.indexOf('=');
        if (assign >= 0) {
            value = name.mid(assign + 1);
            name.truncate(assign);
        } else if (takesValue(name) && i + 1 < args.size()) {
            // Stepping over the value keeps it from being read as an option itself: in "-title
            // --user-data" the second word is only a title.
            value = args[++i];
        }
        // Tested before the "=" case below, because the game's own option takes its value in
        // either form. For a repeated option the later value replaces the earlier one.
        if (name == "data-dir")
            given.dataDir = value;
        else if (assign >= 0)
            continue;  // Qt reads "-platform=x" as no option of its own
        else if (name == "platform")
            given.qt.platform = value;
        else if (name == "display")
            given.qt.display = value;
        else if (name == "platformpluginpath")
            given.qt.pluginPath = value;
    }
    return given;
}

// Both the parser's messages and the ones written here go through this, so each usage error of
// parseCommandLine() has the same shape and ends with a newline.
QString tryHelp(const QString &what)
{
    return QStringLiteral("wurlo: %1\nTry 'wurlo --help' for more information.\n").arg(what);
}

}  // namespace

// Checks run in a fixed order: faults in the words themselves come first, then help, then version,
// then the values of the game's own options. So "--help nonsense" is an error, while "--help
// --lang xx" still shows the help. The first fault found ends the parsing.
CommandLine parseCommandLine(const QByteArrayList &args)
{
    QCommandLineParser parser;
    // "-platform xcb" is one option, as Qt spells its own.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Steer Wurlo, a creature of chained segments, across the display of a handset.\n"
                       "The game keeps its settings and best score in wurlo.ini and plays mampf.wav,\n"
                       "crash.wav and rekord.wav when it finds them, both in the current folder unless\n"
                       "an option below chooses another.\n"
                       "\n"
                       "Keys: Enter or the green key starts a game and resumes a paused one; Escape or\n"
                       "the right softkey pauses; the digits 1-9 (main keys or keypad, also without\n"
                       "Num Lock) and the arrow keys steer, as do presses on the display. F10 or the\n"
                       "Menu key is the left softkey (the menu), Page Up and Page Down the rocker, F1\n"
                       "the \"?\" (the instructions), Ctrl+Q or Alt+F4 the red key (the end); the arrows\n"
                       "up and down move through the menu while it is shown. M switches the sound off\n"
                       "and on; P has a screen reader say the score and the best score. L switches\n"
                       "between German and English while no game is under way, and the game keeps the\n"
                       "language for its next start. H switches the high-contrast display (black on\n"
                       "pale green) on and off at any time; it is kept too, and on Windows it starts\n"
                       "on while the system's high contrast is. Ctrl+Plus and Ctrl+Minus make the whole\n"
                       "game a whole step larger or smaller (up to 4 times its size, as far as the\n"
                       "screen has room for), Ctrl+0 brings it back; the zoom is kept too.\n"
                       "\n"
                       "A game pad plays too: the d-pad or the left stick steers, Start or A is Enter,\n"
                       "B or Back is Escape, Y (or X) is F10, the shoulder buttons are Page Up and Page\n"
                       "Down; on a Nintendo pad A and B as labelled. A pad pulled out pauses the game."));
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
    const QCommandLineOption lang(
        QStringLiteral("lang"),
        QStringLiteral("Speak <language>: de (German, the default) or en (English). The choice is kept in wurlo.ini; "
                       "the system's locale never chooses."),
        QStringLiteral("language"));
    const QCommandLineOption highContrast(QStringLiteral("high-contrast"),
                                          QStringLiteral("Start with the high-contrast display (H switches it)."));
    const QCommandLineOption zoom(
        QStringLiteral("zoom"),
        QStringLiteral("Start at <n> times the size: 1 to 4, at most what the screen has room for. Kept in wurlo.ini "
                       "(Ctrl+Plus, Ctrl+Minus and Ctrl+0 change it)."),
        QStringLiteral("n"));
    parser.addOptions({help, version, dataDir, userData, lang, highContrast, zoom});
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
    // Marks the shared result as failed and returns a copy of it, so a check can report and leave
    // in one statement.
    auto fail = [&cl](const QString &what) {
        cl.action = CommandLine::Action::Fail;
        cl.text = tryHelp(what);
        return cl;
    };
    QStringList decoded;
    for (const QByteArray &arg : args)
        decoded << fromNativeBytes(arg);
    // parse() only reports a fault, where process() would print and end the program itself; the
    // caller keeps control of output and exit code.
    if (!parser.parse(decoded))
        return fail(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    // An empty value (a launcher passing a variable that is not set) is no
    // value: Qt aborts on an empty platform, and reads an empty X display as
    // none at all.
    for (const char *name : kQtOptionsWithValue)
        if (parser.values(QString::fromLatin1(name)).contains(QString()))
            return fail(QStringLiteral("the option '-%1' needs a value").arg(QLatin1String(name)));
    // Nor is a list of platforms without a name in it (";", ":"): Qt would
    // abort on it too.
    const GivenValues given = givenValues(args);
    if (given.qt.platform && platformNames(*given.qt.platform).isEmpty())
        return fail(QStringLiteral("the option '-platform' names no platform: '%1'")
                        .arg(fromNativeBytes(*given.qt.platform)));
    if (parser.isSet(help)) {
        cl.action = CommandLine::Action::ShowHelp;
        // Only one application object may exist at a time, so a temporary one is made only when
        // there is none. It is gone again at the end of its block, leaving room for the real one.
        if (QCoreApplication::instance()) {
            cl.text = parser.helpText();
        } else {
            // The help's usage line names the program as the application
            // object knows it; this one needs no display.
            int n = 1;
            // The application object keeps references to the count and the argument array, so
            // these have to be declared before it and outlive it.
            QByteArray program = args.value(0);
            char *argv[] = {program.data(), nullptr};
            QCoreApplication probe(n, argv);
            cl.text = parser.helpText();
        }
        return cl;
    }
    if (parser.isSet(version)) {
        cl.action = CommandLine::Action::ShowVersion;
        cl.text = QStringLiteral("Wurlo %1\n%2\n").arg(QLatin1String(kVersion), QLatin1String(kTerms));
        return cl;
    }
    if (parser.isSet(dataDir) && parser.isSet(userData))
        return fail(QStringLiteral("--data-dir and --user-data exclude each other"));
    cl.qt = given.qt;
    if (parser.isSet(dataDir)) {
        // The last one counts, as with most programs.
        cl.folder = given.dataDir.value_or(QByteArray());
        // The check uses the raw bytes, the message the decoded text; a folder name that is not
        // valid UTF-8 still reaches the file system unchanged.
        if (!isFolder(cl.folder))
            return fail(QStringLiteral("'%1' is not a folder").arg(parser.values(dataDir).constLast()));
    }
    cl.userData = parser.isSet(userData);
    if (parser.isSet(lang)) {
        const QString code = parser.values(lang).constLast();
        cl.language = languageNamed(code);
        if (!cl.language)
            return fail(QStringLiteral("unknown language '%1' (de or en)").arg(code));
    }
    cl.highContrast = parser.isSet(highContrast);
    if (parser.isSet(zoom)) {
        const QString n = parser.values(zoom).constLast();
        cl.zoom = zoomNamed(n);
        if (!cl.zoom)
            return fail(QStringLiteral("unknown zoom '%1' (1 to %2)").arg(n).arg(kMaxZoom));
    }
    return cl;
}

// Returns 0 after help or version, 2 after a usage error, and nullopt when the game should start.
// Without arguments `cl` stays as the caller passed it, but the environment is still checked.
std::optional<int> handleCommandLine(int argc, char **argv, CommandLine &cl)
{
    if (argc > 1)  // else nothing to read: the current folder, as always
        cl = parseCommandLine(commandLineWords(argc, argv));
    // Qt reads its platform from the environment where the command line
    // names none; an empty value there is no choice, a list naming no
    // platform would make Qt abort.
    const QByteArray qpaPlatform = qgetenv("QT_QPA_PLATFORM");
    // A platform named on the command line wins, so the variable is not looked at then. Help and
    // version are answered even if the variable is unusable.
    if (cl.action == CommandLine::Action::Run && !cl.qt.platform && !qpaPlatform.isEmpty()
        && platformNames(qpaPlatform).isEmpty()) {
        cl.action = CommandLine::Action::Fail;
        cl.text = QStringLiteral("wurlo: QT_QPA_PLATFORM='%1' names no platform: unset it, or name one\n")
                      .arg(fromNativeBytes(qpaPlatform));
    }
    switch (cl.action) {
    case CommandLine::Action::ShowHelp:
    case CommandLine::Action::ShowVersion:
        printOut(cl.text);
        return 0;
    case CommandLine::Action::Fail:
        printError(cl.text);
        return 2;
    case CommandLine::Action::Run:
        break;
    }
    return std::nullopt;
}

// Has the run work in the chosen folder. Returns nullopt on success and 1 when the folder can't be
// found, made or entered, after printing the reason.
std::optional<int> useFolder(const CommandLine &cl)
{
    QByteArray folder = cl.folder;
    // The per-user folder is used when asked for, or by default when no folder was named; a folder
    // from --data-dir therefore beats the default. If neither applies, `folder` stays empty and
    // the run remains in the current folder.
    if (cl.userData || (folder.isEmpty() && useUserDataByDefault())) {
        folder = userDataFolder();
        if (folder.isEmpty()) {
            printError(QStringLiteral("wurlo: cannot find the per-user data folder: %1\n").arg(userDataFolderMissing()));
            return 1;
        }
        if (!makeFolder(folder)) {
            // The name is printed as bytes, without a detour through decoded text that could alter
            // it.
            printErrorBytes("wurlo: cannot create the folder " + folder + '\n');
            return 1;
        }
    }
    if (!folder.isEmpty() && !enterFolder(folder)) {
        printErrorBytes("wurlo: cannot use the folder " + folder + '\n');
        return 1;
    }
    return std::nullopt;
}

}  // namespace wurlo
