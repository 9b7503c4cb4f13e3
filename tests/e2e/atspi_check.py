# Run inside a private D-Bus session: starts the accessibility bus and the
# game given as the first argument (with "en" as the second: the game in
# English, --lang en, every name below in English), then reads the game
# through AT-SPI as a screen reader would, and presses its keys, under its dialogs too. The
# caller closes the splash. Exit status 0 when all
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

# What the game says in English for each German name.
ENGLISH = {
    "Spiel starten": "Start game", "Ende": "Quit", "Menü anzeigen / wählen": "Show menu / select",
    "Fenster verschieben": "Move window", "Menü aufwärts": "Menu up", "Menü abwärts": "Menu down",
    "Pause": "Pause", "Anleitung": "Instructions", "Startbild": "Start screen", "Menü:": "Menu:",
    "Spiel": "Game", "Spiel vorbei": "Game over", "Einstellungen": "Settings",
    "Hoppla! Spielende!": "Oops! Game over",
    "Menü: Spiel starten, 2 von 6. Linker Softkey: Wählen": "Menu: Start game, 2 of 6. Left softkey: Select",
    "Menü: Ebene, 1 von 6. Linker Softkey: Wählen": "Menu: Level, 1 of 6. Left softkey: Select",
}


def N(german):
    return ENGLISH[german] if english else german


KEYS = [N(k) for k in ["Spiel starten", "Ende", "Menü anzeigen / wählen", "Fenster verschieben",
                       "Menü aufwärts", "Menü abwärts", "Pause", "Anleitung"]]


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
        if n.getRole() == pyatspi.ROLE_LABEL and n.name.startswith(tuple(N(w) for w in ("Startbild", "Menü:", "Anleitung", "Spiel", "Pause"))):
            return n.name
    return None


if not (wait(lambda: (display_name() or "").startswith(N("Startbild")))):
    fail("the display named for the start screen, got %r" % display_name())
for name in KEYS:
    action = buttons[name].queryAction()
    if action.nActions < 1 or action.getName(0) != "Press":
        fail("%s has no press action" % name)
buttons[N("Menü abwärts")].queryAction().doAction(0)
wanted = N("Menü: Spiel starten, 2 von 6. Linker Softkey: Wählen")
if not wait(lambda: display_name() == wanted):
    fail("the display's name after the rocker's press: %r" % display_name())


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == "Press":
            action.doAction(i)
            return
    fail("%s has no press action" % node.name)


def open_dialog(title):
    for n in walk(the_game(), []):
        if (n.getRole() == pyatspi.ROLE_DIALOG and n.name == title
                and n.getState().contains(pyatspi.STATE_SHOWING)):
            return n
    return None


def ok_of(dialog):
    for n in walk(dialog, []):
        if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "OK":
            return n
    fail("the dialog %r has no OK button" % dialog.name)


def under_dialog(title, keys, shown):
    """Presses the handset's keys while the dialog is open: none may act, the
    dialog stays open and closes with its own OK."""
    dialog = wait(lambda: open_dialog(title))
    if not dialog:
        fail("the dialog %r did not open" % title)
    for key in keys:
        press(buttons[key])
        time.sleep(0.2)  # the press runs once the call has returned, before the next call
        if display_name() != shown:
            fail("%r pressed under the dialog %r acted: the display says %r" % (key, title, display_name()))
        if not open_dialog(title):
            fail("%r pressed under the dialog %r closed it" % (key, title))
    press(ok_of(dialog))
    if not wait(lambda: not open_dialog(title)):
        fail("the dialog %r did not close with its OK" % title)


# The menu key a second time opens the options, a third time does nothing,
# nor does any other key.
press(buttons[N("Menü aufwärts")])
shown = N("Menü: Ebene, 1 von 6. Linker Softkey: Wählen")
if not wait(lambda: display_name() == shown):
    fail("the display's name at the menu's first item: %r" % display_name())
press(buttons[N("Menü anzeigen / wählen")])
under_dialog(N("Einstellungen"), [N("Menü anzeigen / wählen"), N("Spiel starten"), N("Menü abwärts")], shown)
# A game into the wall; its end's dialog holds the next game back.
press(buttons[N("Spiel starten")])
if not wait(lambda: (display_name() or "").startswith(N("Spiel vorbei")), 30):
    fail("the game did not end at the wall: %r" % display_name())
under_dialog(N("Hoppla! Spielende!"), [N("Spiel starten"), N("Menü anzeigen / wählen")], display_name())
buttons[N("Ende")].queryAction().doAction(0)
try:
    status = game.wait(10)
except subprocess.TimeoutExpired:
    fail("the red key pressed through its action did not end the game")
if status != 0:
    fail("the game ended with status %d" % status)
print("all found", flush=True)
end_bus()
