"""A copy of the program whose icon files are missing still shows an icon in the tray, and the
window hidden to the tray comes back through it."""

import shutil
import subprocess
import tempfile
from pathlib import Path

import walk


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
        x, y = self.app.wait_until(self.app.tray_icon_centre, 10, "the tray icon")
        pixels = subprocess.run(["import", "-window", "root", "-crop", f"16x16+{x - 8}+{y - 8}",
                                 "rgb:-"], capture_output=True, check=True, timeout=20).stdout
        return {pixels[i:i + 3] for i in range(0, len(pixels), 3)}

    def test_the_tray_shows_a_built_in_icon_that_brings_the_window_back(self):
        self.app.wait_until(lambda: len(self.icon_colours()) > 2, 10,
                            "a picture in the tray, not the bare panel")
        self.app.screenshot("tray")
        self.app.click("Close", "push button")
        self.app.wait_window_unmapped()
        self.app.click_at(*self.app.tray_icon_centre())
        self.app.wait_window_mapped()
