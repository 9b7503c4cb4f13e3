// Which folder the command line chooses for wurlo.ini and the sounds.

#include "ui/commandline.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace wurlo {
namespace {

TEST(CommandLineFolder, ChosenByTheOptionsOrTheCurrentOne)
{
    QTemporaryDir a, b;
    const QByteArray savedXdg = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/x/share");
    struct Case {
        QStringList args;
        QString folder;  // empty: the current folder
        bool create;
    };
    const Case cases[] = {
        {{}, {}, false},
        {{QStringLiteral("--data-dir"), a.path()}, a.path(), false},
        {{QStringLiteral("--data-dir=") + a.path()}, a.path(), false},
        // The last one counts.
        {{QStringLiteral("--data-dir"), a.path(), QStringLiteral("--data-dir"), b.path()}, b.path(), false},
#ifndef _WIN32  // Windows's per-user folder: tests/windows
        {{QStringLiteral("--user-data")}, QStringLiteral("/x/share/wurlo"), true},
#endif
        // Qt's options are Qt's business.
        {{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-reverse")}, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const CommandLine cl = parseCommandLine(QStringList{QStringLiteral("wurlo")} + c.args);
        EXPECT_EQ(cl.action, CommandLine::Action::Run) << cl.text.toStdString();
        EXPECT_EQ(cl.folder, c.folder);
        EXPECT_EQ(cl.createFolder, c.create);
    }
    if (savedXdg.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", savedXdg);
}

}  // namespace
}  // namespace wurlo
