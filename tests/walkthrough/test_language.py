"""The language menu: each of the five languages changes every caption of the main window, read
back through accessibility, and the choice survives a restart."""

import ast
import os
import re
import subprocess
from pathlib import Path

import walk

ROOT = Path(__file__).resolve().parents[2]
I18N = ROOT / "core" / "i18n"
A11Y_TREE = ROOT / "tools" / "a11y-tree"
LANGUAGE_FILES = ["LanguageEnglish.cpp", "LanguageChineseSimplified.cpp",
                  "LanguageChineseTraditional.cpp", "LanguageJapanese.cpp",
                  "LanguageRussian.cpp"]
# String numbers of captions the main window shows on its frame and the Button page.
COMMON = {"Save Profile": 81, "Load Profile": 82, "Reset": 83, "Restore All": 84, "OK": 85,
          "Cancel": 86, "Apply": 87}
TABS = [113, 114, 115, 79]
PROFILE, MACRO_SETTING, LANGUAGE_NAME = 80, 116, 77


def strings(file_name):
    """A language's strings by number, read from its source table."""
    table = {}
    for line in (I18N / file_name).read_text(encoding="utf-8").splitlines():
        match = re.match(r'\s*("(?:[^"\\]|\\.)*"),\s*// (\d+)$', line)
        if match:
            table[int(match.group(2))] = ast.literal_eval(match.group(1))
    assert len(table) == 140, f"{file_name}: {len(table)} strings"
    return table


TABLES = [strings(name) for name in LANGUAGE_FILES]


def expected_captions(table):
    """(name, role) of every captioned control the main window shows on the Button page."""
    names = [(table[n], "push button") for n in COMMON.values()]
    names += [(table[n], "radio button") for n in TABS]
    names += [(f"{table[PROFILE]} {i}", "radio button") for i in range(1, 6)]
    names += [(table[MACRO_SETTING], "push button")]
    return names


class TheLanguageMenu(walk.WalkTestCase):

    def choose_language(self, language):
        self.app.click(self.language_field())
        self.app.click(TABLES[language][LANGUAGE_NAME], "menu item")
        self.app.wait_popups_closed()

    def language_field(self):
        """The field that shows the current language's name (its own name is translated)."""
        combos = [obj for obj in self.app.find_all("combo box")
                  if walk.fresh(obj).description in
                  {table[LANGUAGE_NAME] for table in TABLES}]
        self.assertEqual(len(combos), 1, "one language field")
        return combos[0]

    def shown(self):
        return {(self.app.name(obj), walk.role_name(obj))
                for obj in self.app.find_all(within=self.app.main_window())}

    def test_each_language_changes_every_caption(self):
        english = set(expected_captions(TABLES[0]))
        self.assertLessEqual(english, self.shown())
        for language in (1, 2, 3, 4, 0):
            with self.subTest(language=LANGUAGE_FILES[language]):
                self.choose_language(language)
                wanted = set(expected_captions(TABLES[language]))
                self.app.wait_until(lambda: wanted <= self.shown(), 10,
                                    f"the captions of {LANGUAGE_FILES[language]}: missing "
                                    f"{sorted(wanted - self.shown())}")
                self.app.screenshot(LANGUAGE_FILES[language][8:-4])
                stale = {caption for caption in english - wanted if caption in self.shown()}
                self.assertEqual(stale, set(), "captions left in English")
                if language in (0, 3):  # the tool is slow; two languages show it follows
                    self.assert_tree_lists(wanted)

    def assert_tree_lists(self, captions):
        """tools/a11y-tree, as a person would run it, prints every one of them."""
        tree = subprocess.run([str(A11Y_TREE), "--pid", str(self.app.pid)], capture_output=True,
                              text=True, timeout=60, check=True).stdout
        for name, role in captions:
            self.assertIn(f'{role} "{name}"', tree)

    def test_the_language_chosen_survives_a_restart(self):
        self.choose_language(4)
        self.app.find(TABLES[4][COMMON["Apply"]], "push button")
        self.app.wait_until(lambda: re.search(r"Language=4", (self.app.home / "config.ini")
                                              .read_text()), 10, "the choice saved")
        walk.terminate(self.app.process)
        os.remove(self.app.socket)
        self.app.start()
        self.app.find(TABLES[4][COMMON["Apply"]], "push button")
        self.app.screenshot("after-restart")
