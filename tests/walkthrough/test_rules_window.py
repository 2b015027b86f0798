"""The rules window, used as a person would: opened from the tray menu, a rule made from the
application that last had focus and set to profile 3 in the rule editor, the master switch
turned off and the rule removed, each step seen in focus-rules.ini, in vantrel-ctl and at the
emulated mouse."""

import time
import unittest

import test_service
import walk
from steps import ctl, open_test_window, text_of, tray_menu_item, wait_gone, xdotool
from test_follow import FOLLOW_WITHIN_S

GAME_CLASS = "VantrelTestGame"
EDITOR_CLASS = "VantrelTestEditor"
TRAY_ITEM = "Profiles per application..."
WINDOW_TITLE = "Profiles per application"
EDITOR_TITLE = "Rule"
ADD_FOCUSED = "Add the last focused application"
MASTER_SWITCH = "Switch profiles with the focused application"
RULES_LIST = "Rules"
RULE_PROFILE = "Profile 3"
RULE_LINE = f'1. class equals "{GAME_CLASS}" -> profile 3'
TEST_RESULT = f"{GAME_CLASS}: rule 1 gives profile 3."
# Profile 3 polls at 250 Hz, the others at the factory's rate; 2 is the mouse's code for 250 Hz.
RULE_RATE_HZ = 250
RULE_RATE_CODE = 2
# Longer than the follower takes to act on a focus change: a rate still unchanged after this
# was not going to change.
QUIET_S = 3 * FOLLOW_WITHIN_S


class TheRulesWindow(walk.WalkTestCase):
    start_args = ("Hide",)
    wait_for_window = False

    def prepare_home(self, home):
        ctl(self.app, "set", "3", "rate", str(RULE_RATE_HZ))

    def rules_file(self):
        path = self.app.home / "focus-rules.ini"
        return path.read_text() if path.exists() else ""

    def focus(self, window, klass):
        """Activates a test window and waits until the program has seen it take focus."""
        xdotool("windowactivate", "--sync", window)
        self.app.wait_until(lambda: f'class "{klass}"' in ctl(self.app, "focus", "status"), 5,
                            f"the program to see {klass} focused")

    def wait_rate(self, rate, what):
        self.app.wait_until(lambda: self.app.sim_state()["report_rate"] == rate,
                            FOLLOW_WITHIN_S + 1, what)

    def hold_rate(self, rate, what):
        """Fails if the mouse's rate leaves rate within QUIET_S."""
        deadline = time.monotonic() + QUIET_S
        while time.monotonic() < deadline:
            self.assertEqual(self.app.sim_state()["report_rate"], rate, what)
            time.sleep(walk.POLL_S)

    def bring_back(self, window):
        """Clicks an inert part of the rules window (its status line) so it takes focus."""
        label = next(obj for obj in self.app.find_all("label", within=window)
                     if self.app.name(obj).startswith("Focused windows"))
        self.app.click(label, need_active=False)
        self.app.wait_active(label)

    def add_rule_for_the_last_application(self, window):
        """Adds a rule from the application focused last, set to profile 3 in the editor."""
        self.app.click(ADD_FOCUSED, "push button", within=window)
        rule = self.app.modal(EDITOR_TITLE)
        self.assertEqual(text_of(self.app.find("Pattern", "text", within=rule)), GAME_CLASS)
        self.app.find("Class", "combo box", within=rule)
        # On Linux Qt names a combo box by its current item; its label names it by a relation.
        self.app.click("Profile 1", "combo box", within=rule)
        self.app.click(RULE_PROFILE, "list item")
        self.app.find(RULE_PROFILE, "combo box", within=rule)
        self.app.screenshot("rule-editor")
        self.app.click("OK", "push button", within=rule)
        wait_gone(self.app, rule, "the rule editor to close")
        self.app.wait_until(lambda: "[Rule1]" in self.rules_file(), 5,
                            "the rule in focus-rules.ini")

    def test_a_rule_made_in_the_window_moves_the_mouse_until_switched_off_and_removed(self):
        other = open_test_window(self, "Vantrel test editor", EDITOR_CLASS)
        game = open_test_window(self, "Vantrel test game", GAME_CLASS)
        self.app.wait_until(lambda: test_service.ServiceCase.connected() == "b true", 20,
                            "the program to answer on the session bus, connected")
        self.focus(other, EDITOR_CLASS)
        self.assertEqual(ctl(self.app, "profile", "1").strip(), "Profile 1 is on the mouse")
        user_rate = self.app.sim_state()["report_rate"]
        self.assertNotEqual(user_rate, RULE_RATE_CODE)
        self.focus(game, GAME_CLASS)

        # The game had focus last: the window offers it, and the editor starts from its class.
        tray_menu_item(self.app, TRAY_ITEM)
        window = self.app.modal(WINDOW_TITLE)
        switch = self.app.find(MASTER_SWITCH, "check box", within=window)
        self.assertIn("checked", self.app.states(switch))
        self.add_rule_for_the_last_application(window)
        saved = self.rules_file()
        for line in ("Enabled=1", "Field=class", "Match=equals", f'Pattern="{GAME_CLASS}"',
                     "Profile=3"):
            self.assertIn(line, saved.splitlines())
        self.assertNotIn("[Rule2]", saved)
        listed = ctl(self.app, "rules", "list").splitlines()
        self.assertIn(RULE_LINE, listed)
        self.app.find(GAME_CLASS, "table cell", within=window)
        self.app.click("Test", "push button", within=window)
        self.app.find(TEST_RESULT, "label", within=window)
        self.app.screenshot("rules-window-one-rule")

        self.focus(other, EDITOR_CLASS)
        self.wait_rate(user_rate, "the user's profile while another application has focus")
        self.focus(game, GAME_CLASS)
        self.wait_rate(RULE_RATE_CODE, "the rule's profile 3 once the game has focus")
        self.app.wait_until(lambda: "Profile from a rule: 3" in ctl(self.app, "focus", "status"),
                            5, "the program to say the rule's profile is on the mouse")
        self.focus(other, EDITOR_CLASS)
        self.wait_rate(user_rate, "the user's profile back when the game loses focus")

        # Switched off, the rule stays but the game moves the mouse no more.
        self.bring_back(window)
        self.app.click(switch)
        self.app.wait_until(lambda: "Enabled=0" in self.rules_file().splitlines(), 5,
                            "the master switch off in focus-rules.ini")
        self.assertNotIn("checked", self.app.states(switch))
        self.assertIn(f'Pattern="{GAME_CLASS}"', self.rules_file())
        self.assertIn("Switching profiles with the focused application: off",
                      ctl(self.app, "rules", "list").splitlines())
        self.focus(game, GAME_CLASS)
        self.hold_rate(user_rate, "the game changes nothing with the switch off")
        self.assertIn("Profile from a rule: none", ctl(self.app, "focus", "status"))

        self.bring_back(window)
        self.app.click(GAME_CLASS, "table cell", within=window)
        self.app.click("Remove", "push button", within=window)
        self.app.wait_until(lambda: "[Rule1]" not in self.rules_file(), 5,
                            "no rule left in focus-rules.ini")
        self.assertIn("Enabled=0", self.rules_file().splitlines())
        self.assertIn("No rules.", ctl(self.app, "rules", "list").splitlines())
        rows = self.app.find_all("table cell", within=self.app.find(RULES_LIST, "tree",
                                                                    within=window))
        self.assertEqual(rows, [], "the list is empty")
        self.app.screenshot("rules-window-no-rule")
        self.app.click("Close", "push button", within=window)
        wait_gone(self.app, window, "the rules window to close")


if __name__ == "__main__":
    unittest.main()
