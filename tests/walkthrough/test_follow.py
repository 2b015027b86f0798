"""The profile follows the application: a rule made with vantrel-ctl puts the mouse on profile 3
while a test window of a given class has focus, and the user's own profile comes back when
another window takes focus, with no settings file rewritten."""

import time
import unittest
from pathlib import Path

import test_service
import walk
from steps import ctl, open_test_window, xdotool

GAME_CLASS = "VantrelTestGame"
EDITOR_CLASS = "VantrelTestEditor"
# Profile 3 polls at 250 Hz, the others at the factory's rate: the mouse shows which it has (as
# the rate's code in its command, 2 for 250 Hz).
RULE_RATE_HZ = 250
RULE_RATE_CODE = 2
# From activating a window to the mouse on the profile: the follower waits 300 ms for focus to
# settle, then sends only what differs.
FOLLOW_WITHIN_S = 1.0



def file_times(home):
    return {str(path.relative_to(home)): path.stat().st_mtime_ns
            for path in Path(home).rglob("*") if path.is_file()}


class TheProfileFollowsTheApplication(walk.WalkTestCase):
    start_args = ("Hide",)
    wait_for_window = False

    def prepare_home(self, home):
        ctl(self.app, "set", "3", "rate", str(RULE_RATE_HZ))
        ctl(self.app, "rules", "add", "class", "equals", GAME_CLASS, "3")

    def test_a_window_of_the_rule_s_class_brings_its_profile_and_leaving_it_brings_the_user_s(self):
        editor = open_test_window(self, "Vantrel test editor", EDITOR_CLASS)
        game = open_test_window(self, "Vantrel test game", GAME_CLASS)
        self.app.wait_until(lambda: test_service.ServiceCase.connected() == "b true", 20,
                            "the program to answer on the session bus, connected")
        xdotool("windowactivate", "--sync", editor)
        self.assertEqual(ctl(self.app, "profile", "1").strip(), "Profile 1 is on the mouse")
        user_rate = self.app.sim_state()["report_rate"]
        self.assertNotEqual(user_rate, RULE_RATE_CODE)
        before = file_times(self.app.home)

        self.activate_and_wait(game, RULE_RATE_CODE, "the game's profile on the mouse")
        status = ctl(self.app, "focus", "status")
        self.assertIn("x11", status)
        self.assertIn(GAME_CLASS, status)
        self.app.screenshot("game-focused")

        self.activate_and_wait(editor, user_rate, "the user's own profile back on the mouse")
        self.assertEqual(file_times(self.app.home), before,
                         "a switch by a rule rewrites no settings or profile file")

    def activate_and_wait(self, window, rate, what):
        xdotool("windowactivate", "--sync", window)
        started = time.monotonic()
        self.app.wait_until(lambda: self.app.sim_state()["report_rate"] == rate,
                            FOLLOW_WITHIN_S, what)
        took = time.monotonic() - started
        print(f"{what}: {took * 1000:.0f} ms after the activation", flush=True)
        return took


if __name__ == "__main__":
    unittest.main()
