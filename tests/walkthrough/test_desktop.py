"""The program's place on the desktop: starting with the desktop from the tray menu, battery
warnings and the level chosen on the mouse through the desktop's notification service, the
settings sent again when the receiver comes back, and a receiver this user may not open."""

import re
import shlex
import subprocess
import time
import unittest
from pathlib import Path

import steps
import walk

START_WITH_DESKTOP = "Start with the desktop"
# Battery readings between the default marks 212 (0 %) and 255 (100 %), as the gauge counts.
READING_FOR = {40: 230, 25: 223, 10: 217, 4: 214}
FILL_AVERAGE = 16  # readings that replace the whole moving mean


class StartingWithTheDesktop(walk.WalkTestCase):

    def entry(self):
        return self.app.work / "config" / "autostart" / "org.vantrel.Vantrel.desktop"

    def toggle(self):
        return steps.tray_menu_item(self.app, START_WITH_DESKTOP)

    def test_the_tray_item_writes_an_entry_that_starts_the_program_in_the_tray(self):
        self.assertFalse(self.toggle(), "off on a fresh account")
        self.app.wait_until(self.entry().exists, 5, "the autostart entry")
        self.assertTrue(self.toggle(), "checked once the entry is there")
        self.app.wait_until(lambda: not self.entry().exists(), 5, "the entry to be removed")
        self.toggle()
        self.app.wait_until(self.entry().exists, 5, "the autostart entry again")
        exec_line = next(line[len("Exec="):] for line in self.entry().read_text().splitlines()
                         if line.startswith("Exec="))
        argv = shlex.split(exec_line)
        self.assertEqual(argv[-1], "Hide")
        self.assertEqual(Path(argv[0]).resolve(), Path(self.app.vantrel).resolve())

        # What the desktop does at the next login, on the emulated mouse.
        walk.terminate(self.app.process)
        self.app.process = subprocess.Popen(argv + [f"--simulate={self.app.socket}"],
                                            env=self.app.env(), stdout=subprocess.DEVNULL,
                                            stderr=subprocess.STDOUT)
        self.app.wait_until(self.app.tray_icon_centre, 20, "the tray icon of the new start")
        time.sleep(2)
        self.assertTrue(self.app.running())
        self.assertEqual(self.app.windows(), [], "started from the entry, the window stays hidden")
        self.app.screenshot("started-in-the-tray")


class BatteryWarnings(steps.NotificationService, walk.WalkTestCase):
    wait_for_window = False

    def prepare_home(self, home):
        self.start_notification_service()

    def report(self, percent):
        for _ in range(FILL_AVERAGE):
            self.app.sim("battery", str(READING_FOR[percent]))

    def test_one_warning_per_fall_and_another_when_almost_empty(self):
        self.app.wait_window_mapped()
        self.report(40)
        self.report(10)
        self.app.wait_until(lambda: len(self.notices()) == 1, 10, "the low-battery warning")
        self.report(25)
        time.sleep(1)
        notices = self.notices()
        self.assertEqual([n["summary"] for n in notices], ["Mouse battery low"],
                         "a partial recovery warns no more")
        self.assertEqual(notices[0]["urgency"], 1)
        self.assertRegex(notices[0]["body"], r"^\d+ % left\.")

        self.report(4)
        self.app.wait_until(lambda: any(n["urgency"] == 2 for n in self.notices()), 10,
                            "the critical warning")
        last = self.notices()[-1]
        self.assertEqual(last["summary"], "Mouse battery almost empty")
        self.assertEqual(last["app"], "Vantrel")
        self.app.screenshot("after-warnings")


class TheLevelChosenOnTheMouse(steps.NotificationService, walk.WalkTestCase):
    SHOW_LEVEL = "Show the CPI level on screen"

    def prepare_home(self, home):
        self.start_notification_service()

    def test_one_notice_updated_in_place_until_it_is_turned_off_in_the_tray(self):
        self.app.sim("cpi", 4)
        first = self.app.wait_until(lambda: self.notices(), 10, "the level notice")[0]
        self.assertRegex(first["summary"], r"^CPI level 5: \d+ CPI$")
        self.assertEqual(first["replaces"], 0)
        self.assertTrue(0 < first["hints"]["value"] <= 100, first["hints"])
        self.assertTrue(first["hints"]["transient"])
        self.assertEqual(first["hints"]["category"], "device")
        self.assertTrue(0 < first["timeout"] <= 3000, "a short time-out")

        self.app.sim("cpi", 1)
        self.app.wait_until(lambda: len(self.notices()) == 2, 10, "the next level's notice")
        second = self.notices()[1]
        self.assertRegex(second["summary"], r"^CPI level 2: \d+ CPI$")
        self.assertEqual(second["replaces"], first["id"], "the same notice, updated")
        self.assertLess(second["hints"]["value"], first["hints"]["value"])

        self.assertTrue(steps.tray_menu_item(self.app, self.SHOW_LEVEL), "on by default")
        self.app.wait_until(lambda: "CpiLevelNotice=0" in (self.app.home / "config.ini")
                            .read_text().replace(" ", ""), 5, "the choice to be saved")
        self.app.sim("cpi", 3)
        self.app.wait_until(lambda: re.search(r"=\s*3", (self.app.home / "currentDpi.ini")
                                              .read_text()), 10, "the program to take the level")
        time.sleep(1)
        self.assertEqual(len(self.notices()), 2, "no notice once it is turned off")
        self.app.screenshot("notice-off")


class SettingsBackAfterReconnect(walk.WalkTestCase):
    RESTORE = "Send the settings again after reconnecting or waking"
    # What the mouse keeps of a profile, as vantrel-sim state tells it.
    PROFILE_KEYS = ("cpi_levels", "level_in_use", "report_rate", "wake_and_light", "breathing",
                    "buttons")

    def kept(self, state):
        return {key: state[key] for key in self.PROFILE_KEYS}

    def sent_in_full(self):
        """The mouse's state once commands came and stopped coming; None before."""
        before = self.app.sim_state()
        time.sleep(0.5)
        after = self.app.sim_state()
        return after if after["commands"] > 0 and after == before else None

    def test_the_tray_item_makes_a_receiver_plugged_again_get_the_profile_back(self):
        self.assertFalse(steps.tray_menu_item(self.app, self.RESTORE), "off by default")
        self.app.wait_until(lambda: re.search(r"RestoreAfterReconnect\s*=\s*1",
                                              (self.app.home / "config.ini").read_text()),
                            5, "the choice to be saved")
        self.assertEqual(self.app.sim_state()["commands"], 0)
        self.app.sim("unplug")
        self.app.wait_window_unmapped()
        self.app.sim("plug")
        restored = self.app.wait_until(self.sent_in_full, 15, "the profile to be sent again")
        self.assertEqual(restored["errors"], [])
        self.assertFalse(self.app.window_mapped(), "sent from the tray, the window stays there")

        # What Apply sends of the same profile is what came back.
        self.app.click_at(*self.app.tray_icon_centre())
        self.app.wait_window_mapped()
        applied = steps.apply(self.app, "the profile applied",
                              lambda s: s["commands"] >= 2 * restored["commands"])
        self.assertEqual(self.kept(applied), self.kept(restored))


class AReceiverThisUserMayNotOpen(walk.WalkTestCase):
    TITLE = "The receiver cannot be opened"

    def control_panel_enabled(self):
        self.app.click_at(*self.app.wait_until(self.app.tray_icon_centre, 10, "the tray icon"),
                          button=3)
        menu = self.app.modal(role="popup menu")
        enabled = "enabled" in self.app.states(self.app.find("Control panel", "menu item",
                                                             within=menu))
        self.app.key("Escape")
        self.app.wait_popups_closed()
        return enabled

    def read_notice(self, shot):
        box = self.app.modal(self.TITLE)
        self.app.screenshot(shot)
        text = " ".join(walk.name_of(obj) for obj in self.app.find_all("label", within=box))
        self.app.click("OK", "push button", within=box)
        steps.wait_gone(self.app, box, "the notice to close")
        return text

    def test_the_program_says_so_once_and_finds_it_when_allowed(self):
        self.app.sim("unplug")
        self.app.wait_window_unmapped()
        self.app.sim("deny-open", "on")
        self.app.sim("plug")
        text = self.read_notice("denied")
        self.assertIn("emulated:receiver", text, "the message names the node")
        self.assertIn("the udev rule 70-vantrel.rules is missing or came after the receiver",
                      text, "and why")
        self.assertFalse(self.control_panel_enabled(), "still not connected")

        self.app.sim("unplug")  # the rule matched, but nobody sits at the computer
        self.app.sim("deny-open", "seat")
        self.app.sim("plug")
        text = self.read_notice("denied-without-seat")
        self.assertIn("emulated:receiver", text)
        self.assertIn("matched but granted nothing: no local seat session", text)
        self.assertFalse(self.control_panel_enabled(), "still not connected")

        self.app.sim("deny-open", "off")  # the rule is in place; no notice announces it
        self.app.wait_until(self.control_panel_enabled, 15, "the receiver to be found")
        self.app.sim("unplug")
        self.app.sim("plug")
        time.sleep(1)
        self.assertEqual([w for w in self.app.top_levels() if walk.name_of(w) == self.TITLE], [],
                         "an allowed receiver is not reported again")


if __name__ == "__main__":
    unittest.main()
