"""The main flows under a Wayland compositor (headless weston): the window maps, a page switch,
and Apply reaches the emulated mouse. Controls are driven through their accessibility actions,
as a Wayland desktop gives tests no way to move the pointer.

    /usr/bin/python3 tests/wayland/smoke.py BUILD_DIR
"""

import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

TIMEOUT_S = 20
SOCKET = "vantrel-wayland-0"
BUILD = None


def wait_until(predicate, what, timeout=TIMEOUT_S):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.1)


class WaylandDesktop:
    """weston on its headless backend, a session bus and the accessibility bus."""

    def __init__(self):
        self.work = Path(tempfile.mkdtemp(prefix="vantrel-wayland-"))
        self.runtime = self.work / "runtime"
        self.runtime.mkdir(mode=0o700)
        self.processes = []
        self.log = open(self.work / "desktop.log", "w")
        self.env = dict(os.environ, XDG_RUNTIME_DIR=str(self.runtime), WAYLAND_DISPLAY=SOCKET)
        for key in ("DISPLAY", "AT_SPI_BUS_ADDRESS"):
            self.env.pop(key, None)

    def spawn(self, command, **kwargs):
        kwargs.setdefault("stdout", self.log)
        process = subprocess.Popen(command, env=self.env, stderr=self.log,
                                   stdin=subprocess.DEVNULL, **kwargs)
        self.processes.append(process)
        return process

    def start(self):
        self.spawn(["weston", "--backend=headless-backend.so", f"--socket={SOCKET}",
                    "--idle-time=0", "--width=1280", "--height=800", "--no-config"])
        wait_until(lambda: (self.runtime / SOCKET).exists(), "weston's socket")
        bus = self.spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                         stdout=subprocess.PIPE)
        if not select.select([bus.stdout], [], [], TIMEOUT_S)[0]:
            raise RuntimeError("the session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().decode().strip()
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.env["DBUS_SESSION_BUS_ADDRESS"]
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        self.spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        wait_until(lambda: "unix:" in subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], env=self.env, capture_output=True, text=True).stdout,
            "the accessibility bus")
        return self

    def stop(self):
        for process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
        self.log.close()
        shutil.rmtree(self.work, ignore_errors=True)


def atspi():
    import pyatspi
    return pyatspi


def tree(root):
    stack = [root]
    while stack:
        node = stack.pop()
        yield node
        try:
            stack.extend(node.getChildAtIndex(i) for i in reversed(range(node.childCount)))
        except Exception:
            continue


class OnWayland(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.desktop = WaylandDesktop().start()

    @classmethod
    def tearDownClass(cls):
        cls.desktop.stop()

    def setUp(self):
        work = self.desktop.work / self._testMethodName
        (work / "home").mkdir(parents=True)
        self.socket = str(work / "sim")
        env = dict(self.desktop.env, QT_QPA_PLATFORM="wayland",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
                   HOME=str(work), XDG_CONFIG_HOME=str(work / "config"),
                   GSETTINGS_BACKEND="memory", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        env.pop("LANGUAGE", None)
        self.log = open(work / "vantrel.log", "w")
        self.program = subprocess.Popen(
            [str(BUILD / "vantrel"), "--home", str(work / "home"), f"--simulate={self.socket}"],
            env=env, stdout=self.log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        self.addCleanup(self.stop_program)

    def stop_program(self):
        self.program.terminate()
        try:
            self.program.wait(5)
        except subprocess.TimeoutExpired:
            self.program.kill()
        self.log.close()

    def application(self):
        desktop = atspi().Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == self.program.pid:
                return app
        return None

    def find(self, name, role):
        app = self.application()
        if app is None:
            return None
        for node in tree(app):
            try:
                if node.name == name and node.getRoleName() == role and \
                        node.getState().contains(atspi().STATE_SHOWING):
                    return node
            except Exception:
                continue
        return None

    def wait_for(self, name, role):
        return wait_until(lambda: self.program.poll() is None and self.find(name, role),
                          f"{role} {name!r} to show")

    def press(self, node):
        action = node.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        action.doAction(names.index("press") if "press" in names else 0)

    def sim_state(self):
        out = subprocess.run([str(BUILD / "vantrel-sim"), self.socket, "state"],
                             capture_output=True, text=True, timeout=10).stdout
        return json.loads(out)

    def main_window(self):
        app = self.application()
        if self.program.poll() is not None or app is None:
            return None
        for i in range(app.childCount):
            window = app.getChildAtIndex(i)
            if window is not None and window.name == "Vantrel" and \
                    window.getState().contains(atspi().STATE_SHOWING):
                return window
        return None

    def test_the_window_maps_on_arrival(self):
        window = wait_until(self.main_window, "the main window")
        extents = window.queryComponent().getExtents(atspi().DESKTOP_COORDS)
        self.assertEqual((extents.width, extents.height), (1000, 560))

    def test_a_page_switch_and_an_apply_reach_the_mouse(self):
        self.press(self.wait_for("CPI / LIGHT", "radio button"))
        self.wait_for("CPI step 1", "spin button")
        before = self.sim_state()["commands"]
        self.press(self.wait_for("Apply", "push button"))
        wait_until(lambda: self.sim_state()["commands"] > before, "the apply to reach the mouse")


if __name__ == "__main__":
    BUILD = Path(sys.argv.pop(1)).resolve()
    unittest.main(warnings="ignore")
