// The command line of the real binary, with no display at all: help and
// version print and succeed, mistakes get a message and status 2, and no
// window is ever attempted (without a display that would abort the program).

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Outcome {
    int status = -1;
    QString out, err;
};

// The environment of a machine without any display.
QProcessEnvironment noDisplay()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE",
                             "XDG_DATA_HOME"})
        env.remove(QString::fromLatin1(name));
    return env;
}

Outcome runWithoutDisplay(const QStringList &args, const QString &xdgDataHome = {},
                          const QString &workDir = {})
{
    QProcessEnvironment env = noDisplay();
    if (!xdgDataHome.isEmpty())
        env.insert(QStringLiteral("XDG_DATA_HOME"), xdgDataHome);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workDir);
    p.start(QStringLiteral(WURLO_BINARY), args);
    Outcome r;
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    if (p.exitStatus() == QProcess::NormalExit)
        r.status = p.exitCode();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

TEST(CommandLine, HelpAndVersionPrintAndSucceedWithoutADisplay)
{
    struct Case {
        QStringList args;
        QString expected;  // contained in the output
    };
    const Case cases[] = {
        {{QStringLiteral("--help")}, QStringLiteral("--user-data")},
        {{QStringLiteral("-h")}, QStringLiteral("--data-dir <folder>")},
        // The version, and the terms the game may be passed on under.
        {{QStringLiteral("--version")}, QStringLiteral("Wurlo " WURLO_VERSION "\nFreeware: frei zum Weitergeben\n")},
        {{QStringLiteral("-v")}, QStringLiteral("Wurlo " WURLO_VERSION "\nFreeware: frei zum Weitergeben\n")},
        // Qt's own options pass through to Qt.
        {{QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("--version")},
         QStringLiteral("Wurlo " WURLO_VERSION "\n")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const Outcome r = runWithoutDisplay(c.args);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(c.expected)) << r.out.toStdString();
        EXPECT_EQ(r.err, QString());
    }
}

TEST(CommandLine, MistakesGetAMessageAndStatus2AndNoWindow)
{
    struct Case {
        QStringList args;
        QString message;  // contained in what goes to stderr
    };
    const Case cases[] = {
        {{QStringLiteral("--bogus")}, QStringLiteral("Unknown option 'bogus'")},
        {{QStringLiteral("-x")}, QStringLiteral("Unknown option 'x'")},
        {{QStringLiteral("extra")}, QStringLiteral("unexpected argument 'extra'")},
        {{QStringLiteral("--data-dir")}, QStringLiteral("Missing value after '--data-dir'")},
        {{QStringLiteral("--data-dir"), QStringLiteral("/no/such/folder")},
         QStringLiteral("'/no/such/folder' is not a folder")},
        {{QStringLiteral("--data-dir"), QStringLiteral("."), QStringLiteral("--user-data")},
         QStringLiteral("exclude each other")},
        // A launcher passing a variable that is not set: Qt would abort.
        {{QStringLiteral("-platform"), QString()}, QStringLiteral("the option '-platform' needs a value")},
        {{QStringLiteral("-display"), QString()}, QStringLiteral("the option '-display' needs a value")},
        // Nor may a list of platforms name none.
        {{QStringLiteral("-platform"), QStringLiteral(";")}, QStringLiteral("the option '-platform' names no platform")},
        {{QStringLiteral("-platform"), QStringLiteral(":")}, QStringLiteral("the option '-platform' names no platform")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const Outcome r = runWithoutDisplay(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("wurlo --help"))) << r.err.toStdString();
        EXPECT_EQ(r.out, QString());
    }
}

// Qt's platform chosen in the environment, naming none: a mistake, where Qt
// would abort. -platform chooses over it, and help and version need none.
TEST(CommandLine, APlatformListInTheEnvironmentThatNamesNoneGetsStatus2)
{
    const auto run = [](const char *list, const QStringList &args) {
        QProcessEnvironment env = noDisplay();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(list));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(WURLO_BINARY), args);
        Outcome r;
        if (p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit)
            r.status = p.exitCode();
        r.err = QString::fromLocal8Bit(p.readAllStandardError());
        return r;
    };
    for (const char *list : {";", ":", ";:;"})
        for (const QStringList &args : {QStringList(), QStringList{QStringLiteral("--data-dir"), QStringLiteral(".")}}) {
            SCOPED_TRACE(list);
            const Outcome r = run(list, args);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.err.toStdString(), "wurlo: QT_QPA_PLATFORM='" + std::string(list)
                                               + "' names no platform: unset it, or name one\n");
        }
    EXPECT_EQ(run(";", {QStringLiteral("-platform"), QStringLiteral("xcb")}).status, 1) << "X11, not there";
    EXPECT_EQ(run(";", {QStringLiteral("--version")}).status, 0);
}

TEST(CommandLine, AUserDataFolderThatCannotBeMadeIsReportedWithStatus1)
{
    // A file where the data folder's parent should be.
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("data"));
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const Outcome r =
        runWithoutDisplay({QStringLiteral("--user-data"), QStringLiteral("-platform"), QStringLiteral("offscreen")}, blocker);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("cannot create the folder ") + blocker + QStringLiteral("/wurlo")))
        << r.err.toStdString();
}

// The game started in `workDir` on Qt's offscreen platform: once it is up
// (it catches SIGTERM), it is asked to close as at logout. Returns its exit
// status, or -1 when it did not start, did not close or ended otherwise.
// `started` looks at the running game.
int runUntilUp(QProcess &game, const std::function<void(qint64 pid)> &started = {})
{
    if (!game.waitForStarted(5000))
        return -1;
    const QString status = QStringLiteral("/proc/%1/status").arg(game.processId());
    bool up = false;
    for (int i = 0; i < 500 && !up; ++i) {
        QFile f(status);
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray &line : f.readAll().split('\n'))
                if (line.startsWith("SigCgt:"))
                    up = line.mid(7).trimmed().toULongLong(nullptr, 16) & (1ull << (SIGTERM - 1));
        if (!up && game.waitForFinished(20))
            return -1;
    }
    if (up && started)
        started(game.processId());
    game.terminate();
    if (!game.waitForFinished(10000)) {
        game.kill();
        game.waitForFinished();
        return -1;
    }
    return game.exitStatus() == QProcess::NormalExit && up ? game.exitCode() : -1;
}

}  // namespace

TEST(CommandLine, QtsOwnOptionsAreTakenWithOrWithoutAValue)
{
    // Each is one of Qt's: the application object's, the widgets', or the X11
    // platform's, which ignores them on the offscreen platform.
    const QStringList cases[] = {
        {QStringLiteral("-platform"), QStringLiteral("offscreen")},
        {QStringLiteral("--platform"), QStringLiteral("offscreen")},
        {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-name"), QStringLiteral("x"),
         QStringLiteral("-visual"), QStringLiteral("0x21"), QStringLiteral("-nograb"), QStringLiteral("-title"),
         QStringLiteral("t"), QStringLiteral("-style=fusion"), QStringLiteral("-qmljsdebugger=port:3768"),
         QStringLiteral("-qdebug"), QStringLiteral("-testability"), QStringLiteral("-reverse")},
    };
    for (const QStringList &args : cases) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        QTemporaryDir dir;
        QProcess game;
        game.setProcessEnvironment(noDisplay());
        game.setWorkingDirectory(dir.path());
        game.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        game.start(QStringLiteral(WURLO_BINARY), args);
        EXPECT_EQ(runUntilUp(game), 0);
        EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("wurlo.ini")))) << "closed as at logout";
    }
}

TEST(CommandLine, TheUserDataFolderFollowsTheXdgRulesAndIsMadeOnlyWhenTheGameCanStart)
{
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home")), work = dir.filePath(QStringLiteral("work"));
    ASSERT_TRUE(QDir().mkpath(home) && QDir().mkpath(work));

    // No display: nothing is made.
    const QString data = dir.filePath(QStringLiteral("data"));
    const Outcome r = runWithoutDisplay({QStringLiteral("--user-data")}, data, work);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("Wurlo: no display found"))) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(data)) << "made before the game knew it could start";

    // A relative XDG_DATA_HOME counts as unset.
    QProcess game;
    QProcessEnvironment env = noDisplay();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), QStringLiteral("rel"));
    game.setProcessEnvironment(env);
    game.setWorkingDirectory(work);
    game.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    game.start(QStringLiteral(WURLO_BINARY),
               {QStringLiteral("--user-data"), QStringLiteral("-platform"), QStringLiteral("offscreen")});
    EXPECT_EQ(runUntilUp(game), 0);
    EXPECT_TRUE(QFile::exists(home + QStringLiteral("/.local/share/wurlo/wurlo.ini")));
    EXPECT_EQ(QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

TEST(CommandLine, ADataFolderWhoseNameIsNotUtf8IsUsed)
{
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path()) + "/caf\xe9 \xff";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    QProcess game;
    game.setProcessEnvironment(noDisplay());
    game.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Only the shell can hand over bytes that are no UTF-8.
    game.start(QStringLiteral("/bin/sh"),
               {QStringLiteral("-c"),
                QStringLiteral("exec \"$0\" --data-dir \"$1/$(printf 'caf\\351 \\377')\" -platform offscreen"),
                QStringLiteral(WURLO_BINARY), dir.path()});
    QByteArray cwd;
    EXPECT_EQ(runUntilUp(game,
                         [&](qint64 pid) {
                             char buf[4096];
                             const ssize_t n = ::readlink(QByteArray("/proc/" + QByteArray::number(pid) + "/cwd").constData(),
                                                          buf, sizeof buf);
                             cwd = QByteArray(buf, n > 0 ? int(n) : 0);
                         }),
              0)
        << "refused or did not start";
    EXPECT_EQ(cwd.toHex(' ').toStdString(), folder.toHex(' ').toStdString());
}
