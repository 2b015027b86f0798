"""The Advanced page: every polling rate, pointer speed, acceleration, double-click speed, wheel
lines or a page, pointer trails; Apply reaches the mouse, the profile file and the desktop's
pointer settings."""

import configparser
import re

import walk
from steps import apply, ctl

RATE_CODE = {"125 Hz": 1, "250 Hz": 2, "500 Hz": 4, "1000 Hz": 8}
POINTER_SPEED = "WINDOWS: POINTER SPEED"
DOUBLE_CLICK = "Mouse Double Click Speed"
WHEEL = "VERTICAL SCROLL SPEED (MOUSE WHEEL)"
ONE_PAGE = "1 PAGE (SCROLL A FULL PAGE)"
TRAILS = "DISPLAY POINTER TRAILS"
TRAIL_LENGTH = "WINDOWS: POINTER VISIBILITY"
MOUSE_SCHEMA = "org/gnome/desktop/peripherals/mouse"


def shown_value(text, label):
    match = re.search(rf"{re.escape(label)}:\s+(.+)", text)
    assert match, f"no {label!r} in:\n{text}"
    return match.group(1).strip()


class AdvancedPageCase(walk.WalkTestCase):

    def setUp(self):
        super().setUp()
        self.app.click("ADV. Setting", "radio button")
        self.app.find("125 Hz", "radio button")

    def step(self, spin, up=True):
        """A click on one of the spin box's arrows."""
        x, y, width, height = self.app.extents(spin)
        self.app.click_at(x + width - 8, y + (height // 4 if up else height * 3 // 4))

    def desktop_settings(self):
        keyfile = self.app.work / "config" / "glib-2.0" / "settings" / "keyfile"
        parser = configparser.ConfigParser(interpolation=None)
        parser.read(keyfile)
        return parser[MOUSE_SCHEMA] if parser.has_section(MOUSE_SCHEMA) else {}


class ThePollingRate(AdvancedPageCase):

    def test_each_polling_rate_reaches_the_mouse(self):
        for rate, code in RATE_CODE.items():
            with self.subTest(rate=rate):
                radio = self.app.click(rate, "radio button")
                self.app.wait_until(lambda: "checked" in self.app.states(radio), 10,
                                    f"{rate} to be chosen")
                apply(self.app, f"{rate} on the mouse", lambda s: s["report_rate"] == code)
                self.assertRegex(ctl(self.app, "show", "1"),
                                 rf"Report rate:\s+{rate}")


class ThePointerSettings(AdvancedPageCase):

    def test_pointer_wheel_and_trails_settings_reach_the_profile_and_the_desktop(self):
        before = ctl(self.app, "show", "1")
        speed = self.app.find(POINTER_SPEED, "spin button")
        self.step(speed)
        self.app.wait_until(lambda: self.app.value(speed) == 1, 10, "the pointer speed at 1")
        self.assertEqual(self.app.value(self.app.find(POINTER_SPEED, "slider")), 1,
                         "the slider follows its spin box")
        self.app.click("Enabled Mouse Acceleration / Enhance Pointer Precision", "check box")
        double = self.app.find(DOUBLE_CLICK, "spin button")
        self.step(double)
        self.app.wait_until(lambda: self.app.value(double) == 6, 10, "the double-click at 6")
        wheel = self.app.find(WHEEL, "spin button")
        self.step(wheel)
        self.step(wheel)
        self.app.wait_until(lambda: self.app.value(wheel) == 5, 10, "five wheel lines")
        self.app.click(TRAILS, "check box")
        length = self.app.find(TRAIL_LENGTH, "slider")
        x, y, width, height = self.app.extents(length)
        self.app.click_at(x + 4, y + height // 2)
        self.app.wait_until(lambda: self.app.value(length) == 1, 10, "the shortest trails")
        self.app.screenshot("edited")
        self.assertEqual(ctl(self.app, "show", "1"), before, "nothing is saved before Apply")

        apply(self.app, "the apply to end", lambda s: s["commands"] > 0)
        after = ctl(self.app, "show", "1")
        self.assertNotEqual(shown_value(after, "Pointer speed"),
                            shown_value(before, "Pointer speed"))
        self.assertEqual(shown_value(after, "Enhance pointer precision"), "on")
        self.assertNotEqual(shown_value(after, "Double-click time"),
                            shown_value(before, "Double-click time"))
        self.assertEqual(shown_value(after, "Wheel scroll lines"), "5")
        self.assertEqual(shown_value(after, "Pointer trails"), "on, length 1")

        desktop = self.desktop_settings()
        # GNOME's own default already accelerates: only "flat" would mean off.
        self.assertNotEqual(desktop.get("accel-profile", "'default'"), "'flat'")
        self.assertGreater(float(desktop.get("speed", "0")), 0.0)
        self.assertEqual(desktop.get("double-click"),
                         shown_value(after, "Double-click time").split()[0])

    def test_one_page_per_notch_replaces_the_line_count(self):
        page = self.app.click(ONE_PAGE, "radio button")
        self.app.wait_until(lambda: "checked" in self.app.states(page), 10, "one page chosen")
        self.assertNotIn("checked", self.app.states(self.app.find(WHEEL, "radio button")))
        apply(self.app, "the apply to end", lambda s: s["commands"] > 0)
        self.assertEqual(shown_value(ctl(self.app, "show", "1"), "Wheel scrolls one page"), "on")

    def test_a_profile_without_acceleration_turns_the_desktops_off(self):
        apply(self.app, "the apply to end", lambda s: s["commands"] > 0)
        self.assertEqual(self.desktop_settings().get("accel-profile"), "'flat'")
