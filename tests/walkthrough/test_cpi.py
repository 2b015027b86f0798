"""The CPI and lighting page: the level in use, a level's step, a level switched off, the colour
dialog, the indicator, the lighting mode, brightness and breathing; Apply reaches the mouse."""

import re

import walk
from steps import apply, ctl, description, wait_gone

# Device codes of the CPI steps (1000, 2000, 3000, 4000, 7200, 10000 CPI) and of the lighting.
CPI_CODE = [4, 0, 1, 2, 5, 3]
LIGHT_CODE = [0, 1, 2, 4]
BREATHING_LIGHT = 4
BREATHING_SPEED_CODE = [0x00, 0x10, 0x20, 0x40]


class CpiPageCase(walk.WalkTestCase):

    def setUp(self):
        super().setUp()
        self.app.click("CPI / LIGHT", "radio button")
        self.app.find("CPI step 1", "spin button")

    def apply(self, what, done):
        return apply(self.app, what, done)

    def step_up(self, spin):
        """A click on the spin box's up arrow: the top of its right-hand column."""
        x, y, width, height = self.app.extents(spin)
        self.app.click_at(x + width - 8, y + height // 4)


class TheCpiLevels(CpiPageCase):

    def test_a_level_chosen_a_step_raised_and_a_level_switched_off_reach_the_mouse(self):
        spin = self.app.find("CPI step 4", "spin button")
        self.step_up(spin)
        self.app.wait_until(lambda: self.app.value(spin) == 4, 10, "level 4's step to rise")
        self.assertEqual(description(spin), "7200")
        level4 = self.app.find("CPI level 4", "radio button")
        self.assertIn("checked", self.app.states(level4), "a level whose step changes is used")
        use6 = self.app.click("Use CPI level 6", "check box")
        self.app.wait_until(lambda: "checked" not in self.app.states(use6), 10,
                            "level 6 to be switched off")
        level2 = self.app.click("CPI level 2", "radio button")
        self.app.wait_until(lambda: "checked" in self.app.states(level2), 10, "level 2 in use")
        self.app.screenshot("edited")

        state = self.apply("the levels on the mouse",
                           lambda s: s["cpi_levels"][3]["code"] == CPI_CODE[4])
        self.assertEqual(state["level_in_use"], 1)
        self.assertEqual([level["code"] for level in state["cpi_levels"]],
                         [CPI_CODE[0], CPI_CODE[1], CPI_CODE[2], CPI_CODE[4], CPI_CODE[4],
                          CPI_CODE[5]])
        shown = ctl(self.app, "show", "1")
        self.assertRegex(shown, r"CPI level in use:\s+2")
        self.assertRegex(shown, r"4\s+on\s+7200 CPI")
        self.assertRegex(shown, r"6\s+off\s+10000 CPI")

    def test_the_level_in_use_cannot_be_switched_off(self):
        use3 = self.app.find("Use CPI level 3", "check box")
        self.assertIn("checked", self.app.states(use3))
        self.assertNotIn("enabled", self.app.states(use3))
        self.app.click(use3, need_active=False)
        self.assertIn("checked", self.app.states(use3))


class TheColours(CpiPageCase):

    def test_the_indicator_sends_each_levels_own_colour_and_the_dialog_sets_one(self):
        self.app.find("PROFILE COLOR", "label")
        self.app.click("CPI indicator", "check box")
        self.app.find("CPI COLOR", "label")
        self.app.click("CPI level colour 1", "push button")
        dialog = self.app.modal("Select Color")
        self.app.screenshot("colour-dialog")
        html = self.app.find("HTML:", "text", within=dialog)
        self.app.click(html)
        self.app.key("ctrl+a")
        self.app.type("#0000ff")
        self.app.key("Tab")
        self.app.click("OK", "push button", within=dialog)
        wait_gone(self.app, dialog, "the colour dialog to close")

        def colour(level):
            return level["red"], level["green"], level["blue"]

        state = self.apply("level 1 blue on the mouse",
                           lambda s: colour(s["cpi_levels"][0]) == (0, 0, 9))
        # Each level keeps its own factory colour: no longer the profile colour for all.
        self.assertEqual(colour(state["cpi_levels"][1]), (9, 4, 0))
        self.assertEqual(colour(state["cpi_levels"][5]), (0, 9, 9))
        self.assertRegex(ctl(self.app, "show", "1"), r"1\s+on\s+1000 CPI\s+colour 0,0,9")

    def test_a_cancelled_colour_dialog_changes_nothing(self):
        self.app.click("CPI level colour 2", "push button")
        dialog = self.app.modal("Select Color")
        self.app.click("Cancel", "push button", within=dialog)
        wait_gone(self.app, dialog, "the colour dialog to close")
        self.assertRegex(ctl(self.app, "show", "1"), r"2\s+on\s+2000 CPI\s+colour 9,4,0")


class TheLighting(CpiPageCase):

    def test_steady_light_with_the_brightness_slider_then_breathing_reach_the_mouse(self):
        self.app.click("Steady light", "radio button")
        slider = self.app.find("BRIGHTNESS", "slider")
        x, y, width, height = self.app.extents(slider)
        self.app.click_at(x + width // 3, y + height // 2)
        self.app.wait_until(lambda: self.app.value(slider) == 1, 10,
                            f"the brightness at 1 (it is {self.app.value(slider)})")
        self.assertIn("checked", self.app.states(self.app.find("BRIGHTNESS 2", "radio button")))
        state = self.apply("steady light on the mouse",
                           lambda s: s["breathing"] == 0 and s["wake_and_light"] == LIGHT_CODE[1])

        self.app.click("Breathing light", "radio button")
        self.app.click("BREATHING 4", "radio button")
        breathing = self.app.find("BREATHING", "slider")
        self.app.wait_until(lambda: self.app.value(breathing) == 3, 10, "the breathing speed at 3")
        state = self.apply("breathing on the mouse",
                           lambda s: s["breathing"] == BREATHING_SPEED_CODE[3])
        self.assertEqual(state["wake_and_light"], BREATHING_LIGHT)
        self.assertTrue(re.search(r"Lighting:\s+breathing", ctl(self.app, "show", "1")))
