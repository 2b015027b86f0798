"""Exit from the tray menu while a window of the program waits for an answer: the macro manager,
a message box over the main window, a notice over the macro manager, the file dialog. The open
window is left as its Cancel leaves it, nothing it held is saved, and the program ends as after
any other Exit."""

import hashlib
import time

import walk
from steps import ctl, wait_gone

MANAGER = "Macro Manager"
MACROS = "Macro definitions"
RESET = "Reset current profile to factory settings"
SELECT_FIRST = "Before you start recording, please select the macro!"


def digests(home):
    """Every file the program keeps: a changed or half-written one shows as another digest."""
    return {str(path.relative_to(home)): hashlib.sha256(path.read_bytes()).hexdigest()
            for path in sorted(home.rglob("*")) if path.is_file()}


class ExitWhileAWindowIsOpen(walk.WalkTestCase):

    def instance_sockets(self):
        return sorted((self.app.work / "runtime").glob("vantrel-semaphore-*.sock"))

    def exit_from_the_tray(self):
        self.assertEqual(len(self.instance_sockets()), 1, "the running instance's socket")
        self.app.click_at(*self.app.wait_until(self.app.tray_icon_centre, 10, "the tray icon"),
                          button=3)
        menu = self.app.modal(role="popup menu")
        self.app.screenshot("tray-menu")
        self.app.click("Exit", "menu item", within=menu)
        self.assertEqual(self.app.wait_exit(10), 0)
        self.assertEqual(self.instance_sockets(), [],
                         "the instance's socket is removed as the program ends")

    def open_manager(self):
        self.app.click("Macro Setting", "push button")
        return self.app.modal(MANAGER)

    def name_new_macro(self, window, name):
        self.app.click("New", "push button", within=window)
        edit = self.app.find("Rename", "text", within=window)
        self.app.type(name)
        self.app.key("Return")
        wait_gone(self.app, edit, "the name editor to close")
        self.app.find(name, "list item", within=window)

    def save_one_macro(self):
        window = self.open_manager()
        self.name_new_macro(window, "Kept")
        self.app.click("OK", "push button", within=window)
        wait_gone(self.app, window, "the manager to close")
        self.assertTrue((self.app.home / "config" / "macro.zef").exists())

    def test_exit_cancels_the_macro_manager_and_saves_none_of_its_edits(self):
        self.save_one_macro()
        before = digests(self.app.home)
        window = self.open_manager()
        self.name_new_macro(window, "Unsaved")
        # The tray takes clicks, the main window behind the manager still does not.
        commands = self.app.sim_state()["commands"]
        self.app.click("Apply", "push button", need_active=False)
        time.sleep(1)
        self.assertEqual(self.app.sim_state()["commands"], commands, "Apply was not pressed")
        self.app.screenshot("unsaved-macro")
        self.exit_from_the_tray()
        self.assertEqual(digests(self.app.home), before, "the library as it was saved")

    def test_exit_answers_an_open_question_as_cancel(self):
        # Profile 1 on disk now differs from the factory profile a reset would write.
        ctl(self.app, "set", "1", "colour", "1,2,3")
        before = digests(self.app.home)
        self.app.click("Reset", "push button")
        self.app.modal(RESET)
        self.exit_from_the_tray()
        self.assertEqual(digests(self.app.home), before, "no profile was reset")

    def test_exit_closes_a_notice_and_the_macro_manager_beneath_it(self):
        self.save_one_macro()
        before = digests(self.app.home)
        window = self.open_manager()  # nothing is chosen in it
        self.app.click("Start Recording", within=window)
        notice = self.app.modal("Warning!")
        self.app.find(SELECT_FIRST, "label", within=notice)
        self.exit_from_the_tray()
        self.assertEqual(digests(self.app.home), before, "the library as it was saved")

    def test_exit_cancels_the_file_dialog_and_writes_no_file(self):
        before = digests(self.app.home)
        target = self.app.work / "not-saved.pro"
        self.app.click("Save Profile", "push button")
        dialog = self.app.modal("Save As")
        self.app.click(self.app.find("File name:", "text", within=dialog))
        self.app.type(str(target))  # typed, not confirmed
        self.exit_from_the_tray()
        self.assertFalse(target.exists(), "nothing was exported")
        self.assertEqual(digests(self.app.home), before)
