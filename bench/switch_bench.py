#!/usr/bin/python3
"""How fast a desktop shortcut switches the CPI level, end to end, in one run:

  program  `vantrel-ctl cpi next` while `vantrel --simulate=SOCKET Hide` runs: the command asks
           the program over the session bus, which sends the level to its emulated mouse and
           answers once the mouse has acknowledged it;
  direct   the same command with no program for its folder: it loads the settings and profiles,
           opens the built-in emulated mouse, waits out its arrival and sends the level;
  floor    `vantrel-ctl --version`: starting the process and nothing else.

Each run is timed from exec to exit; after every program run the emulated mouse must be on the
level the command named, or the run counts as failed. Medians of RUNS runs after a warm-up, and
the ratios of the medians measured in the same run.

    /usr/bin/python3 bench/switch_bench.py BUILD_DIR [RUNS]
"""

import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def timed(command, env):
    start = time.perf_counter()
    done = subprocess.run(command, env=env, capture_output=True, text=True, timeout=30)
    elapsed = (time.perf_counter() - start) * 1000
    if done.returncode != 0:
        raise SystemExit(f"{' '.join(command)} failed: {done.stderr.strip()}")
    return elapsed, done.stdout


def wait_for_name(env, name, timeout_s=20):
    deadline = time.monotonic() + timeout_s
    while time.monotonic() < deadline:
        reply = subprocess.run(
            ["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
             "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.NameHasOwner", name],
            env=env, capture_output=True, text=True)
        if "true" in reply.stdout:
            return
        time.sleep(0.05)
    raise SystemExit(f"{name} did not appear on the bus")


def level_in_use(sim, socket, env):
    state = subprocess.run([sim, socket, "state"], env=env, capture_output=True, text=True)
    return json.loads(state.stdout)["level_in_use"]


def main(build, runs):
    ctl, vantrel, sim = (os.path.join(build, p) for p in ("vantrel-ctl", "vantrel", "vantrel-sim"))
    root = tempfile.mkdtemp(prefix="switch-bench-")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    program_home, direct_home = os.path.join(root, "program"), os.path.join(root, "direct")
    socket = os.path.join(root, "sim.sock")
    program = subprocess.Popen([vantrel, "--home", program_home, f"--simulate={socket}", "Hide"],
                               env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_for_name(env, "org.vantrel.Vantrel")
        commands = {
            "program": [ctl, "--home", program_home, "cpi", "next"],
            "direct": [ctl, "--home", direct_home, "--simulate", "cpi", "next"],
            "floor": [ctl, "--version"],
        }
        times = {name: [] for name in commands}
        for run in range(runs + 1):
            for name, command in commands.items():
                elapsed, out = timed(command, env)
                if name == "program":
                    said = int(out.split()[2])  # "CPI level N (C CPI) is in use"
                    on_mouse = level_in_use(sim, socket, env) + 1
                    if said != on_mouse:
                        raise SystemExit(f"run {run}: said level {said}, the mouse is on {on_mouse}")
                if run > 0:
                    times[name].append(elapsed)
    finally:
        program.terminate()
        program.wait(timeout=10)
        shutil.rmtree(root, ignore_errors=True)
    medians = {name: statistics.median(values) for name, values in times.items()}
    print(f"vantrel-ctl cpi next, median of {runs} runs after a warm-up (ms, exec to exit)")
    for name, values in times.items():
        print(f"  {name:8} {medians[name]:7.1f}   (min {min(values):.1f}, max {max(values):.1f})")
    print(f"  program / direct = {medians['program'] / medians['direct']:.2f}")
    print(f"  program / floor  = {medians['program'] / medians['floor']:.2f}")
    print(f"  program - floor  = {medians['program'] - medians['floor']:.1f} ms "
          "(the bus round trips and the mouse's acknowledgement)")


if __name__ == "__main__":
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable] + sys.argv)
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 15)
