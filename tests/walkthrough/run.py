#!/usr/bin/python3
"""Runs the walkthrough tests: one private desktop for the run, a fresh program per test.

    /usr/bin/python3 run.py --vantrel PATH --sim PATH --shots DIR [-v] [-f] [-k PATTERN] [TEST...]

TEST: test_module, test_module.Class or test_module.Class.test_method. Screenshots, the
program's output per test and the desktop's log go to DIR.
"""

import argparse
import signal
import sys
import time
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import walk  # noqa: E402  (needs HERE on the path)


class Result(unittest.TextTestResult):
    """Adds a screenshot and the program's last output lines to every failure."""

    def _evidence(self, test):
        app = getattr(test, "app", None)
        if app is None or app.process is None:
            return ""
        lines = []
        if app.running():
            try:
                lines.append(f"screenshot: {app.screenshot('failure')}")
            except Exception as error:  # the evidence must not hide the failure
                lines.append(f"no screenshot: {error}")
        lines.append(f"log: {app.log_path}")
        lines.append(app.log_tail())
        return "\n".join(lines)

    def _append(self, records, test):
        extra = self._evidence(test)
        if extra and records and records[-1][0] is test:
            records[-1] = (test, records[-1][1] + "\n" + extra + "\n")

    def addFailure(self, test, err):
        super().addFailure(test, err)
        self._append(self.failures, test)

    def addError(self, test, err):
        super().addError(test, err)
        self._append(self.errors, test)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--vantrel", required=True, help="the program")
    parser.add_argument("--sim", required=True, help="vantrel-sim")
    parser.add_argument("--shots", required=True, help="folder for screenshots and logs")
    parser.add_argument("-v", "--verbose", action="store_const", const=2, default=2,
                        dest="verbosity")
    parser.add_argument("-q", "--quiet", action="store_const", const=1, dest="verbosity")
    parser.add_argument("-f", "--failfast", action="store_true")
    parser.add_argument("-k", dest="patterns", action="append",
                        help="only tests whose name contains PATTERN (may be repeated)")
    parser.add_argument("tests", nargs="*")
    options = parser.parse_args()

    # ctest ends a test that runs too long with SIGTERM: leave through atexit, which stops
    # the desktop.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))

    loader = unittest.TestLoader()
    if options.patterns:
        loader.testNamePatterns = [p if "*" in p else f"*{p}*" for p in options.patterns]
    if options.tests:
        suite = loader.loadTestsFromNames(options.tests)
    else:
        suite = loader.discover(str(HERE), pattern="test_*.py", top_level_dir=str(HERE))

    started = time.monotonic()
    session = walk.Session(options.vantrel, options.sim, options.shots)
    walk.set_session(session)
    try:
        session.start()
        print(f"desktop on {session.desktop.display}, output in {session.shots}",
              file=sys.stderr)
        runner = unittest.TextTestRunner(verbosity=options.verbosity, failfast=options.failfast,
                                         resultclass=Result)
        result = runner.run(suite)
    finally:
        session.stop()
    print(f"walkthrough: {time.monotonic() - started:.1f} s in all", file=sys.stderr)
    if result.testsRun == 0:
        print("walkthrough: no test ran", file=sys.stderr)
        return 1
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
