"""The running program as a service on the session bus: a panel widget or a desktop shortcut
switches profiles and CPI levels, reads them back and hears the mouse's own level changes, with
nothing but the desktop's own bus tools and vantrel-ctl."""

import subprocess
import time
import unittest

import steps
import walk
from steps import ctl

SERVICE = "org.vantrel.Vantrel"
DEVICE_PATH = "/org/vantrel/Vantrel1"
DEVICE = "org.vantrel.Vantrel1.Device"


def gdbus(*args, timeout=10):
    return subprocess.run(["gdbus", *args], capture_output=True, text=True, timeout=timeout)


def call(method, *args):
    """gdbus call on the device object; (exit status, what it printed)."""
    done = gdbus("call", "--session", "--dest", SERVICE, "--object-path", DEVICE_PATH,
                 "--method", f"{DEVICE}.{method}", *map(str, args))
    return done.returncode, (done.stdout + done.stderr).strip()


def busctl_property(name):
    done = subprocess.run(["busctl", "--user", "get-property", SERVICE, DEVICE_PATH, DEVICE, name],
                          capture_output=True, text=True, timeout=10)
    if done.returncode != 0:
        raise AssertionError(f"busctl get-property {name}: {done.stderr.strip()}")
    return done.stdout.strip()


class ServiceCase(steps.NotificationService, walk.WalkTestCase):
    start_args = ("Hide",)
    wait_for_window = False

    def prepare_home(self, home):
        # Profile 3 polls at 250 Hz, the others at the factory's 1000: the mouse shows which it got.
        ctl(self.app, "set", "3", "rate", "250")
        self.start_notification_service()

    def setUp(self):
        super().setUp()
        self.app.wait_until(lambda: self.connected() == "b true", 20,
                            "the program to answer on the session bus, connected")

    @staticmethod
    def connected():
        try:
            return busctl_property("Connected")
        except AssertionError:
            return None



class ABusClientDrivesTheMouse(ServiceCase):

    def test_set_profile_reaches_the_mouse_and_reads_back(self):
        self.assertEqual(self.app.windows(), [], "started in the tray")
        self.assertEqual(call("ShowWindow")[0], 0)
        self.app.wait_window_mapped()
        before = self.app.sim_state()["commands"]
        status, said = call("SetProfile", 3)
        self.assertEqual(status, 0, said)
        state = self.app.sim_state()
        self.assertGreater(state["commands"], before, "the profile went to the mouse")
        rate_of_three = state["report_rate"]
        self.assertEqual(busctl_property("DeviceProfile"), "u 3")
        self.assertEqual(busctl_property("PollingRate"), "u 250")
        third = self.app.find("PROFILE 3", "radio button")
        self.app.wait_until(lambda: "checked" in self.app.states(third), 10,
                            "the window to show the switch")
        self.app.screenshot("switched-from-the-bus")

        self.assertEqual(call("SetProfile", 1)[0], 0)
        self.assertNotEqual(self.app.sim_state()["report_rate"], rate_of_three,
                            "profile 1 polls at another rate")
        self.assertEqual(busctl_property("DeviceProfile"), "u 1")

        for bad in (0, 6):
            status, said = call("SetProfile", bad)
            self.assertNotEqual(status, 0)
            self.assertIn("org.vantrel.Vantrel1.Error.InvalidArgument", said)
        self.assertEqual(busctl_property("DeviceProfile"), "u 1", "a refused call changes nothing")

    def test_vantrel_ctl_switches_through_the_running_program(self):
        out = ctl(self.app, "profile", "next")
        self.assertEqual(out.strip(), "Profile 2 is on the mouse")
        self.assertEqual(busctl_property("DeviceProfile"), "u 2")
        self.assertIn("Answered by:       the running vantrel program", ctl(self.app, "status"))

        level = self.app.sim_state()["level_in_use"]
        out = ctl(self.app, "cpi", "next")
        self.assertRegex(out, r"^CPI level \d \(\d+ CPI\) is in use$")
        said = int(out.split()[2])
        self.assertEqual(self.app.sim_state()["level_in_use"] + 1, said)
        self.assertNotEqual(said, level + 1)
        self.assertEqual(busctl_property("ActiveCpiLevel"), f"u {said}")
        time.sleep(1)
        self.assertEqual([n for n in self.notices() if "CPI" in n["summary"] + n["body"]], [],
                         "a level the program set brings no notice")


class TheMouseChangesItsLevel(ServiceCase):

    def test_a_monitor_hears_it_and_a_notice_shows_it(self):
        monitor = subprocess.Popen(["gdbus", "monitor", "--session", "--dest", SERVICE],
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.addCleanup(walk.terminate, monitor)
        time.sleep(0.5)  # the monitor's match rule is in place
        self.app.sim("cpi", 4)
        self.app.wait_until(lambda: busctl_property("ActiveCpiLevel") == "u 5", 10,
                            "the level the mouse chose to read back")
        self.app.wait_until(lambda: any("CPI" in n["summary"] + n["body"]
                                        for n in self.notices()), 10, "the on-screen notice")
        walk.terminate(monitor)
        heard = monitor.stdout.read()
        self.assertIn("org.vantrel.Vantrel1.Device.CpiLevelChangedOnMouse (uint32 5,)", heard)
        self.assertIn("ActiveCpiLevel", heard, "PropertiesChanged carried the new level")


if __name__ == "__main__":
    unittest.main()
