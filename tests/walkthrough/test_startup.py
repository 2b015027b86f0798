"""Starting on the emulated mouse: the window, its place in the accessibility tree, the close
button in the title bar, the tray icon and its menu, and pulling the receiver."""

import unittest
from pathlib import Path

import walk

LAYOUT = Path(__file__).resolve().parents[2] / "skins-src" / "config.layout"
SCREEN_W, SCREEN_H = (int(n) for n in walk.SCREEN.split("x")[:2])


def layout_line(keyword, first_field=None):
    """The fields of the main window's layout line that starts with keyword (and first_field)."""
    for line in LAYOUT.read_text().splitlines():
        head, _, rest = line.partition(" ")
        fields = rest.split("|")
        if head == keyword and (first_field is None or fields[0] == first_field):
            return fields
    raise AssertionError(f"no {keyword} {first_field or ''} in {LAYOUT}")


def window_size():
    return tuple(int(n) for n in layout_line("size"))


def control_centre(name):
    """Where the layout puts the middle of a control, inside the main window."""
    x, y, w, h = (int(n) for n in layout_line("control", name)[2:6])
    return x + w // 2, y + h // 2


class StartingOnTheEmulatedMouse(walk.WalkTestCase):

    def tray_icon_centre(self):
        return self.app.wait_until(self.app.tray_icon_centre, 10, "the tray icon to be docked")

    def open_tray_menu(self):
        self.app.click_at(*self.tray_icon_centre(), button=3)
        return self.app.modal(role="popup menu")

    def test_the_main_window_opens_when_the_receiver_is_found(self):
        self.assertTrue(self.app.window_mapped())
        x, y, width, height = self.app.window_geometry()
        self.assertEqual((width, height), window_size())
        # The program centres it on the screen (the tray host reserves no strut here).
        self.assertAlmostEqual(x, (SCREEN_W - width) // 2, delta=1)
        self.assertAlmostEqual(y, (SCREEN_H - height) // 2, delta=1)
        self.app.screenshot("main-window")

    def test_the_program_and_its_window_are_in_the_accessibility_tree(self):
        application = self.app.application()
        self.assertEqual(self.app.name(application), "Vantrel")
        window = self.app.main_window()
        # Qt gives a plain top-level QWidget the role filler.
        self.assertIn(walk.role_name(window), ("frame", "window", "filler"))
        self.assertIn("showing", self.app.states(window))
        self.assertEqual(self.app.extents(window), self.app.window_geometry(),
                         "the accessible extents must be the window's place on the screen")

    def test_the_main_window_is_active_after_it_opens(self):
        # Skinned controls ignore presses in an inactive window: the first click must count.
        self.app.wait_active(self.app.main_window())
        self.app.wait_until(lambda: self.app.active_window() == self.app.window_id, 5,
                            "the window manager to make the main window the active one")

    def close_through_the_title_bar(self):
        # The close button's place comes from the skin's layout, not from the tree.
        window = self.app.main_window()
        self.app.wait_active(window)
        x, y, _, _ = self.app.extents(window)
        dx, dy = control_centre("BUTTON_EXIT")
        self.app.click_at(x + dx, y + dy)
        self.app.wait_window_unmapped()

    def test_clicking_the_close_button_hides_the_window_to_the_tray(self):
        self.close_through_the_title_bar()
        self.assertTrue(self.app.running(), "closing the window must not end the program")
        self.assertIsNotNone(self.app.tray_icon_centre(), "the tray icon must stay")

    def assert_corner_cut(self, when):
        # The outline's round corner shows the desktop behind the window's corner pixel.
        x, y, _, _ = self.app.window_geometry()
        self.assertEqual(walk.screen_pixel(x, y), walk.screen_pixel(x - 2, y - 2),
                         f"the window's outline {when}")

    def test_double_clicking_the_tray_icon_brings_the_hidden_window_back(self):
        # Moved first, so that a window put back at the default place is caught.
        x, y, _, _ = self.app.window_geometry()
        moved = self.app.move_window(x - 60, y + 40)
        self.assert_corner_cut("before hiding")
        hidden = self.app.window_id
        self.close_through_the_title_bar()
        # Hidden, it hands its X window and that window's backing store back to the server.
        self.app.wait_until(lambda: walk.x_geometry(hidden) is None, 5,
                            "the hidden window's X window to be destroyed")
        self.app.double_click_at(*self.tray_icon_centre())
        self.app.wait_window_mapped()
        self.assertEqual(self.app.window_geometry(), moved, "back where the user left it")
        self.assert_corner_cut("shown again")
        self.app.screenshot("shown-again")
        # The window shown again takes clicks: its close button hides it once more.
        self.close_through_the_title_bar()

    def test_exit_in_the_tray_menu_ends_the_program(self):
        menu = self.open_tray_menu()
        self.app.screenshot("tray-menu")
        self.app.click("Exit", "menu item", within=menu)
        self.assertEqual(self.app.wait_exit(10), 0)

    def test_pulling_the_receiver_hides_the_window_and_keeps_the_program(self):
        self.assertEqual(self.app.sim("unplug").strip(), "ok")
        self.app.wait_window_unmapped()
        self.assertTrue(self.app.running())
        self.assertEqual(self.app.sim_state()["commands"], 0,
                         "nothing is sent to the mouse by starting and unplugging")

    def test_the_tray_menu_offers_the_window_only_while_the_receiver_is_plugged(self):
        control_panel = "Control panel"
        self.app.sim("unplug")
        self.app.wait_window_unmapped()
        menu = self.open_tray_menu()
        item = self.app.find(control_panel, "menu item", within=menu)
        self.assertNotIn("enabled", self.app.states(item))
        self.app.key("Escape")
        self.app.wait_popups_closed()

        self.app.sim("plug")
        menu = self.open_tray_menu()
        item = self.app.find(control_panel, "menu item", within=menu)
        self.app.wait_until(lambda: "enabled" in self.app.states(item), 5,
                            f"{control_panel} to be enabled after the plug")
        self.app.click(item)
        self.app.wait_window_mapped()


if __name__ == "__main__":
    unittest.main()
