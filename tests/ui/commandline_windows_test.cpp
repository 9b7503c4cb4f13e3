// The command line on Windows: --user-data means %APPDATA%\Wurlo, made on
// first use under any name; help, version and mistakes reach whoever
// started the game, with the exit statuses of Linux.

#include "ui/commandline.h"
#include "ui/platform/files/files.h"
#include "ui/version.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace wurlo;

namespace {

// Sets an environment variable for the test's duration.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const QString &value) : name_(name), old_(qgetenv(name))
    {
        qputenv(name, value.toUtf8());
    }
    ~ScopedEnv()
    {
        if (old_.isNull())
            qunsetenv(name_);
        else
            qputenv(name_, old_);
    }

private:
    const char *name_;
    QByteArray old_;
};

}  // namespace

TEST(UserDataOnWindows, IsWurloInTheRoamingApplicationData)
{
    const ScopedEnv appdata("APPDATA", QStringLiteral("C:\\Users\\Spieler\\AppData\\Roaming"));
    EXPECT_EQ(userDataFolder(), QByteArray("C:\\Users\\Spieler\\AppData\\Roaming\\Wurlo"));
    const CommandLine cl = parseCommandLine({"wurlo", "--user-data"});
    EXPECT_EQ(cl.action, CommandLine::Action::Run);
    EXPECT_TRUE(cl.userData);
    EXPECT_TRUE(parseCommandLine({"wurlo", "--help"}).text.contains(QStringLiteral("%APPDATA%\\Wurlo")));
}

// The real program: Qt reads its command line as Windows hands it over.
QString wurloExe()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/wurlo.exe");
}

// The application object is the test program's own (main.cpp).
class RealProgram : public ::testing::Test {};

TEST_F(RealProgram, UserDataIsMadeOnFirstUseUnderAnyName)
{
    QTemporaryDir dir;
    const QString roaming = dir.filePath(QStringLiteral("Anwendungsdaten Ωμέγα 日本"));
    ASSERT_TRUE(QDir().mkdir(roaming));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("APPDATA"), QDir::toNativeSeparators(roaming));
    QProcess game;  // on the offscreen platform: it waits at its splash
    game.setProcessEnvironment(env);
    game.start(wurloExe(), {QStringLiteral("--user-data")});
    ASSERT_TRUE(game.waitForStarted(30000));
    const QString made = roaming + QStringLiteral("/Wurlo");
    for (int i = 0; i < 300 && !QFileInfo(made).isDir() && game.state() == QProcess::Running; ++i)
        QThread::msleep(100);
    EXPECT_TRUE(QFileInfo(made).isDir());
    EXPECT_EQ(game.state(), QProcess::Running) << game.readAllStandardError().toStdString();
    game.kill();
    game.waitForFinished(30000);
}

// The real program, started as a console or a script starts it: its output
// goes to a pipe.
TEST_F(RealProgram, HelpAndVersionArePrintedAndMistakesEndWithStatus2)
{
    const struct {
        QStringList args;
        int status;
        QByteArray out, err;  // what the output starts with, in Linux's line ends
    } cases[] = {
        {{QStringLiteral("--version")}, 0, QByteArray("Wurlo ") + kVersion + "\nFreeware: frei zum Weitergeben\n", {}},
        {{QStringLiteral("--help")}, 0, "Usage: ", {}},
        {{QStringLiteral("--no-such-option")}, 2, {}, "wurlo: Unknown option 'no-such-option'.\n"},
        {{QStringLiteral("extra")}, 2, {}, "wurlo: unexpected argument 'extra'\n"},
        // Qt would abort on a list of platforms that names none.
        {{QStringLiteral("-platform"), QStringLiteral(";")}, 2, {}, "wurlo: the option '-platform' names no platform: ';'\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        QProcess p;
        p.start(wurloExe(), c.args);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), c.status);
        // Text on Windows ends its lines with CR LF.
        const QByteArray out = p.readAllStandardOutput().replace("\r\n", "\n");
        const QByteArray err = p.readAllStandardError().replace("\r\n", "\n");
        EXPECT_TRUE(out.startsWith(c.out)) << out.toStdString();
        EXPECT_TRUE(err.startsWith(c.err)) << err.toStdString();
        EXPECT_EQ(out.isEmpty(), c.out.isEmpty());
        EXPECT_EQ(err.isEmpty(), c.err.isEmpty()) << err.toStdString();
    }
}

// A folder named in any script reaches the game whole: Windows's own
// command line is read, not the program's arguments in the ANSI code page.
TEST_F(RealProgram, ADataFolderNamedInAnyScriptIsUsed)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Spielstände Ωμέγα 日本"));
    ASSERT_TRUE(QDir().mkdir(folder));
    QProcess game;  // on the offscreen platform: it waits at its splash
    game.start(wurloExe(), {QStringLiteral("--data-dir"), QDir::toNativeSeparators(folder)});
    ASSERT_TRUE(game.waitForStarted(30000));
    EXPECT_FALSE(game.waitForFinished(5000)) << "ended with status " << game.exitCode() << ": "
                                             << game.readAllStandardError().toStdString();
    game.kill();
    game.waitForFinished(30000);
}
