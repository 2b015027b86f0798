"""What the mouse reports while the window is open: battery readings reach the gauge, charging
animates the battery picture, a CPI level chosen on the mouse shows on the CPI page, and the
window follows the receiver's removal and arrival."""

import hashlib
import re
import subprocess

import walk
from steps import description


class DeviceEventCase(walk.WalkTestCase):

    def picture_digest(self, obj):
        """A digest of the pixels the screen shows inside the object's extents."""
        x, y, width, height = self.app.extents(obj)
        shot = subprocess.run(["import", "-window", "root", "-crop",
                               f"{width}x{height}+{x}+{y}", "rgb:-"],
                              capture_output=True, check=True, timeout=20).stdout
        return hashlib.sha256(shot).hexdigest()


class TheBattery(DeviceEventCase):

    def test_battery_reports_reach_the_gauge(self):
        # The gauge shows the mean of the last readings: it moves toward each new one.
        gauge = self.app.find("Battery", "progress bar")
        start = self.app.value(gauge)
        self.app.sim("battery", 249)  # the highest reading taken as valid
        self.app.wait_until(lambda: self.app.value(gauge) > start, 10, "the gauge to rise")
        high = description(gauge)
        for _ in range(4):
            self.app.sim("battery", 213)
        self.app.wait_until(lambda: self.app.value(gauge) < start, 10, "the gauge to fall")
        low = description(gauge)
        self.assertTrue(all(re.fullmatch(r"\d+%", text) for text in (high, low)), (high, low))
        self.assertGreater(int(high[:-1]), int(low[:-1]))
        self.app.screenshot("battery-low")

    def test_charging_animates_the_battery_picture(self):
        picture = self.app.find("Battery state", "image")
        self.app.sim("charging")
        seen = set()
        self.app.wait_until(lambda: seen.add(self.picture_digest(picture)) or len(seen) >= 3,
                            10, "the battery picture to change while charging")
        self.app.screenshot("charging")


class TheCpiLevelOnTheMouse(DeviceEventCase):

    def test_a_level_chosen_on_the_mouse_shows_on_the_cpi_page(self):
        self.app.click("CPI / LIGHT", "radio button")
        level5 = self.app.find("CPI level 5", "radio button")
        self.assertNotIn("checked", self.app.states(level5))
        self.app.sim("cpi", 4)
        self.app.wait_until(lambda: "checked" in self.app.states(level5), 10,
                            "level 5 to show as the level in use")
        self.assertRegex((self.app.home / "currentDpi.ini").read_text(), r"=\s*4")
        self.app.screenshot("level-5")


class TheReceiver(DeviceEventCase):

    def tray_digest(self):
        x, y = self.app.wait_until(self.app.tray_icon_centre, 10, "the tray icon")
        shot = subprocess.run(["import", "-window", "root", "-crop", f"16x16+{x - 8}+{y - 8}",
                               "rgb:-"], capture_output=True, check=True, timeout=20).stdout
        return hashlib.sha256(shot).hexdigest()

    def test_a_receiver_plugged_again_leaves_the_window_in_the_tray_and_sends_nothing(self):
        connected = self.app.wait_until(self.tray_digest, 10, "the tray icon")
        self.app.sim("unplug")
        self.app.wait_window_unmapped()
        self.app.wait_until(lambda: self.tray_digest() != connected, 10,
                            "the tray icon to show the receiver pulled")
        self.app.sim("plug")
        self.app.wait_until(lambda: self.tray_digest() == connected, 10,
                            "the tray icon to show the receiver back")
        self.assertFalse(self.app.window_mapped(), "an arrival after the first stays in the tray")
        self.assertEqual(self.app.sim_state()["commands"], 0, "nothing is sent on arrival")
        self.app.click_at(*self.app.tray_icon_centre())
        self.app.wait_window_mapped()
        self.app.find("Button 4", "combo box")

    def test_a_read_error_counts_as_a_removal_and_the_receiver_is_found_again(self):
        connected = self.app.wait_until(self.tray_digest, 10, "the tray icon")
        self.app.sim("fail-read")
        self.app.wait_window_unmapped()
        # Found again by looking for it, within a few seconds, with no notice from the system.
        self.app.wait_until(lambda: self.tray_digest() == connected, 10,
                            "the tray icon to show the receiver back")
        self.app.click_at(*self.app.tray_icon_centre())
        self.app.wait_window_mapped()
        self.app.sim("battery", 230)
        gauge = self.app.find("Battery", "progress bar")
        self.app.wait_until(lambda: self.app.value(gauge) != 240, 10, "reports taken again")

    def test_without_hot_plug_notices_a_receiver_plugged_again_is_found(self):
        connected = self.app.wait_until(self.tray_digest, 10, "the tray icon")
        self.app.sim("notices", "off")
        self.app.sim("unplug")
        self.app.wait_until(lambda: self.tray_digest() != connected, 10,
                            "the tray icon to show the receiver pulled")
        self.app.sim("plug")
        self.app.wait_until(lambda: self.tray_digest() == connected, 10,
                            "the receiver found without a notice")
