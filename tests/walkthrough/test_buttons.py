"""The Button page: each button's field opens the function menu, the left-click rule, the editors
of the macro window, a recorded macro; after Apply the emulated mouse holds exactly what was
chosen."""

import walk
from steps import apply, ctl, description, keys_in_order, text_of, wait_gone

# What the mouse is sent for a button: a direct key (two marker bytes and the key's position) or
# a stream of key events. Key positions of the device protocol, for the keys used here.
DIRECT = (0xFF, 0xA5)
POSITION = {"A": 0x1F, "B": 0x32, "S": 0x20, "Enter": 0x2B, "Ctrl": 0x3A, "Shift": 0x2C,
            "Right": 0xB6, "Forward": 0xB9}


def press(key):
    return {"key": POSITION[key], "press": True}


def release(key):
    return {"key": POSITION[key], "press": False}


class ButtonPageCase(walk.WalkTestCase):

    def field(self, button):
        return self.app.find(f"Button {button}", "combo box")

    def open_menu(self, button):
        self.app.click(self.field(button))
        return self.app.find("Disable", "menu item")  # the menu's last item: it is open

    def choose(self, button, *path):
        """Opens button's menu and clicks through the items of path (submenu, item)."""
        self.open_menu(button)
        for item in path:
            self.app.click(item, "menu item")
        self.app.wait_popups_closed()

    def wait_caption(self, button, caption):
        field = self.field(button)
        self.app.wait_until(lambda: description(field) == caption, 10,
                            f"button {button}'s field to read {caption!r} "
                            f"(it reads {description(field)!r})")

    def apply_and_wait(self, button, expected):
        state = apply(self.app, f"the mouse's button {button} to be {expected}",
                      lambda s: s["buttons"][button - 1] == expected)
        self.assertEqual(state["errors"], [])
        return state

    def editor(self, title):
        window = self.app.modal(title)
        self.app.screenshot(title)
        return window


class ChoosingFromTheMenu(ButtonPageCase):

    def test_button_4s_field_opens_the_menu_and_a_catalogue_function_reaches_the_mouse(self):
        self.open_menu(4)
        self.app.screenshot("menu-open")
        self.assertEqual(self.app.name(self.app.find("Macro Manager", "menu item")),
                         "Macro Manager")
        self.app.click("Forward", "menu item")
        self.wait_caption(4, "Forward")
        before = self.app.sim_state()
        self.assertEqual(before["buttons"][3], {}, "nothing is sent before Apply")
        state = self.apply_and_wait(4, {"direct": [*DIRECT, POSITION["Forward"]]})
        # Button 5 keeps its factory Forward; the saved profile holds the choice too.
        self.assertEqual(state["buttons"][4], {"direct": [*DIRECT, POSITION["Forward"]]})
        self.assertRegex(ctl(self.app, "show", "1"), r"Btn4\s+Forward")

    def test_a_function_from_a_submenu_is_shown_on_the_field(self):
        self.choose(3, "Edit", "Redo")
        self.wait_caption(3, "Redo")

    def test_the_only_click_button_shows_the_notice_instead_of_the_menu(self):
        self.app.click(self.field(1))
        notice = self.app.modal("Warning!")
        self.app.find('At least one key must be "click."', "label", within=notice)
        self.assertEqual(self.app.find_all("menu item"), [], "no menu opens")
        self.app.screenshot("notice")
        self.app.click("OK", "push button", within=notice)
        wait_gone(self.app, notice, "the notice to close")
        self.assertEqual(description(self.field(1)), "Click")

    def test_a_second_click_button_frees_the_first_and_then_keeps_itself(self):
        self.choose(4, "Click")
        self.wait_caption(4, "Click")
        self.choose(1, "Edit", "Copy")
        self.wait_caption(1, "Copy")
        self.app.click(self.field(4))
        self.app.modal("Warning!")


class TheEditors(ButtonPageCase):

    def test_a_key_combination_typed_into_the_combination_editor(self):
        self.choose(4, "Combo Key")
        window = self.editor("Combo Key")
        self.app.click("CTRL", "check box", within=window)
        key = self.app.find("Key", "text", within=window)
        self.app.click(key)
        self.app.key("ctrl+s")
        self.app.wait_until(lambda: text_of(key) == "S", 10, "the key field to show S")
        self.app.click("OK", "push button", within=window)
        self.wait_caption(4, "Ctrl+S")
        self.apply_and_wait(4, {"events": [press("Ctrl"), press("S"), release("S"),
                                           release("Ctrl")]})

    def test_a_repeated_key_with_a_typed_repeat_count(self):
        self.choose(4, "Keyboard keys")
        window = self.editor("Keyboard keys")
        key = self.app.find("Key", "text", within=window)
        self.app.click(key)
        self.app.key("b")
        repeat = self.app.find("Repeat", "text", within=window)
        self.app.click(repeat)
        self.app.key("ctrl+a", "BackSpace")
        self.app.type("3")
        self.app.wait_until(lambda: text_of(repeat) == "3", 10, "the repeat field to hold 3")
        self.assertEqual(text_of(key), "B", "typing the count leaves the captured key alone")
        self.app.click("OK", "push button", within=window)
        self.wait_caption(4, "B")
        self.apply_and_wait(4, {"events": [press("B"), release("B")] * 3})

    def test_a_repeated_click_chosen_from_its_list(self):
        self.choose(4, "Mouse click")
        window = self.editor("Mouse click")
        self.app.click("Button", "combo box", within=window)
        self.app.click("RB", "menu item")
        self.app.wait_popups_closed()
        repeat = self.app.find("Repeat", "text", within=window)
        self.app.click(repeat)
        self.app.key("ctrl+a", "BackSpace")
        self.app.type("2")
        self.app.click("OK", "push button", within=window)
        wait_gone(self.app, window, "the editor to close")
        self.wait_caption(4, "RB Click")
        self.apply_and_wait(4, {"events": [press("Right"), release("Right")] * 2})


class RecordingAMacro(ButtonPageCase):

    def test_a_macro_recorded_in_the_manager_is_assigned_and_reaches_the_mouse(self):
        self.choose(4, "Macro Manager")
        window = self.editor("Macro Manager")
        self.app.click("New", "push button", within=window)
        self.app.find("Rename", "text", within=window)
        self.app.type("Shifted A")
        self.app.key("Return")
        self.app.find("Shifted A", "list item", within=window)
        self.app.click("Start Recording", within=window)
        self.app.find("Stop Recording", within=window)
        keys_in_order(("down", "shift"), ("down", "a"), ("up", "a"), ("up", "shift"),
                      ("down", "Return"), ("up", "Return"))
        events = self.app.find("Key sequence", "list", within=window)
        self.app.wait_until(lambda: len(walk.children_of(walk.fresh(events))) == 6, 10,
                            "six recorded key events")
        self.app.screenshot("recorded")
        self.app.click("Stop Recording", within=window)
        self.app.find("Start Recording", within=window)
        self.app.click("OK", "push button", within=window)
        wait_gone(self.app, window, "the manager to close")
        self.wait_caption(4, "Shifted A")
        self.apply_and_wait(4, {"events": [press("Shift"), press("A"), release("A"),
                                           release("Shift"), press("Enter"), release("Enter")]})
        library = self.app.home / "config" / "macro.zef"
        self.assertTrue(library.exists(), "the macro library is saved")
        self.assertIn("Shifted A", library.read_bytes().decode("utf-16-le", "ignore"))
