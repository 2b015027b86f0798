#!/usr/bin/env python3
"""The kernel scenarios, run as root inside the rig's VM: the project's emulated mouse is the
firmware of a USB HID gadget on dummy_hcd, and vantrel-ctl and vantrel meet it through usbhid,
hidraw, udev and libudev as they would meet the receiver. One JSON line per scenario."""

import argparse
import json
import os
import re
import select
import shutil
import socket
import subprocess
import tempfile
import time
import traceback
from pathlib import Path

import gadget as g
from uhid import UhidDevice

SCENARIOS = []
COMMAND_TIMEOUT_S = 120
READY_TIMEOUT_S = 60
HOTPLUG_CYCLES = 20
ARRIVED = "vantrel.device: receiver arrived"
CPI_PAGE_SHOWS = "vantrel.ui.pages: CPI page shows level"
LEFT_WHILE_SETTLING = "receiver left while settling"
WINDOW_QUIET_S = 0.5
DESCRIPTOR_SAMPLES = 5
WARM_CYCLES = 4
# A toolkit may open a descriptor of its own late, once; a leak of one a cycle shows as 15.
LATE_DESCRIPTORS = 1
SETTLE_ATTEMPTS = 5
UNPLUG_AFTER_COMMANDS = 3
MACRO_CHUNKS_BEFORE_UNPLUG = 3  # pulled out three chunks into the first button's stream
BATTERY_VALUE = 200
STATUS_WAIT_MS = 20000  # status ends at the first battery report; this only bounds a failure
# The level index a report from the mouse carries; not the one profile 1 starts on.
MOUSE_LEVEL_INDEX = 1
LATE_ACK_MS = 400  # well inside the program's acknowledgement timeout


def scenario(function):
    SCENARIOS.append(function)
    return function


class Rig:
    def __init__(self, top, build, out):
        self.top, self.build, self.out = Path(top), Path(build), Path(out)
        self.firmware = None
        self.receiver = None
        self.lookalikes = []
        self.expected_trace = None

    # --- programs -------------------------------------------------------------------------
    def home(self, owner=None):
        home = Path(tempfile.mkdtemp(prefix="home-", dir="/tmp"))
        if owner:
            shutil.chown(home, owner)
        return home

    def ctl(self, *args, home=None, user=None, check=None):
        command = [str(self.build / "vantrel-ctl"), "--home", str(home or self.home(user)), *args]
        if user:
            command = ["runuser", "-u", user, "--", *command]
        done = subprocess.run(command, capture_output=True, text=True, timeout=COMMAND_TIMEOUT_S)
        if check is not None and done.returncode != check:
            raise AssertionError(f"{' '.join(args)}: status {done.returncode}, expected {check}:"
                                 f" {done.stdout.strip()} {done.stderr.strip()}")
        return done

    def sim(self, *command):
        return self.firmware.control(*command)

    def receiver_node(self):
        return self.receiver.hidraw(0)


class Firmware:
    """vantrel-firmware on the receiver gadget's /dev/hidgN, its trace kept in a file."""

    def __init__(self, rig, name):
        rig.firmware = self
        self.name = name
        self.socket = f"/run/firmware-{name}.sock"
        self.trace_path = rig.out / f"firmware-{name}.log"
        trace = open(self.trace_path, "w")
        gadget = rig.receiver
        self.process = subprocess.Popen(
            [str(rig.build / "vantrel-firmware"), "--gadget", gadget.hidg("receiver"),
             "--udc-file", str(gadget.udc_file), "--udc", gadget.udc, "--control", self.socket,
             "--trace"], stdout=subprocess.PIPE, stderr=trace, text=True)
        ready, _, _ = select.select([self.process.stdout], [], [], READY_TIMEOUT_S)
        line = self.process.stdout.readline().strip() if ready else ""
        if line != "ready":
            self.process.kill()
            raise AssertionError(f"vantrel-firmware did not start: {line!r}; "
                                 f"{self.trace_path.read_text()[-500:]}")

        # The control socket speaks what vantrel-sim sends: one line each way.
        self.control_socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.control_socket.settimeout(COMMAND_TIMEOUT_S)
        self.control_socket.connect(self.socket)
        self.answers = self.control_socket.makefile("r")

    def control(self, *command):
        self.control_socket.sendall((" ".join(map(str, command)) + "\n").encode())
        answer = self.answers.readline().strip()
        if answer.startswith("error:") or not answer:
            raise AssertionError(f"vantrel-firmware: {' '.join(map(str, command))}: {answer!r}")
        return answer

    def received(self):
        return [line for line in self.trace_path.read_text().splitlines()
                if line.startswith("> ")]

    def __enter__(self):
        return self

    def __exit__(self, *error):
        self.control_socket.close()
        self.process.terminate()
        self.process.wait(timeout=COMMAND_TIMEOUT_S)


def expected_apply_trace(rig):
    """What the program writes for an apply of profile 1, from the same program on its built-in
    mouse."""
    if rig.expected_trace is None:
        done = rig.ctl("--simulate", "--trace", "apply", "1", check=0)
        rig.expected_trace = [line for line in done.stdout.splitlines() if line.startswith("> ")]
    return rig.expected_trace


def wait_for(condition, timeout_s, what):
    return g.wait_for(condition, timeout_s, what)


# --- the devices ----------------------------------------------------------------------------
def plug_devices(rig):
    udcs = g.udcs()
    receiver_functions = [
        ("receiver", g.receiver_descriptor(), 7, 0, 0),
        ("mouse", g.BOOT_MOUSE_DESCRIPTOR, g.BOOT_MOUSE_REPORT_LENGTH, g.HID_SUBCLASS_BOOT,
         g.HID_PROTOCOL_MOUSE),
    ]
    rig.receiver = g.Gadget("receiver", udcs[0], receiver_functions)
    # The gadget driver has four HID functions in all: one look-alike comes through uhid.
    lookalikes = [
        ("page", g.receiver_descriptor(usage_page=0xFF00), "usage page is not F1F2"),
        ("output", g.receiver_descriptor(output_count=8), "output report length is not 7"),
    ]
    for (name, descriptor, reason), udc in zip(lookalikes, udcs[1:]):
        gadget = g.Gadget(name, udc, [(name, descriptor, 9, 0, 0)], product=f"Look-alike {name}")
        rig.lookalikes.append((gadget, reason))
    for gadget in [rig.receiver] + [l[0] for l in rig.lookalikes]:
        gadget.plug()
    rig.lookalikes.append((UhidDevice("reportid", g.receiver_descriptor(report_id=6)),
                           "no input value field in report 5"))


def device_blocks(text):
    """vantrel-ctl devices output: node path → its indented lines."""
    blocks, current = {}, None
    for line in text.splitlines():
        if line.startswith("/dev/"):
            current = line.split()[0]
            blocks[current] = []
        elif current:
            blocks[current].append(line.strip())
    return blocks


@scenario
def devices_among_lookalikes(rig):
    done = rig.ctl("devices", check=0)
    blocks = device_blocks(done.stdout)
    expected = {rig.receiver_node(): "the receiver",
                rig.receiver.hidraw(1): "not the receiver: usage page is not F1F2"}
    for gadget, reason in rig.lookalikes:
        expected[gadget.hidraw()] = f"not the receiver: {reason}"
    for node, verdict in expected.items():
        lines = blocks.get(node)
        assert lines, f"{node} not listed: {done.stdout}"
        assert lines[-1] == verdict, f"{node}: {lines[-1]!r}, expected {verdict!r}"
    receivers = [n for n, lines in blocks.items() if lines and lines[-1] == "the receiver"]
    assert receivers == [rig.receiver_node()], f"receivers listed: {receivers}"


def udev_tags(sys_path, log):
    done = subprocess.run(["udevadm", "test", sys_path], capture_output=True, text=True,
                          timeout=COMMAND_TIMEOUT_S)
    log.write_text(done.stdout + done.stderr)
    found = re.search(r"^CURRENT_TAGS=(.*)$", done.stdout, re.MULTILINE)
    return set(filter(None, found.group(1).split(":"))) if found else set()


@scenario
def udev_rule_matches_the_device(rig):
    rule = Path("/etc/udev/rules.d/70-vantrel.rules")
    receiver = f"/sys/class/hidraw/{Path(rig.receiver_node()).name}"
    lookalike = f"/sys/class/hidraw/{Path(rig.lookalikes[-1][0].hidraw()).name}"
    tags = udev_tags(receiver, rig.out / "udevadm-test.log")
    assert "uaccess" in tags, f"the receiver is not tagged uaccess: {tags} (udevadm-test.log)"
    # The same ids on a device that is not on USB (uhid) match no USB attributes.
    tags = udev_tags(lookalike, rig.out / "udevadm-test-lookalike.log")
    assert "uaccess" not in tags, f"a HID device off USB is tagged: {tags}"
    # Without the rule nothing else grants it: the tag is the rule's.
    saved = rule.read_bytes()
    rule.unlink()
    try:
        tags = udev_tags(receiver, rig.out / "udevadm-test-norule.log")
    finally:
        rule.write_bytes(saved)
    assert "uaccess" not in tags, f"tagged uaccess without the rule: {tags}"


@scenario
def apply_bytes_reach_the_firmware(rig):
    expected = expected_apply_trace(rig)
    with Firmware(rig, "apply") as firmware:
        started = time.monotonic()
        done = rig.ctl("apply", "1", check=0)
        took = time.monotonic() - started
        assert f"{len(expected)} commands acknowledged" in done.stdout, done.stdout
        assert firmware.received() == expected, \
            f"the firmware took {firmware.received()}, expected {expected}"
        state = json.loads(rig.sim("state"))
        assert state["errors"] == [] and state["commands"] == len(expected), \
            f"the firmware saw: {state}"
        print(f"apply: {len(expected)} commands in {took:.2f} s")


def holds(pid, node):
    # Descriptors come and go while they are listed.
    try:
        return any(os.path.realpath(f) == node for f in Path(f"/proc/{pid}/fd").iterdir())
    except FileNotFoundError:
        return False


def status_after(rig, *firmware_command):
    """vantrel-ctl status, with the firmware told something once the node is open."""
    command = [str(rig.build / "vantrel-ctl"), "--home", str(rig.home()), "status", "--json",
               "--wait", str(STATUS_WAIT_MS)]
    status = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    node = rig.receiver_node()
    wait_for(lambda: holds(status.pid, node) or status.poll() is not None, READY_TIMEOUT_S,
             "vantrel-ctl status to open the receiver")
    rig.sim(*firmware_command)
    out, err = status.communicate(timeout=COMMAND_TIMEOUT_S)
    assert status.returncode == 0, f"status {status.returncode}: {err}"
    return json.loads(out)


@scenario
def status_and_battery(rig):
    with Firmware(rig, "status"):
        status = status_after(rig, "battery", BATTERY_VALUE)
        assert status["connected"] is True and status["battery_reading"] == BATTERY_VALUE, status


@scenario
def a_stale_acknowledgement_never_counts(rig):
    with Firmware(rig, "stale"):
        first = expected_apply_trace(rig)[0].split()[1:]
        # The echo of the first command, left from an earlier run, waits in the gadget.
        rig.sim("raw", *[int(b, 16) for b in first[:6]])
        rig.sim("acks", "off")
        done = rig.ctl("apply", "1", check=1)
        assert "timed out; 0 acknowledged before it" in done.stderr, done.stderr
        rig.sim("acks", "on")
        rig.ctl("apply", "1", check=0)


@scenario
def acknowledgements_missing_late_or_wrong(rig):
    cases = [  # (firmware commands, status, what stderr or stdout must hold)
        ([("acks", "off")], 1, "timed out; 0 acknowledged before it"),
        ([("acks", "wrong")], 1, "timed out; 0 acknowledged before it"),
        ([("acks", "on"), ("latency", LATE_ACK_MS)], 0, "commands acknowledged"),
    ]
    with Firmware(rig, "acks"):
        for commands, status, text in cases:
            for command in commands:
                rig.sim(*command)
            done = rig.ctl("apply", "1", check=status)
            assert text in done.stdout + done.stderr, f"{commands}: {done.stdout}{done.stderr}"


@scenario
def unplug_mid_apply_then_replug(rig):
    with Firmware(rig, "unplug") as firmware:
        expected = expected_apply_trace(rig)
        rig.sim("unplug-after", UNPLUG_AFTER_COMMANDS)
        started = time.monotonic()
        done = rig.ctl("apply", "1", check=1)
        took = time.monotonic() - started
        assert "no receiver" in done.stderr, done.stderr
        assert rig.receiver.udc_file.read_text().strip() == "", "the gadget is still on the bus"
        rig.sim("plug")
        rig.receiver_node()
        before = len(firmware.received())
        rig.ctl("apply", "1", check=0)
        assert firmware.received()[before:] == expected, "the apply after re-plugging differs"
        print(f"unplug mid-apply: failed after {took:.2f} s")


@scenario
def unplug_mid_macro_upload_then_replug(rig):
    with Firmware(rig, "macro") as firmware:
        home = rig.home()
        profile = home / "macros.pro"
        subprocess.run([str(rig.build / "kernel-rig-macro-profile"), str(profile)], check=True)
        rig.ctl("import", str(profile), "2", home=home, check=0)
        # The same files on the built-in mouse tell which commands the apply sends.
        expected = [l for l in rig.ctl("--simulate", "--trace", "apply", "2", home=home,
                                       check=0).stdout.splitlines() if l.startswith("> ")]
        first_chunk = next(i for i, l in enumerate(expected) if l.split()[2] == "51")
        rig.sim("unplug-after", first_chunk + MACRO_CHUNKS_BEFORE_UNPLUG)
        done = rig.ctl("apply", "2", home=home, check=1)
        assert "no receiver" in done.stderr, done.stderr
        rig.sim("plug")
        rig.receiver_node()
        before = len(firmware.received())
        rig.ctl("apply", "2", home=home, check=0)
        assert firmware.received()[before:] == expected, "the apply after re-plugging differs"
        buttons = json.loads(rig.sim("state"))["buttons"]
        lengths = [len(b.get("events", [])) for b in buttons]
        assert all(lengths) and len(set(lengths)) == 1, f"macros at the firmware: {lengths}"


class Window:
    """vantrel with its window offscreen, on the receiver."""

    def __init__(self, rig):
        self.home = rig.home()
        self.log_path = rig.out / f"window-{rig.firmware.name}.log"
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen",
                   QT_LOGGING_RULES="vantrel.device.debug=true;vantrel.ui.pages.debug=true",
                   XDG_RUNTIME_DIR=str(self.home))
        self.process = subprocess.Popen([str(rig.build / "vantrel"), "--home", str(self.home)],
                                        stdout=subprocess.DEVNULL,
                                        stderr=open(self.log_path, "w"), env=env)

    def holds(self, node):
        return holds(self.process.pid, node)

    def wait_for_arrivals(self, count):
        wait_for(lambda: self.log().count(ARRIVED) >= count, READY_TIMEOUT_S,
                 f"arrival {count} in the window's log")

    def descriptors(self):
        """What the window holds open, as (number, target) pairs; of a few samples, the one with
        the fewest: what is open for a moment is no leak."""
        samples = []
        for _ in range(DESCRIPTOR_SAMPLES):
            fds = Path(f"/proc/{self.process.pid}/fd")
            held = set()
            for fd in fds.iterdir():
                try:
                    held.add(f"{fd.name} {os.readlink(fd)}")
                except FileNotFoundError:
                    pass
            samples.append(held)
            time.sleep(WINDOW_QUIET_S / DESCRIPTOR_SAMPLES)
        return min(samples, key=len)

    def log(self):
        return self.log_path.read_text()

    def __enter__(self):
        return self

    def __exit__(self, *error):
        self.process.terminate()
        self.process.wait(timeout=COMMAND_TIMEOUT_S)


@scenario
def a_level_chosen_on_the_mouse_reaches_the_window(rig):
    with Firmware(rig, "window-level"), Window(rig) as window:
        node = rig.receiver_node()
        wait_for(lambda: window.holds(node), READY_TIMEOUT_S, "the window to open the receiver")
        # The window is shown (it reads the level from the files then) before the mouse reports.
        wait_for(lambda: CPI_PAGE_SHOWS in window.log(), READY_TIMEOUT_S, "the CPI page shown")
        shown = f"{CPI_PAGE_SHOWS} {MOUSE_LEVEL_INDEX + 1}"
        assert shown not in window.log(), "the window starts on the level the mouse will report"
        rig.sim("cpi", MOUSE_LEVEL_INDEX)
        level_file = window.home / "currentDpi.ini"
        wait_for(lambda: level_file.exists() and f"DPI={MOUSE_LEVEL_INDEX}" in level_file.read_text(),
                 READY_TIMEOUT_S, "the level in currentDpi.ini")
        wait_for(lambda: shown in window.log(), READY_TIMEOUT_S, "the CPI page to show the level")


@scenario
def hotplug_cycles_with_the_window_open(rig):
    with Firmware(rig, "window-hotplug"), Window(rig) as window:
        window.wait_for_arrivals(1)
        descriptors = None
        for cycle in range(HOTPLUG_CYCLES):
            node = rig.receiver_node()
            rig.sim("unplug")
            wait_for(lambda: not window.holds(node), READY_TIMEOUT_S, f"cycle {cycle}: release")
            rig.sim("plug")
            window.wait_for_arrivals(cycle + 2)
            if cycle == WARM_CYCLES:
                # Counted once start-up's own descriptors have come and gone.
                descriptors = window.descriptors()
        after = window.descriptors()
        assert len(after) - len(descriptors) <= LATE_DESCRIPTORS, \
            f"{HOTPLUG_CYCLES - WARM_CYCLES - 1} cycles left these open: {sorted(after - descriptors)}"
        nodes = [held for held in after if held.split()[1].startswith("/dev/hidraw")]
        assert len(nodes) == 1, f"the window holds {nodes}"
        assert window.process.poll() is None, "the window ended"
        # Pulled out only once it had arrived, the receiver never leaves during the settle wait.
        assert LEFT_WHILE_SETTLING not in window.log(), "left while settling"


@scenario
def pulled_out_during_the_settle_wait(rig):
    """The receiver pulled out as soon as the window has opened it, inside the wait after its
    arrival: logged as "left while settling", and no arrival is announced for it."""
    with Firmware(rig, "window-settle"), Window(rig) as window:
        window.wait_for_arrivals(1)
        attempts = 0
        while LEFT_WHILE_SETTLING not in window.log() and attempts < SETTLE_ATTEMPTS:
            attempts += 1
            node = rig.receiver_node()
            rig.sim("unplug")
            wait_for(lambda: not window.holds(node), READY_TIMEOUT_S, "the window to let it go")
            rig.sim("plug")
            node = rig.receiver_node()
            while not window.holds(node):  # no sleep: the wait after arrival is short
                pass
            rig.sim("unplug")
            wait_for(lambda: not window.holds(node), READY_TIMEOUT_S, "the window to let it go")
            rig.sim("plug")
            window.wait_for_arrivals(1 + attempts)
        left = window.log().count(LEFT_WHILE_SETTLING)
        assert left >= 1, f"never pulled out inside the wait in {attempts} attempts"
        # Each attempt's last plug arrives; a quick pull that left during the wait does not.
        arrivals = window.log().count(ARRIVED)
        assert arrivals <= 1 + 2 * attempts - left, f"{arrivals} arrivals: {window.log()}"
        # And the window still follows the mouse.
        assert window.holds(rig.receiver_node()), "the window let the receiver go"
        rig.sim("cpi", MOUSE_LEVEL_INDEX)
        level_file = window.home / "currentDpi.ini"
        wait_for(lambda: level_file.exists() and f"DPI={MOUSE_LEVEL_INDEX}" in level_file.read_text(),
                 READY_TIMEOUT_S, "the level in currentDpi.ini")


@scenario
def a_user_without_access_is_told_why(rig):
    with Firmware(rig, "no-access"):
        node = rig.receiver_node()
        home = rig.home(owner="nobody")
        done = rig.ctl("devices", home=home, user="nobody", check=0)
        block = device_blocks(done.stdout).get(node, [])
        assert block and "no local seat session" in block[-1], f"devices said: {block}"
        done = rig.ctl("apply", "1", home=home, user="nobody", check=1)
        assert node in done.stderr and "no receiver found" not in done.stderr, done.stderr
        assert "no local seat session" in done.stderr, done.stderr


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--top", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    rig = Rig(args.top, args.build, args.out)
    only = (rig.out / "only").read_text().strip() if (rig.out / "only").exists() else ""
    results = open(rig.out / "results.jsonl", "a")

    def record(name, started, error):
        results.write(json.dumps({"name": name, "ok": error is None, "detail": error or "",
                                  "seconds": time.monotonic() - started}) + "\n")
        results.flush()

    started = time.monotonic()
    try:
        plug_devices(rig)
        rig.receiver_node()
        record("plug_devices", started, None)
    except Exception:
        record("plug_devices", started, traceback.format_exc(limit=3))
        return
    for function in SCENARIOS:
        if only and only not in function.__name__:
            continue
        print(f"scenario {function.__name__}", flush=True)
        started = time.monotonic()
        try:
            function(rig)
            record(function.__name__, started, None)
        except Exception as error:
            detail = f"{error}" if isinstance(error, AssertionError) else traceback.format_exc(limit=3)
            record(function.__name__, started, detail)


if __name__ == "__main__":
    main()
