"""Walkthrough tests: the real vantrel on a private X desktop, driven only through real input
(XTest, through xdotool) and observed through its accessibility tree (AT-SPI, through pyatspi).

    with Desktop() as desktop:
        app = App(desktop, vantrel, sim, shots, "a_name").start()
        app.click("Apply", "push button")

pyatspi is imported only inside functions: it reads DBUS_SESSION_BUS_ADDRESS when it is first
imported, and that address exists only once the Desktop runs.
"""

import atexit
import ctypes
import ctypes.util
import glob
import itertools
import json
import os
import re
import select
import shutil
import signal
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

POLL_S = 0.05
SCREEN = "1280x800x24"
MAIN_TITLE = "Vantrel"
STARTUP_TIMEOUT_S = 20
DOUBLE_CLICK_S = 0.5  # Qt's default interval is 400 ms
# When a Qt window loses the X focus, Qt waits 100 ms for a FocusIn before it deactivates the
# application, and the deactivation closes any popup opened meanwhile.
FOCUS_SETTLE_S = 0.3

# The interesting states for reports; the rest is noise.
SHOWN_STATES = ("enabled", "sensitive", "checked", "pressed", "focused", "focusable", "showing",
                "visible", "active", "selected", "expanded", "modal")


def wait_until(predicate, timeout=10, what="the condition"):
    """Polls predicate every 50 ms until it returns something true, and returns that."""
    deadline = time.monotonic() + timeout
    while True:
        result = predicate()
        if result:
            return result
        if time.monotonic() >= deadline:
            raise AssertionError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(POLL_S)


def _run(*command, timeout=10, check=False):
    return subprocess.run(command, capture_output=True, text=True, timeout=timeout, check=check)


def _process_table():
    """pid -> parent pid for every process we may see."""
    table = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            stat = Path(f"/proc/{entry}/stat").read_text()
        except OSError:
            continue
        # The command name may hold spaces and parentheses: the fields follow the last ')'.
        fields = stat.rsplit(")", 1)[1].split()
        table[int(entry)] = int(fields[1])
    return table


def descendants(pid):
    """Every living process below pid, children first."""
    table = _process_table()
    children = {}
    for child, parent in table.items():
        children.setdefault(parent, []).append(child)
    found, queue = [], [pid]
    while queue:
        for child in children.get(queue.pop(0), []):
            found.append(child)
            queue.append(child)
    return found


def _alive(pid):
    try:
        state = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()[0]
    except OSError:
        return False
    return state != "Z"


def _reap(pid):
    try:
        os.waitpid(pid, os.WNOHANG)
    except ChildProcessError:
        pass


def _kill(pid):
    if _alive(pid):
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass


def terminate(process, timeout=5):
    """SIGTERM to process and everything below it, SIGKILL to what is left after timeout."""
    if process is None:
        return
    tree = [process.pid] + descendants(process.pid)
    for pid in tree:
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
    try:
        process.wait(timeout)
    except subprocess.TimeoutExpired:
        pass
    deadline = time.monotonic() + timeout
    while any(_alive(pid) for pid in tree) and time.monotonic() < deadline:
        time.sleep(POLL_S)
    for pid in tree:
        _kill(pid)
    if process.poll() is None:
        process.kill()
        process.wait()


def _become_subreaper():
    # Daemons that detach (dbus activation, launchers) are then re-parented to us, not to
    # init, so stopping the Desktop can still find and end them.
    PR_SET_CHILD_SUBREAPER = 36
    try:
        libc = ctypes.CDLL(None, use_errno=True)
        libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
    except (OSError, AttributeError):
        pass


class _X11:
    """The few Xlib calls xprop and xdotool cannot make: who owns a selection."""

    def __init__(self):
        lib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        lib.XOpenDisplay.restype = ctypes.c_void_p
        lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        lib.XInternAtom.restype = ctypes.c_ulong
        lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        lib.XGetSelectionOwner.restype = ctypes.c_ulong
        lib.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.lib = lib

    def selection_owner(self, display, selection):
        connection = self.lib.XOpenDisplay(display.encode())
        if not connection:
            return 0
        try:
            atom = self.lib.XInternAtom(connection, selection.encode(), 0)
            return self.lib.XGetSelectionOwner(connection, atom)
        finally:
            self.lib.XCloseDisplay(connection)


class Desktop:
    """Xvfb, a session bus, the accessibility bus, openbox and a tray host; stopped in reverse
    order on exit, on failure and at interpreter exit. One per process: pyatspi stays on the
    first accessibility bus it connects to."""

    def __init__(self, log_dir=None):
        self.log_dir = Path(log_dir) if log_dir else None
        self.display = None
        self.work = None
        self.processes = []  # (name, Popen) in start order
        self.last_click = (0.0, 0, 0, 0)  # when, x, y, button
        self.settled_at = 0.0  # no input before this time (see FOCUS_SETTLE_S)
        self._log = None
        self._saved_env = {}

    # -- lifecycle --

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    def start(self):
        _become_subreaper()
        atexit.register(self.stop)
        self.work = Path(tempfile.mkdtemp(prefix="vantrel-desktop-"))
        for sub in ("config", "runtime"):
            (self.work / sub).mkdir(mode=0o700)
        if self.log_dir:
            self.log_dir.mkdir(parents=True, exist_ok=True)
            self._log = open(self.log_dir / "desktop.log", "w")
        else:
            self._log = open(self.work / "desktop.log", "w")
        try:
            self._start_xvfb()
            self._start_session_bus()
            self._start_accessibility_bus()
            self._start_window_manager()
            self._start_tray()
        except BaseException:
            self.stop()
            raise
        return self

    def stop(self):
        for name, process in reversed(self.processes):
            terminate(process)
        self.processes.clear()
        # Whatever detached from the processes above was re-parented to us (alive or as a
        # zombie): end it and reap it.
        deadline = time.monotonic() + 5
        while (left := descendants(os.getpid())) and time.monotonic() < deadline:
            for pid in left:
                _kill(pid)
                _reap(pid)
            time.sleep(POLL_S)
        for key, value in self._saved_env.items():
            if value is None:
                os.environ.pop(key, None)
            else:
                os.environ[key] = value
        self._saved_env.clear()
        if self._log:
            self._log.close()
            self._log = None
        if self.work:
            shutil.rmtree(self.work, ignore_errors=True)
            self.work = None

    # -- the parts --

    def env(self, **extra):
        """The environment the desktop's own processes run in."""
        env = dict(os.environ)
        env.update(XDG_CONFIG_HOME=str(self.work / "config"),
                   XDG_RUNTIME_DIR=str(self.work / "runtime"),
                   NO_AT_BRIDGE="1")
        env.update(extra)
        return env

    def _spawn(self, name, command, env=None, **kwargs):
        self._log.write(f"--- {name}: {' '.join(command)}\n")
        self._log.flush()
        kwargs.setdefault("stdout", self._log)
        process = subprocess.Popen(command, env=env or self.env(), stderr=self._log,
                                   stdin=subprocess.DEVNULL, start_new_session=True, **kwargs)
        self.processes.append((name, process))
        return process

    def _set_env(self, key, value):
        self._saved_env.setdefault(key, os.environ.get(key))
        os.environ[key] = value

    def _check_alive(self, name):
        for known, process in self.processes:
            if known == name and process.poll() is not None:
                raise RuntimeError(f"{name} exited with {process.returncode}; see the desktop log")
        return True

    def _start_xvfb(self):
        # -displayfd lets Xvfb pick a free display itself: no race with other servers.
        # -noreset: by default the server resets when its last client leaves (xdpyinfo, say),
        # and a client connecting during the reset fails.
        read_end, write_end = os.pipe()
        try:
            self._spawn("Xvfb", ["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN,
                                 "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,))
        finally:
            os.close(write_end)
        number = b""
        deadline = time.monotonic() + STARTUP_TIMEOUT_S
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                remaining = deadline - time.monotonic()
                if remaining <= 0 or not select.select([pipe], [], [], remaining)[0]:
                    raise RuntimeError("Xvfb did not report its display")
                chunk = os.read(pipe.fileno(), 16)
                if not chunk:
                    raise RuntimeError("Xvfb exited before it reported its display")
                number += chunk
        self.display = ":" + number.decode().strip()
        self._log.write(f"--- Xvfb is on {self.display}\n")
        self._log.flush()
        self._set_env("DISPLAY", self.display)
        wait_until(lambda: self._check_alive("Xvfb") and
                   _run("xdpyinfo", "-display", self.display).returncode == 0,
                   STARTUP_TIMEOUT_S, "Xvfb to answer")

    def _start_session_bus(self):
        process = self._spawn("dbus-daemon", ["dbus-daemon", "--session", "--nofork",
                                              "--print-address=1"], stdout=subprocess.PIPE)
        ready = select.select([process.stdout], [], [], STARTUP_TIMEOUT_S)[0]
        address = process.stdout.readline().decode().strip() if ready else ""
        if not address:
            raise RuntimeError("the session bus did not report its address")
        self._set_env("DBUS_SESSION_BUS_ADDRESS", address)
        # An inherited address would lead pyatspi and the program to another desktop's
        # accessibility bus.
        self._saved_env.setdefault("AT_SPI_BUS_ADDRESS", os.environ.pop("AT_SPI_BUS_ADDRESS",
                                                                          None))

    def _bus_call(self, *args):
        return _run("dbus-send", "--session", "--print-reply", *args, timeout=5)

    def _start_accessibility_bus(self):
        self._spawn("at-spi-bus-launcher", ["/usr/libexec/at-spi-bus-launcher",
                                            "--launch-immediately"])
        # Asking org.a11y.Bus before the launcher owns the name would start a second launcher
        # through bus activation: wait for the owner first.
        wait_until(lambda: self._check_alive("at-spi-bus-launcher") and "true" in self._bus_call(
            "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
            "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus").stdout,
            STARTUP_TIMEOUT_S, "the accessibility bus launcher to own org.a11y.Bus")
        wait_until(lambda: "unix:" in self._bus_call(
            "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress").stdout,
            STARTUP_TIMEOUT_S, "the accessibility bus to give its address")

    def _start_window_manager(self):
        self._spawn("openbox", ["openbox", "--sm-disable"])
        wait_until(lambda: self._check_alive("openbox") and "window id" in _run(
            "xprop", "-root", "_NET_SUPPORTING_WM_CHECK").stdout,
            STARTUP_TIMEOUT_S, "openbox to manage the screen")

    def _start_tray(self):
        self._spawn("trayer", ["trayer", "--edge", "bottom", "--align", "right", "--widthtype",
                               "request", "--height", "24", "--transparent", "false"])
        x11 = _X11()
        wait_until(lambda: self._check_alive("trayer") and
                   x11.selection_owner(self.display, "_NET_SYSTEM_TRAY_S0"),
                   STARTUP_TIMEOUT_S, "trayer to own the system tray selection")

    def tray_owner(self):
        """The X window that owns the system tray selection (0 when there is no tray)."""
        return _X11().selection_owner(self.display, "_NET_SYSTEM_TRAY_S0")


# -- the accessibility tree --

def _atspi():
    import pyatspi  # noqa: late on purpose, see the module comment
    return pyatspi


def role_name(obj):
    try:
        return obj.getRoleName().lower()
    except Exception:
        return "?"


def role_matches(obj, role):
    if role is None:
        return True
    if isinstance(role, str):
        return role_name(obj) == role.lower()
    try:
        return obj.getRole() == role
    except Exception:
        return False


def fresh(obj):
    """obj with its cached name, states and children dropped: libatspi keeps them until an
    event says they changed, and the events can come late or never."""
    try:
        obj.clearCache()
    except Exception:
        pass
    return obj


def name_of(obj):
    try:
        return fresh(obj).name or ""
    except Exception:
        return ""


def states_of(obj):
    try:
        return {s.value_nick.lower() for s in fresh(obj).getState().getStates()}
    except Exception:
        return set()


def value_of(obj):
    try:
        return fresh(obj).queryValue().currentValue
    except Exception:  # no Value interface
        return None


def extents_of(obj):
    """(x, y, width, height) in screen coordinates."""
    pyatspi = _atspi()
    box = fresh(obj).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def children_of(obj):
    try:
        count = obj.childCount
    except Exception:
        return []
    result = []
    for index in range(count):
        try:
            child = obj.getChildAtIndex(index)
        except Exception:
            continue
        if child is not None:
            result.append(child)
    return result


def applications(pid=None, name=None):
    """The applications on the accessibility bus, optionally only those with pid or name."""
    desktop = fresh(_atspi().Registry.getDesktop(0))
    found = []
    for application in children_of(desktop):
        try:
            if pid is not None and application.get_process_id() != pid:
                continue
        except Exception:
            continue
        if name is not None and name_of(application) != name:
            continue
        found.append(application)
    return found


def walk_tree(root, showing_only=True):
    """Depth first: (object, depth) for root's descendants. Below an object that is not
    showing nothing is showing either, so such subtrees are skipped when showing_only."""
    stack = [(child, 1) for child in reversed(children_of(fresh(root)))]
    while stack:
        obj, depth = stack.pop()
        fresh(obj)
        if showing_only and "showing" not in states_of(obj):
            continue
        yield obj, depth
        stack.extend((child, depth + 1) for child in reversed(children_of(obj)))


class _ShownPopups:
    """Popup menus as they open. Qt leaves popups out of the application's children, so the
    tree cannot reach them; the "now showing" event names them."""

    _instance = None

    @classmethod
    def get(cls):
        # One listener for the whole run, registered before any program starts: Qt's bridge
        # sends only the events that somebody listens to.
        if cls._instance is None:
            cls._instance = cls()
        return cls._instance

    def __init__(self):
        from gi.repository import GLib
        self.context = GLib.MainContext.default()
        self.shown = []  # (pid, accessible)
        _atspi().Registry.registerEventListener(self._on_showing, "object:state-changed:showing")

    def _on_showing(self, event):
        source = event.source
        try:
            if not event.detail1 or role_name(source) not in POPUP_ROLES:
                return
            pid = source.get_process_id()
        except Exception:
            return
        if not any(obj == source for _, obj in self.shown):
            self.shown.append((pid, source))

    def popups(self, pid):
        """The popups of process pid that are showing now."""
        while self.context.iteration(False):
            pass
        self.shown = [(p, obj) for p, obj in self.shown if "showing" in states_of(obj)]
        return [obj for p, obj in self.shown if p == pid]


POPUP_ROLES = ("popup menu", "menu", "tool tip")


# -- the program --

class App:
    """One run of vantrel on the Desktop, with its own settings folder, runtime folder and
    emulator socket."""

    def __init__(self, desktop, vantrel, sim, shots, test_name, args=()):
        self.desktop = desktop
        self.vantrel = str(vantrel)
        self.sim_path = str(sim)
        self.shots = Path(shots)
        self.test_name = test_name
        self.args = list(args)
        self.work = Path(tempfile.mkdtemp(prefix="vantrel-app-"))
        self.home = self.work / "home"
        self.socket = str(self.work / "sim")
        for sub in ("home", "runtime", "config", "user"):
            (self.work / sub).mkdir(mode=0o700)
        self.shots.mkdir(parents=True, exist_ok=True)
        self.log_path = self.shots / f"{test_name}.log"
        self.log_path.write_text("")
        # A run's evidence must not mix with an earlier run's.
        for stale in self.shots.glob(f"{glob.escape(test_name)}-[0-9][0-9]-*.png"):
            stale.unlink()
        self.process = None
        self.window_id = None
        self._shot = 0
        self._log = None

    # -- lifecycle --

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    @property
    def pid(self):
        return self.process.pid

    def env(self):
        env = dict(os.environ)
        env.update(QT_QPA_PLATFORM="xcb",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_ACCESSIBILITY="1",
                   HOME=str(self.work / "user"),
                   XDG_RUNTIME_DIR=str(self.work / "runtime"),
                   XDG_CONFIG_HOME=str(self.work / "config"),
                   # Desktop pointer settings land in a file of this run that a test can read.
                   GSETTINGS_BACKEND="keyfile",
                   # The language follows the locale: these tests read English captions.
                   LANG="C.UTF-8", LC_ALL="C.UTF-8")
        env.pop("LANGUAGE", None)
        env.pop("NO_AT_BRIDGE", None)
        return env

    def start(self, *args, wait_window=True):
        """Starts the program; with wait_window, returns once its main window is shown."""
        _ShownPopups.get()
        command = [self.vantrel, "--home", str(self.home), f"--simulate={self.socket}",
                   *self.args, *args]
        self._log = open(self.log_path, "a")
        self._log.write(f"--- {' '.join(command)}\n")
        self._log.flush()
        self.process = subprocess.Popen(command, env=self.env(), stdout=self._log,
                                        stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        wait_until(lambda: self._running() and os.path.exists(self.socket), STARTUP_TIMEOUT_S,
                   "the program to open its emulator socket")
        if wait_window:
            self.wait_window_mapped(STARTUP_TIMEOUT_S)
        return self

    def stop(self):
        if self.process is not None:
            terminate(self.process)
        if self._log:
            self._log.close()
            self._log = None
        if self.work and self.work.exists():
            shutil.rmtree(self.work, ignore_errors=True)

    def running(self):
        return self.process is not None and self.process.poll() is None

    def _running(self):
        if self.process.poll() is not None:
            raise AssertionError(f"vantrel exited with {self.process.returncode}\n"
                                 + self.log_tail())
        return True

    def wait_exit(self, timeout=10):
        """The exit status, once the program has ended."""
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"vantrel still runs after {timeout} s") from None

    def log_tail(self, lines=40):
        try:
            text = self.log_path.read_text(errors="replace").splitlines()
        except OSError:
            return ""
        return "--- the program's output (last lines) ---\n" + "\n".join(text[-lines:])

    # -- X windows --

    def windows(self, visible=True):
        """The X windows of this process called Vantrel, largest first."""
        command = ["xdotool", "search", "--all", "--pid", str(self.pid), "--name",
                   f"^{MAIN_TITLE}$"]
        if visible:
            command.insert(2, "--onlyvisible")
        ids = [int(w) for w in _run(*command).stdout.split()]
        return sorted(ids, key=lambda w: -self._area(w))

    def _area(self, window):
        geometry = x_geometry(window)
        return geometry[2] * geometry[3] if geometry else 0

    def wait_window_mapped(self, timeout=10):
        def mapped():
            self._running()
            # A hidden window's X window is destroyed: shown again, it has a new one.
            if not self.window_mapped():
                found = self.windows()
                self.window_id = found[0] if found else self.window_id
            return self.window_mapped()
        wait_until(mapped, timeout, "the main window to be shown")

    def wait_window_unmapped(self, timeout=10):
        wait_until(lambda: self._running() and not self.window_mapped(), timeout,
                   "the main window to be hidden")
        self._focus_lost()

    def _focus_lost(self):
        # Seen now, so it happened no later than now.
        self.desktop.settled_at = time.monotonic() + FOCUS_SETTLE_S

    def _wait_settled(self):
        wait_until(lambda: time.monotonic() >= self.desktop.settled_at, FOCUS_SETTLE_S + 1,
                   "the program to settle after a window went")

    def window_mapped(self):
        """Whether the main window is viewable on the screen."""
        return self.window_id is not None and x_map_state(self.window_id) == "IsViewable"

    def window_geometry(self):
        """(x, y, width, height) of the main window on the screen."""
        return x_geometry(self.window_id)

    def move_window(self, x, y):
        """Moves the main window as the window manager would; its new (x, y, w, h)."""
        _run("xdotool", "windowmove", "--sync", str(self.window_id), str(x), str(y), check=True)
        return wait_until(lambda: (g := self.window_geometry()) and g[:2] == (x, y) and g, 5,
                          f"the window to move to {x},{y}")

    def active_window(self):
        """The X window the window manager calls active (_NET_ACTIVE_WINDOW), None if none."""
        match = re.search(r"window id # (0x[0-9a-f]+)",
                          _run("xprop", "-root", "_NET_ACTIVE_WINDOW").stdout)
        return int(match.group(1), 16) if match and int(match.group(1), 16) else None

    def tray_icon_centre(self):
        """The middle of the program's icon in the tray host, None while it is not docked.
        The icon is an X window of this process inside trayer's panel (XEmbed)."""
        panels = [x_geometry(int(w)) for w in _run("xdotool", "search", "--onlyvisible",
                                                    "--classname", "panel").stdout.split()]
        panels = [p for p in panels if p]
        for window in _run("xdotool", "search", "--onlyvisible", "--pid",
                           str(self.pid)).stdout.split():
            icon = x_geometry(int(window))
            if icon and any(_inside(icon, panel) for panel in panels):
                return icon[0] + icon[2] // 2, icon[1] + icon[3] // 2
        return None

    # -- the accessibility tree --

    def application(self, timeout=10):
        """The program's accessible application object (found by process id)."""
        return wait_until(lambda: (applications(pid=self.pid) or [None])[0], timeout,
                          f"process {self.pid} to appear on the accessibility bus")

    def top_levels(self, showing_only=True):
        """The program's showing top-level windows (main window, dialogs) and open popup
        menus."""
        found = []
        for window in children_of(fresh(self.application())):
            if not showing_only or "showing" in states_of(window):
                found.append(window)
        return found + _ShownPopups.get().popups(self.pid)

    def find(self, name, role=None, timeout=10, within=None):
        """The first showing object called name (exactly), depth first over all windows or
        below within."""
        seen = []

        def search():
            seen.clear()
            if within is not None:
                candidates = walk_tree(within)
            else:
                candidates = itertools.chain.from_iterable(
                    itertools.chain([(window, 0)], walk_tree(window))
                    for window in self.top_levels())
            for obj, depth in candidates:
                obj_name = name_of(obj)
                seen.append(f"{'  ' * depth}{role_name(obj)} {obj_name!r}")
                if obj_name == name and role_matches(obj, role):
                    return obj
            return None

        try:
            return wait_until(search, timeout, f"{role or 'an object'} named {name!r}")
        except AssertionError as error:
            shown = "\n  ".join(seen[:300]) or "(nothing showing)"
            if len(seen) > 300:
                shown += f"\n  ... and {len(seen) - 300} more"
            raise AssertionError(f"{error}; showing were:\n  {shown}") from None

    def find_all(self, role=None, within=None):
        """Every showing object (of role), depth first."""
        roots = [within] if within is not None else self.top_levels()
        return [obj for root in roots for obj, _ in walk_tree(root) if role_matches(obj, role)]

    def modal(self, name=None, role=None, timeout=10):
        """A showing top-level window other than the main window: a dialog, a skinned message
        box, a menu. name matches the window's accessible name (its title) exactly."""
        def search():
            for window in self.top_levels():
                window_name = name_of(window)
                if name is None and window_name == MAIN_TITLE and self._is_main(window):
                    continue
                if (name is None or window_name == name) and role_matches(window, role):
                    return window
            return None

        try:
            return wait_until(search, timeout, f"a window named {name!r}" if name else
                              "a window besides the main window")
        except AssertionError as error:
            shown = ", ".join(f"{role_name(w)} {name_of(w)!r}" for w in self.top_levels())
            raise AssertionError(f"{error}; showing were: {shown or 'none'}") from None

    def main_window(self, timeout=10):
        """The main window's accessible object."""
        return wait_until(lambda: next((w for w in self.top_levels() if self._is_main(w)), None),
                          timeout, "the main window in the accessibility tree")

    def _is_main(self, window):
        if name_of(window) != MAIN_TITLE or self.window_geometry() is None:
            return False
        try:
            return extents_of(window) == self.window_geometry()
        except Exception:
            return False

    def top_level_of(self, obj):
        application = self.application()
        node = obj
        while True:
            parent = node.parent
            if parent is None or parent == application or role_name(parent) == "application":
                return node
            node = parent

    # -- reading --

    name = staticmethod(name_of)
    states = staticmethod(states_of)
    value = staticmethod(value_of)
    extents = staticmethod(extents_of)

    def wait_until(self, predicate, timeout=10, what="the condition"):
        return wait_until(lambda: self._running() and predicate(), timeout, what)

    # -- real input --

    def _target(self, obj_or_name, role, within):
        return self.find(obj_or_name, role, within=within) if isinstance(obj_or_name, str) \
            else obj_or_name

    def centre(self, obj):
        x, y, width, height = extents_of(obj)
        if width <= 0 or height <= 0:
            raise AssertionError(f"{role_name(obj)} {name_of(obj)!r} has no area on the screen")
        return x + width // 2, y + height // 2

    def wait_active(self, obj, timeout=5):
        """Waits until obj's window is the active one: skinned controls ignore presses in a
        window that is not active."""
        window = self.top_level_of(obj)
        try:
            wait_until(lambda: "active" in states_of(window), timeout,
                       f"{role_name(window)} {name_of(window)!r} to become the active window")
        except AssertionError as error:
            focus = _run("xdotool", "getwindowfocus").stdout.strip() or "?"
            active = self.active_window()
            shown = ", ".join(f"{role_name(w)} {name_of(w)!r} {sorted(states_of(w))}"
                              for w in self.top_levels())
            raise AssertionError(f"{error}; X focus on {focus}, active window "
                                 f"{active and hex(active)} (main window "
                                 f"{self.window_id and hex(self.window_id)}); showing: "
                                 f"{shown}") from None

    def _wait_clickable(self, obj, point):
        if role_name(self.top_level_of(obj)) in POPUP_ROLES:
            # A popup says it is showing before its X window is mapped and has the pointer.
            wait_until(lambda: any(_inside((*point, 1, 1), g) for g in self.popup_windows()), 5,
                       f"a popup window under {point}")
        else:
            self.wait_active(obj)

    def click(self, obj_or_name, role=None, button=1, within=None, need_active=True):
        """Moves the real pointer to the middle of the object and clicks there. With
        need_active, first waits until the object's window can take the click."""
        obj = self._target(obj_or_name, role, within)
        point = self.centre(obj)
        if need_active:
            self._wait_clickable(obj, point)
        self.click_at(*point, button=button)
        return obj

    def double_click(self, obj_or_name, role=None, button=1, within=None, need_active=True):
        obj = self._target(obj_or_name, role, within)
        point = self.centre(obj)
        if need_active:
            self._wait_clickable(obj, point)
        self.double_click_at(*point, button=button)
        return obj

    def popup_windows(self):
        """Geometries of this process's mapped popup X windows (menus, tool tips): windows
        on the root that bypass the window manager. The tray icon bypasses it too, but
        lives inside the tray host."""
        root = re.search(r"Window id: (0x[0-9a-f]+)", _run("xwininfo", "-root").stdout).group(1)
        found = []
        for window in _run("xdotool", "search", "--onlyvisible", "--pid",
                           str(self.pid)).stdout.split():
            info = _run("xwininfo", "-children", "-stats", "-id", window).stdout
            parent = re.search(r"Parent window id: (0x[0-9a-f]+)", info)
            if (parent and int(parent.group(1), 16) == int(root, 16)
                    and "Override Redirect State: yes" in info and "IsViewable" in info):
                geometry = x_geometry(int(window))
                if geometry:
                    found.append(geometry)
        return found

    def wait_popups_closed(self, timeout=5):
        """Waits until no popup of this process is mapped: the accessible "showing" state
        changes before the popup's X window goes."""
        wait_until(lambda: self._running() and not self.popup_windows(), timeout,
                   "the popups to close")
        self._focus_lost()

    def pointer(self):
        """Where the pointer is on the screen."""
        out = _run("xdotool", "getmouselocation", "--shell", check=True).stdout
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["X"]), int(values["Y"])

    def move_to(self, x, y):
        # Not "mousemove --sync": it waits for the pointer to move, forever when it is already
        # there.
        _run("xdotool", "mousemove", str(x), str(y), check=True)
        wait_until(lambda: self.pointer() == (x, y), 5, f"the pointer to reach {x},{y}")

    def click_at(self, x, y, button=1):
        self.move_to(x, y)
        self._wait_settled()
        self._not_a_double_click(x, y, button)
        _run("xdotool", "click", str(button), check=True)
        self.desktop.last_click = (time.monotonic(), x, y, button)

    def double_click_at(self, x, y, button=1):
        self.move_to(x, y)
        self._wait_settled()
        self._not_a_double_click(x, y, button)
        _run("xdotool", "click", "--repeat", "2", "--delay", "80", str(button), check=True)
        self.desktop.last_click = (time.monotonic(), x, y, button)

    def _not_a_double_click(self, x, y, button):
        # Two presses of one button at one place within Qt's double-click interval make a
        # double click, not a second press: a second right-click on the tray icon soon after
        # the first would not open its menu.
        when, last_x, last_y, last_button = self.desktop.last_click
        if button == last_button and abs(x - last_x) + abs(y - last_y) < 10:
            wait_until(lambda: time.monotonic() - when > DOUBLE_CLICK_S, DOUBLE_CLICK_S + 1,
                       "the double-click interval to pass")

    def key(self, *combos):
        self._wait_settled()
        _run("xdotool", "key", "--clearmodifiers", *combos, check=True)

    def type(self, text):
        _run("xdotool", "type", "--delay", "30", text, timeout=30 + len(text), check=True)

    # -- the emulated mouse --

    def sim(self, *args):
        """vantrel-sim SOCKET args...; its output."""
        result = _run(self.sim_path, self.socket, *map(str, args))
        if result.returncode != 0:
            raise AssertionError(f"vantrel-sim {' '.join(map(str, args))} failed: "
                                 f"{result.stdout.strip()} {result.stderr.strip()}")
        return result.stdout

    def sim_state(self):
        """What the mouse has been told so far (see vantrel-sim state)."""
        return json.loads(self.sim("state"))

    # -- evidence --

    def screenshot(self, step):
        self._shot += 1
        slug = re.sub(r"[^A-Za-z0-9_.-]+", "-", step).strip("-")
        path = self.shots / f"{self.test_name}-{self._shot:02d}-{slug}.png"
        _run("import", "-window", "root", str(path), timeout=20, check=True)
        return path


def x_map_state(window):
    match = re.search(r"Map State: (\w+)", _run("xwininfo", "-id", str(window)).stdout)
    return match.group(1) if match else None


def screen_pixel(x, y):
    """The RGB bytes of one pixel of the screen."""
    return subprocess.run(["import", "-window", "root", "-crop", f"1x1+{x}+{y}", "rgb:-"],
                          capture_output=True, check=True, timeout=20).stdout


def x_geometry(window):
    """(x, y, width, height) of an X window on the screen, None when it is gone."""
    if window is None:
        return None
    out = _run("xwininfo", "-id", str(window)).stdout
    numbers = {}
    for key, label in (("x", "Absolute upper-left X"), ("y", "Absolute upper-left Y"),
                       ("w", "Width"), ("h", "Height")):
        match = re.search(rf"{label}:\s+(-?\d+)", out)
        if not match:
            return None
        numbers[key] = int(match.group(1))
    return numbers["x"], numbers["y"], numbers["w"], numbers["h"]


# -- the run's settings and the test case base --

class Session:
    """What run.py sets up once: the program's paths, the screenshot folder, the Desktop."""

    def __init__(self, vantrel, sim, shots):
        self.vantrel = Path(vantrel).resolve()
        self.sim = Path(sim).resolve()
        self.shots = Path(shots).resolve()
        self.desktop = None

    def start(self):
        self.shots.mkdir(parents=True, exist_ok=True)
        self.desktop = Desktop(self.shots).start()
        return self

    def stop(self):
        if self.desktop:
            self.desktop.stop()
            self.desktop = None


_session = None


def set_session(session):
    global _session
    _session = session


def session():
    """The run's session; started from VANTREL, VANTREL_SIM and VANTREL_SHOTS when the tests
    run without run.py."""
    global _session
    if _session is None:
        try:
            _session = Session(os.environ["VANTREL"], os.environ["VANTREL_SIM"],
                               os.environ.get("VANTREL_SHOTS", "walkthrough-shots")).start()
        except KeyError:
            raise unittest.SkipTest("no program given: run run.py, or set VANTREL and "
                                    "VANTREL_SIM") from None
        atexit.register(_session.stop)
    return _session


class WalkTestCase(unittest.TestCase):
    """A fresh program per test, started on the emulated mouse before the test runs.

    start_args: extra program arguments; wait_for_window: whether start waits for the main
    window; prepare_home(home): fills the settings folder before the start."""

    start_args = ()
    wait_for_window = True

    def prepare_home(self, home):
        pass

    def setUp(self):
        run = session()
        self.app = App(run.desktop, run.vantrel, run.sim, run.shots, self._testMethodName)
        self.addCleanup(self.app.stop)
        self.prepare_home(self.app.home)
        self.app.start(*self.start_args, wait_window=self.wait_for_window)


def _inside(inner, outer):
    x, y, w, h = inner
    ox, oy, ow, oh = outer
    return ox <= x and oy <= y and x + w <= ox + ow and y + h <= oy + oh and w > 0 and h > 0
