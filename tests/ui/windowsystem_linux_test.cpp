// The choice between Qt's X11 and Wayland platforms, and where each finds its
// server: Linux's.

#include "ui/platform/process/windowsystem_linux.h"

#include <gtest/gtest.h>

using namespace wurlo;

// Each row hands choosePlatform command-line options and environment as plain values, so no real
// variable has to be set, and compares the resulting Platform with what the row expects. The
// second test uses the same call for the Wayland socket path and the plugin folders.
TEST(Platform, ChosenAsQtWouldWithX11OnWaylandWhenItIsThere)
{
    using Tries = QByteArrayList;
    // Members a row leaves out stay at their defaults. Designated initialisers must follow the
    // order in which the structs declare their members.
    const struct {
        const char *name;
        QtOptions given;
        PlatformEnvironment env;
        Tries tries;
        // asked is filled only where no platform is named and an X display meets a sign of
        // Wayland: ":0" with "wayland-0" gives "xcb;wayland". x11Display is expected even where
        // xcb is not tried, as with "wayland-egl".
        QByteArray asked, x11Display;
    } cases[] = {
        {"X11 session", {}, {.display = ":0"}, {"xcb"}, {}, ":0"},
        {"nothing at all", {}, {}, {"xcb"}, {}, {}},
        // X11 first, and Wayland when that X server does not answer.
        {"Wayland with XWayland", {}, {.display = ":0", .waylandDisplay = "wayland-0"}, {"xcb", "wayland"},
         "xcb;wayland", ":0"},
        {"Wayland session type with XWayland", {}, {.display = ":1", .sessionType = "wayland"}, {"xcb", "wayland"},
         "xcb;wayland", ":1"},
        {"Wayland without XWayland", {}, {.waylandDisplay = "wayland-0"}, {"wayland", "xcb"}, {}, {}},
        {"Wayland, an X server on the command line", {.display = ":5"}, {.waylandDisplay = "wayland-0"},
         {"xcb", "wayland"}, "xcb;wayland", ":5"},
        {"Wayland, X11 asked for", {}, {.qpaPlatform = "xcb", .display = ":0", .waylandDisplay = "w"}, {"xcb"}, {}, ":0"},
        {"the player's platform", {}, {.qpaPlatform = "wayland-egl:option", .display = ":0", .waylandDisplay = "w"},
         {"wayland-egl"}, {}, ":0"},
        {"the command line over the environment", {.platform = "offscreen"}, {.qpaPlatform = "xcb", .display = ":0"},
         {"offscreen"}, {}, ":0"},
        {"a list", {.platform = "wayland;xcb"}, {.display = ":0"}, {"wayland", "xcb"}, {}, ":0"},
        // As Qt reads a name: without empty parts, in small letters.
        {"a list with empty parts", {.platform = ";:xcb;;:"}, {.display = ":0"}, {"xcb"}, {}, ":0"},
        {"a name in capitals", {}, {.qpaPlatform = "XCB;Wayland", .display = ":0"}, {"xcb", "wayland"}, {}, ":0"},
        {"-display over DISPLAY", {.display = ":7"}, {.display = ":0"}, {"xcb"}, {}, ":7"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Platform p = choosePlatform(c.given, c.env);
        // Joined, the lists are compared in order too, and a failure prints readable text.
        EXPECT_EQ(p.tries.join(';').toStdString(), c.tries.join(';').toStdString());
        EXPECT_EQ(p.asked.toStdString(), c.asked.toStdString());
        EXPECT_EQ(p.x11Display.toStdString(), c.x11Display.toStdString());
    }
}

TEST(Platform, FindsTheWaylandCompositorAsLibwaylandDoes)
{
    const struct {
        PlatformEnvironment env;
        // The runtime folder plus the display name, "wayland-0" if none is given. An absolute name
        // stands alone, and a relative one without a folder gives an empty path.
        QByteArray socket;
        // True only with waylandSocket set; the path is still worked out then.
        bool handedOver;
    } cases[] = {
        {{.waylandDisplay = "wayland-1", .runtimeDir = "/run/user/1000"}, "/run/user/1000/wayland-1", false},
        {{.runtimeDir = "/run/user/1000"}, "/run/user/1000/wayland-0", false},
        {{.waylandDisplay = "/tmp/w"}, "/tmp/w", false},
        {{.waylandDisplay = "wayland-1"}, {}, false},
        {{.waylandSocket = "5", .runtimeDir = "/r"}, "/r/wayland-0", true},
    };
    for (const auto &c : cases) {
        const Platform p = choosePlatform({}, c.env);
        EXPECT_EQ(p.waylandSocket.toStdString(), c.socket.toStdString());
        EXPECT_EQ(p.waylandHandedOver, c.handedOver);
    }
    // The option's folder comes first and unchanged, then qpaPluginPath, then each colon-separated
    // entry of the environment's pluginPath with "/platforms" appended.
    const Platform p = choosePlatform({.pluginPath = "/given"}, {.pluginPath = "/a:/b", .qpaPluginPath = "/qpa"});
    EXPECT_EQ(p.pluginFolders.join(' ').toStdString(), "/given /qpa /a/platforms /b/platforms");
}
