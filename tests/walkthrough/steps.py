"""Small steps the flow cases share: the command-line companion over the same settings folder,
a control's description, a text field's text."""

import ctypes
import json
import subprocess
import sys
import tempfile
from pathlib import Path

import walk


def ctl(app, *args):
    """vantrel-ctl --home HOME args... (it sits beside the program); its output."""
    program = Path(app.vantrel).with_name("vantrel-ctl")
    result = subprocess.run([str(program), "--home", str(app.home), *map(str, args)],
                            capture_output=True, text=True, timeout=20)
    if result.returncode != 0:
        raise AssertionError(f"vantrel-ctl {' '.join(map(str, args))}: {result.stderr}")
    return result.stdout


def description(obj):
    try:
        return walk.fresh(obj).description or ""
    except Exception:
        return ""


def text_of(obj):
    """What a text field holds."""
    return walk.fresh(obj).queryText().getText(0, -1)


def wait_gone(app, obj, what):
    app.wait_until(lambda: "showing" not in app.states(obj), 10, what)


def keys_in_order(*steps):
    """Presses and releases exactly in the order given, e.g. ("down", "shift"), ("up", "a"):
    a combination typed with xdotool key releases its modifier first."""
    command = ["xdotool"]
    for action, key in steps:
        command += [f"key{action}", key]
    subprocess.run(command, check=True, timeout=20)


def apply(app, what, done, timeout=15):
    """Presses Apply and waits until the mouse's state satisfies done and the window takes
    input again (it is disabled while the commands go out); returns the mouse's state."""
    before = app.sim_state()["commands"]
    button = app.click("Apply", "push button")
    app.wait_until(lambda: app.sim_state()["commands"] > before and done(app.sim_state()),
                   timeout, what)
    app.wait_until(lambda: "enabled" in app.states(button), timeout,
                   "the window to take input again after the apply")
    app.screenshot("applied")
    return app.sim_state()


def physical_keys(*steps):
    """Presses (True) and releases (False) keys by their X key code, so the keyboard layout
    decides what they mean, as with a real keyboard: ((38, True), (38, False)) is the key
    right of Caps Lock, "A" on a US layout and "Ф" on a Russian one."""
    x11 = ctypes.CDLL("libX11.so.6")
    xtst = ctypes.CDLL("libXtst.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    display = x11.XOpenDisplay(None)
    if not display:
        raise AssertionError("cannot open the display for key events")
    try:
        for code, down in steps:
            xtst.XTestFakeKeyEvent(ctypes.c_void_p(display), code, bool(down), 0)
            x11.XSync(ctypes.c_void_p(display), 0)
    finally:
        x11.XCloseDisplay(ctypes.c_void_p(display))


def keyboard_layout(layout):
    subprocess.run(["setxkbmap", "-layout", layout], check=True, timeout=20)


def tray_menu_item(app, name):
    """Clicks the tray menu's item; whether it was checked before."""
    app.click_at(*app.wait_until(app.tray_icon_centre, 10, "the tray icon"), button=3)
    menu = app.modal(role="popup menu")
    item = app.find(name, "menu item", within=menu)
    was_checked = "checked" in app.states(item)
    app.click(item)
    app.wait_popups_closed()
    return was_checked


class NotificationService:
    """A fake notification service (fake_notifications.py) on the run's session bus, started
    before the program: notices() is what it was asked to show."""

    def start_notification_service(self):
        self.shown = Path(tempfile.mkdtemp(prefix="vantrel-notices-")) / "shown.jsonl"
        service = subprocess.Popen([sys.executable, str(Path(__file__).with_name(
            "fake_notifications.py")), str(self.shown)], stdin=subprocess.DEVNULL)
        self.addCleanup(walk.terminate, service)
        walk.wait_until(lambda: self.shown.exists() and "ready" in self.shown.read_text(), 10,
                        "the notification service to own its name")

    def notices(self):
        lines = self.shown.read_text().splitlines()
        return [json.loads(line) for line in lines if "summary" in line]


def xdotool(*args):
    """xdotool args...; its output. Fails the case when xdotool does."""
    done = subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True, timeout=20)
    if done.returncode != 0:
        raise AssertionError(f"xdotool {' '.join(map(str, args))}: {done.stderr.strip()}")
    return done.stdout.strip()


def open_test_window(case, title, klass):
    """A window of another program (xmessage) with the given title and WM_CLASS, ended with the
    case; its window id."""
    process = subprocess.Popen(["xmessage", "-title", title, title],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    case.addCleanup(walk.terminate, process)
    window = xdotool("search", "--sync", "--name", f"^{title}$").split()[0]
    xdotool("set_window", "--class", klass, "--classname", klass.lower(), window)
    return window
