#!/usr/bin/python3
"""Kills a process that keeps saving the profiles and the macro library, at random moments,
and checks after every kill that each file holds one of the two contents it was saving, whole,
and that temporaries of killed writes do not pile up."""

import argparse
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

PROFILES = [f"Default{i}.pro" for i in range(1, 6)]
TARGETS = PROFILES + ["macro.zef"]
# One stray temporary per target at most: each write removes those of its own file.
MAX_TEMPORARIES = len(TARGETS)
# Kills land anywhere in the first two rounds of six atomic writes, timed on this machine: a
# flush to disk may take a millisecond or a hundred.
ROUNDS_PER_RUN = 2
CALIBRATION_ROUNDS = 3


def read(path):
    with open(path, "rb") as f:
        return f.read()


def temporaries(config):
    return [n for n in os.listdir(config)
            if n.startswith(".") and any(n.startswith(f".{t}.") for t in TARGETS)]


def round_time(helper, home):
    """Seconds one round of saves takes here."""
    process = subprocess.Popen([helper, "run", home], stdout=subprocess.PIPE)
    assert process.stdout.readline() == b"saving\n"
    started = time.monotonic()
    for _ in range(CALIBRATION_ROUNDS):
        assert process.stdout.readline() == b"round\n", "the helper stopped saving"
    elapsed = time.monotonic() - started
    process.kill()
    process.wait()
    process.stdout.close()
    return elapsed / CALIBRATION_ROUNDS


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("helper")
    parser.add_argument("--kills", type=int, default=200)
    parser.add_argument("--seed", type=int, default=None)
    args = parser.parse_args()
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    rng = random.Random(seed)
    print(f"seed {seed}")

    with tempfile.TemporaryDirectory(prefix="vantrel-crash-") as root:
        reference = os.path.join(root, "reference")
        subprocess.run([args.helper, "reference", reference], check=True)
        contents = {t: {read(os.path.join(reference, v, "config", t)) for v in "ab"}
                    for t in TARGETS}
        for t, both in contents.items():
            assert len(both) == 2, f"the two contents of {t} are the same"

        home = os.path.join(root, "home")
        config = os.path.join(home, "config")
        longest_run = ROUNDS_PER_RUN * round_time(args.helper, os.path.join(root, "timing"))
        seen = {t: set() for t in TARGETS}
        most_temporaries = 0
        for kill in range(args.kills):
            first = str(rng.randrange(2))
            process = subprocess.Popen([args.helper, "run", home, first], stdout=subprocess.PIPE)
            started = process.stdout.readline()
            if started != b"saving\n":
                process.kill()
                process.wait()
                sys.exit(f"kill {kill}: the helper did not start: {started!r}")
            time.sleep(rng.uniform(0, longest_run))
            process.send_signal(signal.SIGKILL)
            process.wait()
            process.stdout.close()
            if process.returncode != -signal.SIGKILL:
                sys.exit(f"kill {kill}: the helper ended by itself ({process.returncode})")

            for t in TARGETS:
                path = os.path.join(config, t)
                if not os.path.exists(path):
                    continue  # not written yet by the very first run
                data = read(path)
                if data not in contents[t]:
                    sys.exit(f"kill {kill}: {t} is damaged ({len(data)} bytes), seed {seed}")
                seen[t].add(data)
            stray = temporaries(config) if os.path.isdir(config) else []
            most_temporaries = max(most_temporaries, len(stray))
            if len(stray) > MAX_TEMPORARIES:
                sys.exit(f"kill {kill}: temporaries pile up: {sorted(stray)}, seed {seed}")

        for t in TARGETS:
            if len(seen[t]) != 2:
                sys.exit(f"{t} was not seen with both contents: the kills missed the saves")
        print(f"{args.kills} kills, every file whole; at most {most_temporaries} temporaries")


if __name__ == "__main__":
    main()
