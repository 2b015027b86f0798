"""A copy of the program whose icon files are missing still shows an icon in the tray, and the
window hidden to the tray comes back through it; the icon shows the battery the mouse reports."""

import shutil
import subprocess
import tempfile
from pathlib import Path

import walk


def icon_pixels(app):
    """The 16x16 square in the middle of the program's tray icon, as RGB bytes."""
    x, y = app.wait_until(app.tray_icon_centre, 10, "the tray icon")
    return subprocess.run(["import", "-window", "root", "-crop", f"16x16+{x - 8}+{y - 8}",
                           "rgb:-"], capture_output=True, check=True, timeout=20).stdout


class WithoutIconFiles(walk.WalkTestCase):

    def setUp(self):
        run = walk.session()
        # A portable copy: the program's folder holds skins/, so its data is read from there.
        copy = Path(tempfile.mkdtemp(prefix="vantrel-copy-"))
        self.addCleanup(shutil.rmtree, copy, True)
        built = run.vantrel.parent
        shutil.copy2(run.vantrel, copy / "vantrel")
        (copy / "skins").symlink_to(built / "skins")
        if (built / "config-set.ini").exists():
            shutil.copy2(built / "config-set.ini", copy)
        self.assertFalse((copy / "Icon.ico").exists())
        self.app = walk.App(run.desktop, copy / "vantrel", run.sim, run.shots,
                            self._testMethodName)
        self.addCleanup(self.app.stop)
        self.app.start()

    def icon_colours(self):
        pixels = icon_pixels(self.app)
        return {pixels[i:i + 3] for i in range(0, len(pixels), 3)}

    def test_the_tray_shows_a_built_in_icon_that_brings_the_window_back(self):
        self.app.wait_until(lambda: len(self.icon_colours()) > 2, 10,
                            "a picture in the tray, not the bare panel")
        self.app.screenshot("tray")
        self.app.click("Close", "push button")
        self.app.wait_window_unmapped()
        self.app.click_at(*self.app.tray_icon_centre())
        self.app.wait_window_mapped()


# Readings between the default marks 212 (0 %) and 255 (100 %); 0 says charging.
FULL, LOW, CHARGING = 255, 217, 0
FILL_AVERAGE = 16  # readings that replace the whole moving mean


class TheBatteryInTheTrayIcon(walk.WalkTestCase):
    start_args = ("Hide",)
    wait_for_window = False

    def settled_icon(self, unlike, what):
        """Waits until the icon differs from every picture in unlike and holds still."""
        seen = []

        def changed_and_still():
            seen.append(icon_pixels(self.app))
            return (len(seen) > 1 and seen[-1] == seen[-2] and
                    all(seen[-1] != other for other in unlike))
        self.app.wait_until(changed_and_still, 15, what)
        return seen[-1]

    def report(self, reading):
        for _ in range(FILL_AVERAGE):
            self.app.sim("battery", reading)

    def test_the_icon_follows_the_charge_and_the_receiver(self):
        self.report(FULL)
        full = self.settled_icon([], "the icon with a full battery")
        self.app.screenshot("tray-full")
        self.report(LOW)
        low = self.settled_icon([full], "the icon to show a low battery")
        self.app.screenshot("tray-low")
        self.app.sim("charging")
        charging = self.settled_icon([full, low], "the icon to show the charging mark")
        self.app.sim("unplug")
        self.settled_icon([full, low, charging], "the unplugged icon")
        self.app.screenshot("tray-unplugged")
        self.app.sim("plug")
        self.report(FULL)
        self.assertEqual(self.settled_icon([low, charging], "the full battery again"), full,
                         "the same charge draws the same icon")
