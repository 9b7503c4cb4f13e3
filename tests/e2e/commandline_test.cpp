// The command line of the real binary, with no display at all: help and
// version print and succeed, mistakes get a message and status 2, and no
// window is ever attempted (without a display that would abort the program).

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Outcome {
    // Stays -1 when the program had to be killed or died from a signal, so such a run can match
    // none of the statuses 0, 1 and 2 the tests expect.
    int status = -1;
    QString out, err;
};

// Runs the binary to its end and collects what it printed; an empty xdgDataHome leaves
// XDG_DATA_HOME unset rather than set to an empty string.
Outcome runWithoutDisplay(const QStringList &args, const QString &xdgDataHome = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child would otherwise inherit these from whoever runs the tests: a reachable display or
    // an offscreen platform would hide an attempt to open a window, and a data folder of the
    // user's own could be written to.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_DATA_HOME"})
        env.remove(QString::fromLatin1(name));
    if (!xdgDataHome.isEmpty())
        env.insert(QStringLiteral("XDG_DATA_HOME"), xdgDataHome);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(WURLO_BINARY), args);
    Outcome r;
    // A window that did open would wait for input, so the run is bounded to ten seconds. The
    // second wait lets the killed process be reaped before p is destroyed; the outcome then keeps
    // -1 and empty texts.
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    // QProcess gives a meaningful exit code only after a normal exit.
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
        {{QStringLiteral("--version")}, QStringLiteral("Wurlo " WURLO_VERSION "\n")},
        {{QStringLiteral("-v")}, QStringLiteral("Wurlo " WURLO_VERSION "\n")},
        // Qt's own options pass through to Qt.
        {{QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("--version")},
         QStringLiteral("Wurlo " WURLO_VERSION "\n")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const Outcome r = runWithoutDisplay(c.args);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(c.expected)) << r.out.toStdString();
        // An empty and a null QString compare equal, so this demands that nothing at all went to
        // stderr.
        EXPECT_EQ(r.err, QString());
    }
}

TEST(CommandLine, MistakesGetAMessageAndStatus2AndNoWindow)
{
    struct Case {
        QStringList args;
        QString message;  // contained in what goes to stderr
    };
    // In the last case "." is an existing folder, so the only mistake left to report is the
    // combination of the two options.
    const Case cases[] = {
        {{QStringLiteral("--bogus")}, QStringLiteral("Unknown option 'bogus'")},
        {{QStringLiteral("-x")}, QStringLiteral("Unknown option 'x'")},
        {{QStringLiteral("extra")}, QStringLiteral("unexpected argument 'extra'")},
        {{QStringLiteral("--data-dir")}, QStringLiteral("Missing value after '--data-dir'")},
        {{QStringLiteral("--data-dir"), QStringLiteral("/no/such/folder")},
         QStringLiteral("'/no/such/folder' is not a folder")},
        {{QStringLiteral("--data-dir"), QStringLiteral("."), QStringLiteral("--user-data")},
         QStringLiteral("exclude each other")},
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

TEST(CommandLine, AUserDataFolderThatCannotBeMadeIsReportedWithStatus1)
{
    // A file where the data folder's parent should be.
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("data"));
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // With XDG_DATA_HOME at <temp>/data, the folder to make is <temp>/data/wurlo. That fails
    // because data is a regular file, even for root, whom mere missing permissions would not stop.
    const Outcome r = runWithoutDisplay({QStringLiteral("--user-data")}, blocker);
    // 1 sets a failure at run time apart from the 2 that a mistaken command line gets.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("cannot create the folder ") + blocker + QStringLiteral("/wurlo")))
        << r.err.toStdString();
}

}  // namespace
