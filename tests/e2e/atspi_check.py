# Run inside a private D-Bus session: starts the accessibility bus and the
# game given as the first argument (with "en" as the second: the game in
# English, --lang en), then reads the game through AT-SPI as a screen reader
# would. The caller closes the splash. Exit status 0 when all
# holds; what fails is printed.
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# The accessibility bus's socket in a folder of this run's own, not in the
# account's shared one; the launcher starts the bus in a process group of
# its own, which is ended with it.
runtime = tempfile.mkdtemp()
launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                            env=dict(os.environ, XDG_RUNTIME_DIR=runtime), start_new_session=True)


def end_bus():
    try:
        os.killpg(launcher.pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    launcher.wait()
    shutil.rmtree(runtime, ignore_errors=True)


import pyatspi  # noqa: E402  (after the launcher)

# The game starts once the accessibility bus answers, so that it finds it.
end = time.time() + 30
while True:
    try:
        pyatspi.Registry.getDesktop(0).childCount
        break
    except Exception:
        if time.time() > end:
            print("FAILED: the accessibility bus never answered", flush=True)
            end_bus()
            sys.exit(1)
        time.sleep(0.1)
env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
english = sys.argv[2:] == ["en"]
game = subprocess.Popen([sys.argv[1]] + (["--lang", "en"] if english else []), env=env)

if english:
    KEYS = ["Start game", "Quit", "Show menu / select", "Move window", "Menu up", "Menu down", "Pause",
            "Instructions"]
    START, SCREENS = "Start screen", ("Start screen", "Menu:", "Instructions", "Game", "Paused")
    DOWN, RED = "Menu down", "Quit"
    AFTER_DOWN = "Menu: Start game, 2 of 6. Left softkey: Select"
else:
    KEYS = ["Spiel starten", "Ende", "Menü anzeigen / wählen", "Fenster verschieben",
            "Menü aufwärts", "Menü abwärts", "Pause", "Anleitung"]
    START, SCREENS = "Startbild", ("Startbild", "Menü:", "Anleitung", "Spiel", "Pause")
    DOWN, RED = "Menü abwärts", "Ende"
    AFTER_DOWN = "Menü: Spiel starten, 2 von 6. Linker Softkey: Wählen"


def fail(what):
    print("FAILED:", what, flush=True)
    game.kill()
    game.wait()
    end_bus()
    sys.exit(1)


def wait(condition, seconds=15):
    end = time.time() + seconds
    while time.time() < end:
        try:
            value = condition()
        except Exception:
            value = None
        if value:
            return value
        time.sleep(0.1)
    return None


def the_game():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == game.pid:
            return app
    return None


def walk(node, found):
    for child in node:
        if child is None:
            continue
        found.append(child)
        walk(child, found)
    return found


def main_window_nodes():
    app = the_game()
    if app is None:
        return None
    nodes = walk(app, [])
    buttons = {n.name: n for n in nodes if n.getRole() == pyatspi.ROLE_PUSH_BUTTON}
    return (buttons, nodes) if all(k in buttons for k in KEYS) else None


found = wait(main_window_nodes, 30)
if not found:
    app = the_game()
    fail("the eight keys as named push buttons; seen: %s" % (
        [(n.getRoleName(), n.name) for n in walk(app, [])] if app else "no application"))
buttons, nodes = found


def display_name():
    for n in walk(the_game(), []):
        if n.getRole() == pyatspi.ROLE_LABEL and n.name.startswith(SCREENS):
            return n.name
    return None


if not (wait(lambda: (display_name() or "").startswith(START))):
    fail("the display named for the start screen, got %r" % display_name())
for name in KEYS:
    action = buttons[name].queryAction()
    if action.nActions < 1 or action.getName(0) != "Press":
        fail("%s has no press action" % name)
buttons[DOWN].queryAction().doAction(0)
wanted = AFTER_DOWN
if not wait(lambda: display_name() == wanted):
    fail("the display's name after the rocker's press: %r" % display_name())
buttons[RED].queryAction().doAction(0)
try:
    status = game.wait(10)
except subprocess.TimeoutExpired:
    fail("the red key pressed through its action did not end the game")
if status != 0:
    fail("the game ended with status %d" % status)
print("all found", flush=True)
end_bus()
