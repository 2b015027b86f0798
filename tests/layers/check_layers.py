#!/usr/bin/env python3
"""Fails when a source file includes a folder its layer may not reach, or when a file under
core/ includes a Qt header. The table below is the one place the layers are written down."""
import pathlib
import re
import sys

# Folder -> folders its files may include (its own folder is always allowed).
ALLOWED = {
    "core/common": [],
    "core/i18n": [],
    "core/settings": ["core/common"],
    "core/buttons": ["core/common", "core/i18n"],
    "core/profile": ["core/common", "core/settings", "core/buttons"],
    "core/macro": ["core/common", "core/buttons", "core/i18n"],
    "core/rules": ["core/common", "core/settings"],
    "device": ["core"],
    "device/hidraw": ["core", "device"],
    "device/emulated": ["core", "device"],
    "desktop": ["core"],
    "skin": ["core/common"],
    "session": ["core", "device", "device/emulated", "desktop"],
    # The session bus's server side, over the session's use cases.
    "service": ["core", "device", "desktop", "session"],
    "ui": ["core", "device", "desktop", "session", "skin", "ui"],
    "app": ["core", "device", "desktop", "service", "session", "skin", "ui"],
    "cli": ["core", "device", "service", "session"],
    # The emulated mouse on a bus, for tests of the kernel's stack.
    "tools/vantrel-firmware": ["core", "device", "device/emulated", "device/hidraw"],
    # Fuzz targets reach the parsers of every layer below the windows.
    "fuzz": ["core", "device", "device/emulated", "desktop", "session", "skin", "fuzz"],
}
# The receivers are libraries above the device core: reaching "device" does not reach them, a
# layer that uses one names it.
RECEIVERS = ["device/hidraw", "device/emulated"]
# Headers the build generates (the version) belong to no layer: every layer may read them.
GENERATED = ["vantrel"]
SOURCES = (".h", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT_HEADER = re.compile(r"^Q[A-Za-z]*(/|$)|^Qt[A-Za-z]*/")


def layer_of(relative):
    """The most specific folder of the table that holds the file."""
    best = None
    for folder in ALLOWED:
        if relative == folder or relative.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def reaches(target, allowed):
    for receiver in RECEIVERS:
        if target.startswith(receiver + "/"):
            return receiver in allowed
    return any(target == a or target.startswith(a + "/") for a in allowed)


def violations(root):
    found = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in SOURCES or not path.is_file():
            continue
        relative = path.relative_to(root).as_posix()
        layer = layer_of(relative)
        if layer is None:
            continue
        allowed = ALLOWED[layer] + [layer] + GENERATED
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            bracket, header = match.groups()
            where = f"{relative}:{number}"
            if bracket == "<":
                if layer.startswith("core") and QT_HEADER.match(header):
                    found.append(f"{where}: core includes the Qt header <{header}>")
                continue
            if "/" not in header:
                found.append(f'{where}: "{header}" is not named from the source root')
            elif not reaches(header, allowed):
                found.append(f'{where}: {layer} may not include "{header}"')
    return found


def self_test():
    """The rule must catch what it is for: a backwards include, Qt in core, and the device core
    or one receiver reaching into a receiver."""
    import tempfile
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp)
        files = {
            "core/profile/A.cpp": '#include "device/DeviceLink.h"\n#include <QString>\n'
                                  '#include "core/common/FileIo.h"\n#include <vector>\n',
            "ui/B.h": '#include "app/CommandLine.h"\n#include "skin/Skin.h"\n',
            "cli/C.cpp": '#include "ui/MainWindow.h"\n#include "device/HidBackend.h"\n',
            "session/E.cpp": '#include "ui/MainWindow.h"\n#include "desktop/PointerSettings.h"\n',
            "skin/D.cpp": '#include "Local.h"\n',
            "device/F.cpp": '#include "device/hidraw/HidrawBackend.h"\n'
                            '#include "device/HidBackend.h"\n',
            "device/emulated/G.cpp": '#include "device/hidraw/SystemCalls.h"\n'
                                     '#include "device/emulated/MouseEmulator.h"\n'
                                     '#include "device/DeviceProtocol.h"\n',
            "session/H.cpp": '#include "device/emulated/EmulatedBackend.h"\n',
        }
        for name, text in files.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        found = violations(root)
    expected = ["core/profile/A.cpp:1", "core/profile/A.cpp:2", "ui/B.h:1", "cli/C.cpp:1",
                "skin/D.cpp:1", "session/E.cpp:1", "device/F.cpp:1", "device/emulated/G.cpp:1"]
    got = [line.split(": ")[0] for line in found]
    if sorted(got) != sorted(expected):
        print("self-test: expected", expected, "got", found)
        return 1
    print("self-test: the rule catches every planted include")
    return 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    found = violations(root)
    for line in found:
        print(line)
    if not found:
        print(f"layers: every include under {root} stays within its layer")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
