"""The macro window's own rules, used through the window: naming a new macro (Enter, Esc, a taken
name, what is usable meanwhile), Cancel while recording, the None modifier, the repeat fields'
ranges as they are typed."""

import time

import walk
from steps import (apply, description, keyboard_layout, keys_in_order, physical_keys, text_of,
                   wait_gone)

MANAGER = "Macro Manager"
MACROS = "Macro definitions"


def usable(app, obj):
    return "enabled" in app.states(obj)


class MacroWindowCase(walk.WalkTestCase):

    def open_manager(self):
        self.app.click("Macro Setting", "push button")
        return self.app.modal(MANAGER)

    def new_macro(self, window, name=None):
        self.app.click("New", "push button", within=window)
        edit = self.app.find("Rename", "text", within=window)
        if name is not None:
            self.app.type(name)
            self.app.key("Return")
            wait_gone(self.app, edit, "the name editor to close")
        return edit

    def assign_to_button_4(self, macro):
        """Opens the manager from button 4's menu, chooses the macro and confirms."""
        self.app.click(self.app.find("Button 4", "combo box"))
        self.app.click("Macro Manager", "menu item")
        window = self.app.modal(MANAGER)
        self.app.click(macro, "list item", within=window)
        self.app.click("OK", "push button", within=window)
        wait_gone(self.app, window, "the manager to close")

    def macro_names(self, window):
        macros = self.app.find(MACROS, "list", within=window)
        return [self.app.name(item) for item in walk.children_of(walk.fresh(macros))]


class NamingAMacro(MacroWindowCase):

    def test_while_a_name_is_typed_the_list_new_and_ok_wait(self):
        window = self.open_manager()
        self.new_macro(window)
        self.app.screenshot("naming")
        for name, role in ((MACROS, "list"), ("New", "push button"), ("OK", "push button")):
            self.assertFalse(usable(self.app, self.app.find(name, role, within=window)), name)
        self.app.type("First")
        self.app.key("Return")
        self.app.wait_until(lambda: self.macro_names(window) == ["First"], 10, "the named macro")
        for name, role in ((MACROS, "list"), ("New", "push button"), ("OK", "push button")):
            self.assertTrue(usable(self.app, self.app.find(name, role, within=window)), name)

    def test_esc_while_naming_drops_the_new_macro_and_keeps_the_window(self):
        window = self.open_manager()
        self.new_macro(window, "Kept")
        edit = self.new_macro(window)
        self.app.type("Dropped")
        self.app.key("Escape")
        wait_gone(self.app, edit, "the name editor to close")
        self.assertIn("showing", self.app.states(window), "Esc ends the naming, not the window")
        self.assertEqual(self.macro_names(window), ["Kept"])
        self.app.click("OK", "push button", within=window)
        wait_gone(self.app, window, "the manager to close")
        window = self.open_manager()
        self.assertEqual(self.macro_names(window), ["Kept"], "the edits before Esc were saved")

    def test_a_taken_name_selects_the_macro_that_has_it(self):
        window = self.open_manager()
        self.new_macro(window, "Twice")
        self.new_macro(window, "Other")
        self.new_macro(window, "Twice")
        self.app.wait_until(lambda: self.macro_names(window) == ["Twice", "Other"], 10,
                            "no second Twice")
        first = walk.children_of(walk.fresh(self.app.find(MACROS, "list", within=window)))[0]
        self.app.wait_until(lambda: "selected" in self.app.states(first), 10,
                            f"Twice selected (it is {sorted(self.app.states(first))})")


class RecordingCancelled(MacroWindowCase):

    def test_cancel_while_recording_leaves_the_next_opening_usable(self):
        window = self.open_manager()
        self.new_macro(window, "Kept")
        self.app.click("OK", "push button", within=window)
        wait_gone(self.app, window, "the manager to close")
        window = self.open_manager()
        self.app.click("Kept", "list item", within=window)
        self.app.click("Start Recording", within=window)
        self.app.find("Stop Recording", within=window)
        self.app.click("Cancel", "push button", within=window)
        wait_gone(self.app, window, "the manager to close")
        window = self.open_manager()
        self.app.screenshot("reopened")
        self.assertTrue(usable(self.app, self.app.find(MACROS, "list", within=window)))
        self.app.click("Kept", "list item", within=window)
        repeat = self.app.find("Repeat", "text", within=window)
        self.app.wait_until(lambda: usable(self.app, repeat), 10, "the count usable again")
        self.app.find("Start Recording", within=window)


class TheNoneModifier(MacroWindowCase):

    def combination(self):
        self.app.click(self.app.find("Button 4", "combo box"))
        self.app.click("Combo Key", "menu item")
        return self.app.modal("Combo Key")

    def test_none_sends_the_plain_key_and_the_slot_remembers_it(self):
        window = self.combination()
        self.app.click("CTRL", "check box", within=window)
        self.app.click(self.app.find("Key", "text", within=window))
        self.app.key("s")
        self.app.click("OK", "push button", within=window)
        field = self.app.find("Button 4", "combo box")
        self.app.wait_until(lambda: description(field) == "Ctrl+S", 10, "Ctrl+S")

        window = self.combination()
        self.assertIn("checked", self.app.states(self.app.find("CTRL", "check box",
                                                                within=window)))
        self.app.click("No modifier", "check box", within=window)
        self.app.click("OK", "push button", within=window)
        self.app.wait_until(lambda: description(field) == "S", 10, "the plain S")
        apply(self.app, "the plain key on the mouse", lambda s: s["buttons"][3] == {
            "events": [{"key": 0x20, "press": True}, {"key": 0x20, "press": False}]})

        window = self.combination()
        ctrl = self.app.find("CTRL", "check box", within=window)
        self.assertIn("checked", self.app.states(self.app.find("No modifier", "check box",
                                                                within=window)))
        self.assertFalse(usable(self.app, ctrl))
        self.assertNotIn("checked", self.app.states(ctrl))
        self.app.click("No modifier", "check box", within=window)
        self.app.wait_until(lambda: "checked" in self.app.states(ctrl), 10,
                            "Ctrl back once None is unchecked")


    def test_a_key_typed_after_ticking_a_modifier_goes_to_the_key_field(self):
        window = self.combination()
        key = self.app.find("Key", "text", within=window)
        self.app.wait_until(lambda: "focused" in self.app.states(key), 10, "the key field waits")
        self.app.click("SHIFT", "check box", within=window)
        self.app.key("d")
        self.app.wait_until(lambda: text_of(key) == "D", 10, "D captured without a second click")
        self.app.click("OK", "push button", within=window)
        field = self.app.find("Button 4", "combo box")
        self.app.wait_until(lambda: description(field) == "Shift+D", 10, "Shift+D")

class TheRepeatFields(MacroWindowCase):

    def type_into(self, field, text):
        self.app.click(field)
        self.app.key("ctrl+a", "BackSpace")
        self.app.type(text)

    def test_a_repeated_keys_count_stops_at_twenty(self):
        self.app.click(self.app.find("Button 4", "combo box"))
        self.app.click("Keyboard keys", "menu item")
        window = self.app.modal("Keyboard keys")
        repeat = self.app.find("Repeat", "text", within=window)
        self.type_into(repeat, "25")
        self.app.wait_until(lambda: text_of(repeat) == "20", 10, "the count held at 20")

    def test_a_macros_count_stays_within_one_and_255(self):
        window = self.open_manager()
        self.new_macro(window, "Counted")
        repeat = self.app.find("Repeat", "text", within=window)
        self.type_into(repeat, "0")
        self.app.wait_until(lambda: text_of(repeat) == "1", 10, "0 raised to 1")
        self.type_into(repeat, "300")
        self.app.wait_until(lambda: text_of(repeat) == "255", 10, "300 lowered to 255")


class RecordingKeyPositions(MacroWindowCase):
    """The mouse replays key positions: what is recorded is the key's place, not its letter."""

    A, B, SHIFT_L = 38, 56, 50  # X key codes of a PC keyboard

    def test_a_russian_layout_records_the_keys_places_and_a_held_key_gets_its_release(self):
        window = self.open_manager()
        self.new_macro(window, "Places")
        keyboard_layout("ru")
        self.addCleanup(keyboard_layout, "us")
        self.app.click("Start Recording", within=window)
        self.app.find("Stop Recording", within=window)
        physical_keys((self.A, True), (self.A, False), (self.B, True), (self.B, False),
                      (self.SHIFT_L, True))
        events = self.app.find("Key sequence", "list", within=window)
        self.app.wait_until(lambda: len(walk.children_of(walk.fresh(events))) == 5, 10,
                            "five recorded key events")
        self.app.click("Stop Recording", within=window)  # Shift still held
        physical_keys((self.SHIFT_L, False))
        self.app.wait_until(lambda: len(walk.children_of(walk.fresh(events))) == 6, 10,
                            "Shift's release added when the recording stopped")
        names = [self.app.name(line).split()[-1] for line in
                 walk.children_of(walk.fresh(events))]
        self.assertEqual(names, ["A", "A", "B", "B", "L-SHIFT", "L-SHIFT"])
        self.app.screenshot("recorded")
        self.app.click("OK", "push button", within=window)
        wait_gone(self.app, window, "the manager to close")
        self.assign_to_button_4("Places")
        apply(self.app, "the recorded places on the mouse", lambda s: s["buttons"][3] == {
            "events": [{"key": 0x1F, "press": True}, {"key": 0x1F, "press": False},
                       {"key": 0x32, "press": True}, {"key": 0x32, "press": False},
                       {"key": 0x2C, "press": True}, {"key": 0x2C, "press": False}]})


class TheEventList(MacroWindowCase):
    A = 38  # X key code of the A key

    def record_a(self, window):
        self.app.click("Start Recording", within=window)
        self.app.find("Stop Recording", within=window)
        physical_keys((self.A, True), (self.A, False))
        events = self.app.find("Key sequence", "list", within=window)
        self.app.wait_until(lambda: len(walk.children_of(walk.fresh(events))) == 2, 10,
                            "A recorded")
        return events

    def lines(self, events):
        return [self.app.name(line) for line in walk.children_of(walk.fresh(events))]

    def test_its_menu_opens_only_on_a_chosen_line_and_never_while_recording(self):
        window = self.open_manager()
        self.new_macro(window, "Menu")
        events = self.record_a(window)
        first = walk.children_of(walk.fresh(events))[0]
        self.app.click(first, button=3)
        # Had a menu opened, it would take this click and the recording would go on.
        self.app.click("Stop Recording", within=window)
        self.app.find("Start Recording", within=window)
        self.assertEqual(self.lines(events), ["A", "A"])
        # Nothing is chosen now: a right click opens nothing, so Start Recording is pressed.
        x, y, width, height = self.app.extents(events)
        self.app.click_at(x + width // 2, y + height - 10, button=3)
        self.app.click("Start Recording", within=window)
        self.app.find("Stop Recording", within=window)

    def test_a_mouse_click_goes_before_the_chosen_line_and_reads_the_same_when_reopened(self):
        window = self.open_manager()
        self.new_macro(window, "Clicks")
        events = self.record_a(window)
        self.app.click("Stop Recording", within=window)
        second = walk.children_of(walk.fresh(events))[1]
        self.app.click(second, button=3)
        self.app.click("Insert Mouse Event", "menu item")
        self.app.click("Left", "menu item")
        self.app.click("Click", "menu item")
        self.app.wait_popups_closed()
        self.app.wait_until(lambda: self.lines(events) == ["A", "Left", "Left", "A"], 10,
                            f"the click before line 2 (lines: {self.lines(events)})")
        self.app.click("OK", "push button", within=window)
        wait_gone(self.app, window, "the manager to close")

        window = self.open_manager()
        self.app.click("Clicks", "list item", within=window)
        events = self.app.find("Key sequence", "list", within=window)
        self.app.wait_until(lambda: self.lines(events) == ["A", "Left", "Left", "A"], 10,
                            f"the same lines reopened (lines: {self.lines(events)})")
        self.app.click("OK", "push button", within=window)
        wait_gone(self.app, window, "the manager to close")
        self.assign_to_button_4("Clicks")
        apply(self.app, "the clicks on the mouse", lambda s: s["buttons"][3] == {
            "events": [{"key": 0x1F, "press": True}, {"key": 0xB5, "press": True},
                       {"key": 0xB5, "press": False}, {"key": 0x1F, "press": False}]})


class WithoutAMacro(MacroWindowCase):

    def test_delete_and_the_repeat_count_wait_for_a_macro_and_covered_controls_stay_hidden(self):
        window = self.open_manager()
        delete = self.app.find("Delete", "push button", within=window)
        repeat = self.app.find("Repeat", "text", within=window)
        self.assertFalse(usable(self.app, delete))
        self.assertFalse(usable(self.app, repeat))
        self.new_macro(window, "Now")
        self.app.wait_until(lambda: usable(self.app, delete) and usable(self.app, repeat), 10,
                            "Delete and the count usable once a macro is chosen")
        names = {self.app.name(obj) for obj in self.app.find_all(within=window)}
        for covered in ("Edit_Times", "BUTTON_List_MacroName", "BUTTON_List_key_sequence"):
            self.assertNotIn(covered, names, "a skin control under a field is not read out")


class WhatARecordingKeeps(MacroWindowCase):
    """A recording keeps the keys as they went down and up: one press and one release for a
    held key, however the X server repeats it, and no release of a key pressed before."""

    A, B, D = 38, 56, 40  # X key codes of a PC keyboard
    HOLD_S = 2  # long past the X server's auto-repeat delay

    def lines(self, events):
        return [self.app.name(line).split()[-1] for line in walk.children_of(walk.fresh(events))]

    def wait_lines(self, events, expected, what):
        self.app.wait_until(lambda: self.lines(events) == expected, 10,
                            f"{what} (lines: {self.lines(events)})")
        time.sleep(0.5)  # a stray line would come now
        self.assertEqual(self.lines(events), expected)

    def test_a_held_key_and_a_held_shift_record_one_press_and_one_release_each(self):
        window = self.open_manager()
        self.new_macro(window, "Held")
        self.app.click("Start Recording", within=window)
        self.app.find("Stop Recording", within=window)
        events = self.app.find("Key sequence", "list", within=window)
        keys_in_order(("down", "shift"), ("down", "a"))
        time.sleep(self.HOLD_S)
        keys_in_order(("up", "a"), ("up", "shift"))
        self.wait_lines(events, ["L-SHIFT", "A", "A", "L-SHIFT"], "four lines for two held keys")
        self.app.screenshot("held")
        self.app.click("Stop Recording", within=window)
        self.app.find("Start Recording", within=window)
        self.app.click("OK", "push button", within=window)
        wait_gone(self.app, window, "the manager to close")
        self.assign_to_button_4("Held")
        apply(self.app, "the held keys on the mouse", lambda s: s["buttons"][3] == {
            "events": [{"key": 0x2C, "press": True}, {"key": 0x1F, "press": True},
                       {"key": 0x1F, "press": False}, {"key": 0x2C, "press": False}]})

    def tab_to(self, name, role, within):
        target = self.app.find(name, role, within=within)
        for _ in range(40):
            if "focused" in self.app.states(target):
                return target
            self.app.key("Tab")
        self.fail(f"Tab never reached {role} {name!r}")

    def test_space_on_the_record_button_is_not_recorded(self):
        window = self.open_manager()
        self.new_macro(window, "Spaced")
        self.tab_to("Start Recording", None, window)
        self.app.key("space")
        self.app.find("Stop Recording", within=window)
        physical_keys((self.D, True), (self.D, False))
        events = self.app.find("Key sequence", "list", within=window)
        self.wait_lines(events, ["D", "D"], "only D recorded")

    def test_enter_on_start_record_after_is_not_recorded(self):
        window = self.open_manager()
        self.new_macro(window, "Entered")
        self.app.click("Start Recording", within=window)
        self.app.find("Stop Recording", within=window)
        physical_keys((self.A, True), (self.A, False))
        events = self.app.find("Key sequence", "list", within=window)
        self.wait_lines(events, ["A", "A"], "A recorded")
        self.app.click("Stop Recording", within=window)
        self.app.find("Start Recording", within=window)
        self.app.click(walk.children_of(walk.fresh(events))[1], button=3)
        item = self.app.find("Start Record after", "menu item")
        for _ in range(10):
            if self.app.states(item) & {"selected", "focused"}:
                break
            self.app.key("Down")
        self.app.key("Return")
        self.app.find("Stop Recording", within=window)
        physical_keys((self.B, True), (self.B, False))
        self.wait_lines(events, ["A", "A", "B", "B"], "B after the last line, and no Enter")

    def test_inserting_at_the_line_limit_keeps_each_release_after_its_press(self):
        window = self.open_manager()
        self.new_macro(window, "Full")
        delay = self.app.find("The delay time between the recording button", within=window)
        self.app.click(delay)
        self.app.wait_until(lambda: "checked" not in self.app.states(delay), 10, "delays off")
        self.app.click("Start Recording", within=window)
        self.app.find("Stop Recording", within=window)
        for _ in range(19):  # typed by hand: the X server stamps each event apart
            physical_keys((self.B, True))
            time.sleep(0.03)
            physical_keys((self.B, False))
            time.sleep(0.03)
        events = self.app.find("Key sequence", "list", within=window)
        self.wait_lines(events, ["B"] * 38, "38 lines")
        self.app.click("Stop Recording", within=window)
        self.app.find("Start Recording", within=window)
        self.app.click(walk.children_of(walk.fresh(events))[-1])
        self.app.key("Home")  # back to the first line, scrolled out of view by the recording
        first = walk.children_of(walk.fresh(events))[0]
        self.app.wait_until(lambda: "selected" in self.app.states(first), 10, "line 1 chosen")
        self.app.click(first, button=3)
        self.app.click("Start Record before", "menu item")
        self.app.find("Stop Recording", within=window)
        keys_in_order(("down", "shift"), ("down", "a"))  # the 40th line ends the recording
        self.app.find("Start Recording", within=window)
        keys_in_order(("up", "a"), ("up", "shift"))
        self.app.screenshot("full")
        self.wait_lines(events, ["L-SHIFT", "L-SHIFT"] + ["B"] * 38,
                        "Shift's release right after its press, A dropped")
        self.app.click("OK", "push button", within=window)
        wait_gone(self.app, window, "the manager to close")
        self.assign_to_button_4("Full")
        shift = [{"key": 0x2C, "press": True}, {"key": 0x2C, "press": False}]
        b = [{"key": 0x32, "press": True}, {"key": 0x32, "press": False}]
        apply(self.app, "the full macro on the mouse",
              lambda s: s["buttons"][3] == {"events": shift + b * 19})
