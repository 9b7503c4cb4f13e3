// Which folder the command line chooses for wurlo.ini and the sounds, and
// which of Qt's options it passes on.

#include "ui/commandline.h"
#include "ui/platform/files/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace wurlo {
namespace {

std::string text(const std::optional<QByteArray> &v)
{
    return v ? "'" + v->toStdString() + "'" : "none";
}

TEST(CommandLineFolder, ChosenByTheOptionsOrTheCurrentOne)
{
    QTemporaryDir dir;
    const QByteArray a = QFile::encodeName(dir.path()) + "/a";
    // Qt would read this name lossily: the bytes must come through.
    const QByteArray b = QFile::encodeName(dir.path()) + "/caf\xe9";
    ASSERT_TRUE(makeFolder(a) && makeFolder(b));
    struct Case {
        QByteArrayList args;
        QByteArray folder;  // empty: the current folder
        bool userData;
    };
    const Case cases[] = {
        {{}, {}, false},
        {{"--data-dir", a}, a, false},
        {{"--data-dir=" + a}, a, false},
        {{"-data-dir", b}, b, false},
        // The last one counts.
        {{"--data-dir", a, "--data-dir", b}, b, false},
        {{"--data-dir", b, "-platform", "offscreen", "--data-dir=" + a}, a, false},
        {{"--user-data"}, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CommandLine cl = parseCommandLine(QByteArrayList{"wurlo"} + c.args);
        EXPECT_EQ(cl.action, CommandLine::Action::Run) << cl.text.toStdString();
        EXPECT_EQ(cl.folder.toHex(' ').toStdString(), c.folder.toHex(' ').toStdString());
        EXPECT_EQ(cl.userData, c.userData);
    }
}

TEST(CommandLineQtOptions, QtsOwnArePassedOnAndTheDisplayOnesRead)
{
    struct Case {
        QByteArrayList args;
        std::optional<QByteArray> platform, display, pluginPath;
    };
    const Case cases[] = {
        {{"-platform", "offscreen", "-reverse"}, "offscreen", {}, {}},
        {{"--platform", "wayland;xcb", "-display", ":3"}, "wayland;xcb", ":3", {}},
        {{"-display", ":1", "--display", ":2"}, {}, ":2", {}},
        // Qt reads its own values only as the next word.
        {{"-platform=offscreen", "--display=:4"}, {}, {}, {}},
        {{"-platformpluginpath", "/p", "-platformtheme", "gtk3", "-plugin", "evdevtablet"}, {}, {}, "/p"},
        {{"-name", "x", "-visual", "0x21", "-nograb", "-dograb", "-session", "s"}, {}, {}, {}},
        {{"-geometry", "10x10", "-title", "t", "-icon", "i", "-qwindowgeometry", "1x1", "-qwindowtitle", "t",
          "-qwindowicon", "i"},
         {},
         {},
         {}},
        {{"-style", "fusion", "-style=fusion", "-stylesheet", "s.qss", "-stylesheet=s.qss", "-widgetcount"}, {}, {}, {}},
        {{"-qdebug", "-qdevel", "-testability", "-qmljsdebugger=port:1", "-qmljsdebugger", "port:2"}, {}, {}, {}},
        // A value that looks like an option is still the value.
        {{"-title", "-display", "-platform", "xcb"}, "xcb", {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CommandLine cl = parseCommandLine(QByteArrayList{"wurlo"} + c.args);
        EXPECT_EQ(cl.action, CommandLine::Action::Run) << cl.text.toStdString();
        EXPECT_EQ(text(cl.qt.platform), text(c.platform));
        EXPECT_EQ(text(cl.qt.display), text(c.display));
        EXPECT_EQ(text(cl.qt.pluginPath), text(c.pluginPath));
    }
    // Given empty, as by a launcher passing a variable that is not set: a
    // mistake, where Qt would abort or read the empty word as no X server.
    const QByteArrayList empty[] = {{"-platform", ""}, {"--platform", ""}, {"-display", ""},
                                    {"-platformpluginpath", ""}, {"-name", "", "-title", "t"},
                                    {"-platform", "xcb", "-style="}, {"-platform", "", "--version"}};
    for (const QByteArrayList &args : empty) {
        const CommandLine cl = parseCommandLine(QByteArrayList{"wurlo"} + args);
        EXPECT_EQ(cl.action, CommandLine::Action::Fail) << args.join(' ').toStdString();
        EXPECT_TRUE(cl.text.contains(QStringLiteral("needs a value"))) << cl.text.toStdString();
    }
    // A list of platforms names none when each of its parts is empty: Qt
    // would abort. Qt skips the empty parts of a list that names one, and
    // reads the last -platform given.
    const struct {
        QByteArrayList args;
        bool names;
    } lists[] = {
        {{"-platform", ";"}, false},          {{"-platform", ":"}, false},
        {{"-platform", ";;"}, false},         {{"--platform", ":;::"}, false},
        {{"-platform", "xcb", "-platform", ";"}, false},
        {{"-platform", "xcb;"}, true},        {{"-platform", ";xcb"}, true},
        {{"-platform", ":xcb"}, true},        {{"-platform", "XCB:option;"}, true},
        {{"-platform", ";", "-platform", "offscreen"}, true},
    };
    for (const auto &l : lists) {
        const CommandLine cl = parseCommandLine(QByteArrayList{"wurlo"} + l.args);
        EXPECT_EQ(cl.action, l.names ? CommandLine::Action::Run : CommandLine::Action::Fail)
            << l.args.join(' ').toStdString();
        if (!l.names) {
            EXPECT_TRUE(cl.text.contains(QStringLiteral("the option '-platform' names no platform")))
                << cl.text.toStdString();
        }
    }
    // Qt 6 no longer takes the options of old X11 programs.
    for (const char *old : {"-sync", "-ncols", "-im", "-fn"})
        EXPECT_EQ(parseCommandLine({"wurlo", old}).action, CommandLine::Action::Fail) << old;
}

}  // namespace
}  // namespace wurlo
