"""Keyboard only: Tab reaches the controls of the skinned window, Space opens a button's menu,
the arrows and Enter pick a function, Enter presses Apply, Esc hides the window. The pointer
stays where it was put at the start. And the keyboard after the pointer: the arrows move the spin
box or slider last clicked."""

import walk
from steps import description, wait_gone

MAX_TABS = 80


class KeyboardOnly(walk.WalkTestCase):

    def setUp(self):
        super().setUp()
        # Out of the way, and never moved again: every step below is a key.
        self.app.move_to(5, 5)

    def tab_to(self, name, role):
        target = self.app.find(name, role)
        for _ in range(MAX_TABS):
            if "focused" in self.app.states(target):
                return target
            self.app.key("Tab")
        self.fail(f"Tab never reached {role} {name!r}")

    def arrow_to(self, name):
        """Moves down the open menu until the item is the selected one."""
        item = self.app.find(name, "menu item")
        for _ in range(30):
            self.app.key("Down")
            if self.app.states(item) & {"selected", "focused"}:
                return item
        self.fail(f"the arrows never reached {name!r}")

    def test_a_function_is_assigned_and_applied_without_the_pointer(self):
        field = self.tab_to("Button 4", "combo box")
        self.app.screenshot("focus-on-button-4")
        self.app.key("space")
        self.arrow_to("Forward")
        self.app.key("Return")
        self.app.wait_until(lambda: description(field) == "Forward", 10, "button 4's Forward")
        self.tab_to("Apply", "push button")
        self.app.key("Return")
        self.app.wait_until(lambda: self.app.sim_state()["buttons"][3] ==
                            {"direct": [0xFF, 0xA5, 0xB9]}, 15, "Forward on the mouse")
        self.assertEqual(self.app.pointer(), (5, 5))

    def test_arrows_move_a_slider_and_esc_hides_the_window(self):
        self.tab_to("CPI / LIGHT", "radio button")
        self.app.key("space")
        slider = self.tab_to("BRIGHTNESS", "slider")
        start = self.app.value(slider)
        self.app.key("Left" if start > 0 else "Right")
        self.app.wait_until(lambda: self.app.value(slider) != start, 10, "the slider to move")
        self.app.screenshot("slider-moved")
        self.app.key("Escape")
        self.app.wait_window_unmapped()
        self.assertTrue(self.app.running())

    def test_the_message_box_takes_esc_as_cancel_and_enter_as_ok(self):
        title = "Reset current profile to factory settings"
        self.tab_to("Reset", "push button")
        self.app.key("Return")
        box = self.app.modal(title)
        self.app.screenshot("reset-asked")
        commands = self.app.sim_state()["commands"]
        # Keys go to the box only once it is the active window.
        self.app.wait_active(box)
        self.app.key("Escape")
        wait_gone(self.app, box, "the message box to close on Esc")
        self.assertEqual(self.app.sim_state()["commands"], commands, "Esc resets nothing")
        self.assertTrue(self.app.window_mapped(), "Esc closes the box, not the main window")

        self.tab_to("Reset", "push button")
        self.app.key("Return")
        box = self.app.modal(title)
        self.app.wait_active(box)
        self.app.key("Return")
        wait_gone(self.app, box, "the message box to close on Enter")
        self.app.wait_until(lambda: self.app.sim_state()["commands"] > commands, 15,
                            "the reset profile to be applied")


class TheArrowsAfterAClick(walk.WalkTestCase):
    """A click moves the keyboard focus to the control clicked, away from where Tab left it."""

    DOUBLE_CLICK = "Mouse Double Click Speed"
    POINTER_SPEED = "WINDOWS: POINTER SPEED"
    WHEEL = "VERTICAL SCROLL SPEED (MOUSE WHEEL)"

    def test_the_arrows_move_the_spin_box_or_slider_clicked_last(self):
        self.app.click("ADV. Setting", "radio button")
        tabbed = self.app.find(self.POINTER_SPEED, "slider")
        for _ in range(MAX_TABS):
            if "focused" in self.app.states(tabbed):
                break
            self.app.key("Tab")
        self.assertIn("focused", self.app.states(tabbed), "Tab reached the pointer speed")
        pointer_speed = self.app.value(tabbed)

        # The middle of a spin box is its number field: the click itself changes nothing.
        double = self.app.click(self.DOUBLE_CLICK, "spin button")
        self.app.wait_until(lambda: "focused" in self.app.states(double), 10,
                            "the focus on the clicked spin box")
        start = self.app.value(double)
        self.app.key("Up")
        self.app.wait_until(lambda: self.app.value(double) == start + 1, 10,
                            "Up to step the clicked spin box")
        self.app.screenshot("spin-stepped")

        wheel = self.app.click(self.WHEEL, "slider")
        self.app.wait_until(lambda: "focused" in self.app.states(wheel), 10,
                            "the focus on the clicked slider")
        lines = self.app.value(wheel)
        self.app.key("Left" if lines > 1 else "Right")
        self.app.wait_until(lambda: self.app.value(wheel) != lines, 10,
                            "the arrow to move the clicked slider")
        self.assertEqual(self.app.value(double), start + 1, "the spin box stays")
        self.assertEqual(self.app.value(tabbed), pointer_speed, "where Tab was stays")
        self.assertNotIn("focused", self.app.states(tabbed))
