"""Profiles: switching, Save and Load through the file dialog, Reset and Restore All with the
message box answered both ways. The files in the settings folder change only on Apply, Reset and
Restore All."""

import hashlib
import re
import subprocess
import tempfile
from pathlib import Path

import walk
from steps import apply, ctl, description, wait_gone

PROFILE_BYTES = 1673
DOUBLE_CLICK_AT = 1657  # signed 32-bit milliseconds
CHECKSUM_AT = 1671
CHECKSUM_SEED = 0x3851


def files_state(home):
    """A digest of every profile file and the settings, to see what a step wrote."""
    return {path.name: hashlib.sha256(path.read_bytes()).hexdigest()
            for path in sorted((home / "config").glob("*.pro")) + [home / "config.ini"]}


class ProfileCase(walk.WalkTestCase):

    def button_caption(self, button):
        return description(self.app.find(f"Button {button}", "combo box"))

    def assign(self, button, item):
        self.app.click(self.app.find(f"Button {button}", "combo box"))
        self.app.click(item, "menu item")
        self.app.wait_popups_closed()
        self.app.wait_until(lambda: self.button_caption(button) == item, 10,
                            f"button {button} to read {item}")

    def choose_file(self, title, path):
        """Types a path into the file dialog and confirms it."""
        dialog = self.app.modal(title)
        self.app.screenshot(f"{title}-dialog")
        field = self.app.find("File name:", "text", within=dialog)
        self.app.click(field)
        self.app.key("ctrl+a")
        self.app.type(str(path))
        self.app.key("Return")
        wait_gone(self.app, dialog, f"the {title} dialog to close")

    def answer(self, title, button):
        box = self.app.modal(title)
        self.app.screenshot(f"{title}-{button}")
        self.app.click(button, "push button", within=box)
        wait_gone(self.app, box, "the message box to close")


class SwitchingProfiles(ProfileCase):

    def test_each_profile_keeps_its_edits_and_apply_sends_the_one_shown(self):
        self.app.click("PROFILE 2", "radio button")
        self.assign(4, "Forward")
        self.app.click("PROFILE 1", "radio button")
        self.app.wait_until(lambda: self.button_caption(4) == "Backward", 10,
                            "profile 1's button 4")
        self.app.click("PROFILE 2", "radio button")
        self.app.wait_until(lambda: self.button_caption(4) == "Forward", 10,
                            "profile 2's button 4 as edited")
        apply(self.app, "profile 2 on the mouse",
              lambda s: s["buttons"][3] == {"direct": [0xFF, 0xA5, 0xB9]})
        self.assertRegex(ctl(self.app, "show", "2"), r"Btn4\s+Forward")
        self.assertRegex(ctl(self.app, "show", "1"), r"Btn4\s+Backward")
        self.assertRegex((self.app.home / "config.ini").read_text(), r"CurrentProfile=1")


class SavingAndLoading(ProfileCase):

    def test_save_writes_the_profile_shown_to_the_chosen_file_and_nothing_else(self):
        before = files_state(self.app.home)
        target = self.app.work / "exported.pro"
        self.app.click("Save Profile", "push button")
        self.choose_file("Save As", target)
        self.app.wait_until(target.exists, 10, "the exported file")
        self.assertEqual(target.stat().st_size, PROFILE_BYTES)
        self.assertEqual(target.read_bytes(),
                         (self.app.home / "config" / "Default1.pro").read_bytes())
        self.assertEqual(files_state(self.app.home), before)

    def test_load_puts_the_file_into_the_profile_shown_and_apply_saves_it(self):
        other = Path(tempfile.mkdtemp(dir=self.app.work))
        source = other / "traded.pro"
        program = Path(self.app.vantrel).with_name("vantrel-ctl")
        for args in (("set", "1", "button", "4", "Copy"), ("export", "1", source)):
            subprocess.run([program, "--home", other, *map(str, args)], check=True,
                           capture_output=True)
        before = files_state(self.app.home)
        self.app.click("Load Profile", "push button")
        self.choose_file("Open", source)
        self.app.wait_until(lambda: self.button_caption(4) == "Copy", 10,
                            "the loaded profile's button 4")
        self.assertEqual(files_state(self.app.home), before, "loading alone saves nothing")
        apply(self.app, "the loaded profile on the mouse", lambda s: "events" in s["buttons"][3])
        self.assertRegex(ctl(self.app, "show", "1"), r"Btn4\s+Copy")

    def test_load_refuses_a_file_with_a_value_nobody_takes_and_names_it(self):
        other = Path(tempfile.mkdtemp(dir=self.app.work))
        source = other / "odd.pro"
        program = Path(self.app.vantrel).with_name("vantrel-ctl")
        for args in (("set", "1", "button", "4", "Copy"), ("export", "1", source)):
            subprocess.run([program, "--home", other, *map(str, args)], check=True,
                           capture_output=True)
        record = bytearray(source.read_bytes())
        record[DOUBLE_CLICK_AT:DOUBLE_CLICK_AT + 4] = (-50).to_bytes(4, "little", signed=True)
        checksum = (CHECKSUM_SEED + sum(record[:CHECKSUM_AT])) & 0xFFFF
        record[CHECKSUM_AT:] = checksum.to_bytes(2, "little")
        source.write_bytes(bytes(record))
        before = files_state(self.app.home)
        self.app.click("Load Profile", "push button")
        self.choose_file("Open", source)
        box = self.app.modal("Profile not loaded")
        self.app.screenshot("profile-not-loaded")
        self.assertTrue(any("DoubleClickTime = -50" in self.app.name(obj)
                            for obj in self.app.find_all(within=box)),
                        "the notice names the field and its value")
        self.app.click("OK", "push button", within=box)
        wait_gone(self.app, box, "the notice to close")
        self.assertEqual(self.button_caption(4), "Backward", "the profile shown is unchanged")
        self.assertEqual(files_state(self.app.home), before)


class ResettingProfiles(ProfileCase):

    RESET = "Reset current profile to factory settings"
    RESET_ALL = "Reset All profile to factory settings"

    def test_reset_answered_cancel_keeps_the_edit_and_ok_restores_and_applies(self):
        self.assign(4, "Forward")
        before = files_state(self.app.home)
        commands = self.app.sim_state()["commands"]
        self.app.click("Reset", "push button")
        self.answer(self.RESET, "Cancel")
        self.assertEqual(self.button_caption(4), "Forward")
        self.assertEqual(files_state(self.app.home), before)
        self.assertEqual(self.app.sim_state()["commands"], commands)

        self.app.click("Reset", "push button")
        self.answer(self.RESET, "OK")
        self.app.wait_until(lambda: self.button_caption(4) == "Backward", 10,
                            "the factory button 4")
        self.app.wait_until(lambda: self.app.sim_state()["buttons"][3] ==
                            {"direct": [0xFF, 0xA5, 0xB8]}, 15, "the factory profile on the mouse")

    def test_restore_all_answered_both_ways(self):
        program = Path(self.app.vantrel).with_name("vantrel-ctl")
        subprocess.run([program, "--home", self.app.home, "set", "3", "colour", "1,2,3"],
                       check=True, capture_output=True)
        before = files_state(self.app.home)
        self.app.click("Restore All", "push button")
        self.answer(self.RESET_ALL, "Cancel")
        self.assertEqual(files_state(self.app.home), before)

        self.app.click("Restore All", "push button")
        self.answer(self.RESET_ALL, "OK")
        self.app.wait_until(lambda: re.search(r"Profile colour:\s+0,9,9",
                                              ctl(self.app, "show", "3")), 15,
                            "profile 3's factory colour in its file")
        self.assertNotEqual(files_state(self.app.home), before)

    def test_a_name_typed_without_a_suffix_is_saved_as_a_profile_file(self):
        self.app.click("Save Profile", "push button")
        self.choose_file("Save As", self.app.work / "mine")
        target = self.app.work / "mine.pro"
        self.app.wait_until(target.exists, 10, "mine.pro")
        self.assertEqual(target.stat().st_size, PROFILE_BYTES)
        self.assertFalse((self.app.work / "mine").exists())


class StartingOnTheProfileOnTheMouse(ProfileCase):

    def prepare_home(self, home):
        (home / "config.ini").write_text("[Setting]\nCurrentProfile=2\n")

    def test_the_window_opens_on_the_profile_the_settings_name_and_apply_sends_it(self):
        third = self.app.find("PROFILE 3", "radio button")
        self.assertIn("checked", self.app.states(third))
        self.assertNotIn("checked", self.app.states(self.app.find("PROFILE 1", "radio button")))
        # Profile 3's colour (0,9,9) goes with every level while the indicator is off.
        state = apply(self.app, "profile 3 on the mouse", lambda s: all(
            (level["red"], level["green"], level["blue"]) == (0, 9, 9)
            for level in s["cpi_levels"]))
        self.assertEqual(state["errors"], [])
        self.assertRegex((self.app.home / "config.ini").read_text(), r"CurrentProfile=2")


class ShowingTheWindowAgain(ProfileCase):

    def test_a_damaged_level_file_still_brings_back_the_profile_on_the_mouse(self):
        self.app.click("PROFILE 3", "radio button")
        self.app.click("Close", "push button")
        self.app.wait_window_unmapped()
        (self.app.home / "currentDpi.ini").write_text("[Setting]\nDPI=abc\n")
        self.app.click_at(*self.app.wait_until(self.app.tray_icon_centre, 10, "the tray icon"))
        self.app.wait_window_mapped()
        first = self.app.find("PROFILE 1", "radio button")
        self.app.wait_until(lambda: "checked" in self.app.states(first), 10,
                            "the profile on the mouse shown again")
        self.assertNotIn("checked", self.app.states(self.app.find("PROFILE 3", "radio button")))


class ShowingAnAppliedLevelAgain(ProfileCase):

    def prepare_home(self, home):
        (home / "currentDpi.ini").write_text("[Setting]\nDPI=0\n")  # the mouse said level 1

    def test_an_applied_level_is_shown_after_reopening_and_applied_again(self):
        self.app.click("CPI / LIGHT", "radio button")
        level4 = self.app.click("CPI level 4", "radio button")
        self.app.wait_until(lambda: "checked" in self.app.states(level4), 10, "level 4 in use")
        state = apply(self.app, "level 4 on the mouse", lambda s: s["level_in_use"] == 3)
        self.app.click("Close", "push button")
        self.app.wait_window_unmapped()
        self.app.click_at(*self.app.wait_until(self.app.tray_icon_centre, 10, "the tray icon"))
        self.app.wait_window_mapped()
        self.app.click("CPI / LIGHT", "radio button")
        level4 = self.app.find("CPI level 4", "radio button")
        self.app.wait_until(lambda: "checked" in self.app.states(level4), 10,
                            "level 4 still shown after reopening")
        commands = state["commands"]
        state = apply(self.app, "the profile again", lambda s: s["commands"] > commands)
        self.assertEqual(state["level_in_use"], 3, "Apply keeps the level the user applied")


class AFileThatCannotBeWritten(ProfileCase):
    """A profile file set read-only stays as it is; the user is told it was not saved."""

    def read_only(self, path):
        path.chmod(0o444)
        self.addCleanup(path.chmod, 0o644)

    def test_apply_sends_the_profile_and_says_the_file_was_not_saved(self):
        profile = self.app.home / "config" / "Default1.pro"
        before = profile.read_bytes()
        self.read_only(profile)
        self.assign(4, "Forward")
        self.app.click("Apply", "push button")
        box = self.app.modal("Not saved")
        self.app.screenshot("not-saved")
        self.assertTrue(any("Default1.pro" in self.app.name(obj)
                            for obj in self.app.find_all(within=box)),
                        "the notice names the file")
        self.assertEqual(self.app.sim_state()["buttons"][3], {"direct": [0xFF, 0xA5, 0xB9]},
                         "the mouse has the profile")
        self.app.click("OK", "push button", within=box)
        wait_gone(self.app, box, "the notice to close")
        self.assertEqual(profile.read_bytes(), before, "the read-only file is unchanged")

    def test_saving_over_a_read_only_file_keeps_it_and_says_so(self):
        target = self.app.work / "kept.pro"
        target.write_bytes(b"someone's file")
        self.read_only(target)
        self.app.click("Save Profile", "push button")
        self.choose_file("Save As", target)
        self.answer("Not saved", "OK")
        self.assertEqual(target.read_bytes(), b"someone's file")
