#!/usr/bin/env python3
"""Boots the distribution's own kernel in QEMU on this machine's root file system and runs the
kernel scenarios (guest/scenarios.py) against the receiver as a USB device on dummy_hcd.

Root only: the guest shares / read-only over 9p and its scenarios need the host's programs
unchanged. Prints one line per scenario and exits 1 when any failed; prints a "skipped" line and
exits 0 where the rig cannot run here.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import time
from pathlib import Path

from initramfs import build_initramfs

HERE = Path(__file__).resolve().parent
TOP = HERE.parent.parent
KERNEL_META_PACKAGE = "linux-image-amd64"
# What the initramfs loads to reach the root over 9p; the rest comes from the guest's own modprobe.
BOOT_MODULES = ["virtio_pci", "9pnet_virtio", "9p", "overlay"]
XZ_MAGIC = b"\xfd7zXZ\x00"
# Vector extensions that glibc would pick are slow to emulate: the baseline CPU runs faster.
VM_CPU = "qemu64"
VM_MEMORY = "3G"
VM_CPUS = "2"
BOOT_TIMEOUT_S = 600


def skip(reason):
    print(f"kernel rig: skipped ({reason})")
    sys.exit(0)


def log(text):
    print(f"kernel rig: {text}", flush=True)


def kernel_package():
    def ask():
        return subprocess.run(["apt-cache", "depends", KERNEL_META_PACKAGE],
                              capture_output=True, text=True)
    found = ask()
    if found.returncode != 0 or "Depends:" not in found.stdout:
        subprocess.run(["apt-get", "update", "-qq"], check=True)
        found = ask()
    for line in found.stdout.splitlines():
        line = line.strip()
        if line.startswith("Depends:") and "linux-image-" in line:
            return line.split()[1]
    raise SystemExit(f"kernel rig: {KERNEL_META_PACKAGE} names no kernel package")


def fetch_kernel(cache):
    """The kernel image and its modules, unpacked once into the cache."""
    package = kernel_package()
    unpacked = cache / package
    ready = unpacked / "ready"
    if ready.exists():
        return unpacked
    cache.mkdir(parents=True, exist_ok=True)
    debs = list(cache.glob(f"{package}_*.deb"))
    if not debs:
        log(f"fetching {package}")
        subprocess.run(["apt-get", "download", "-q", "-o", "APT::Sandbox::User=root", package], cwd=cache, check=True,
                       stdout=subprocess.DEVNULL)
        debs = list(cache.glob(f"{package}_*.deb"))
    shutil.rmtree(unpacked, ignore_errors=True)
    root = unpacked / "root"
    root.mkdir(parents=True)
    subprocess.run(["dpkg-deb", "-x", str(debs[0]), str(root)], check=True)
    release = package.removeprefix("linux-image-")
    subprocess.run(["depmod", "-b", str(root), release], check=True)
    extract_vmlinux(next((root / "boot").glob("vmlinuz-*")), unpacked / "vmlinux")
    ready.write_text(release)
    debs[0].unlink()
    return unpacked


def extract_vmlinux(vmlinuz, target):
    # The ELF kernel boots through QEMU's PVH entry, skipping the decompressor under emulation.
    data = vmlinuz.read_bytes()
    start = data.find(XZ_MAGIC)
    if start < 0:
        raise SystemExit(f"kernel rig: no xz payload in {vmlinuz}")
    with open(target, "wb") as out:
        subprocess.run(["xz", "-dc", "--single-stream"], input=data[start:], stdout=out,
                       check=True)


def boot(kernel, initrd, out, build, console):
    release = (kernel / "ready").read_text()
    append = " ".join([
        "console=ttyS0", "rdinit=/init", "panic=-1", "loglevel=4", "quiet",
        f"vantrel.modules={kernel / 'root/lib/modules' / release}",
        f"vantrel.guest={HERE / 'guest/guest.sh'}",
        f"vantrel.top={TOP}", f"vantrel.build={build}", f"vantrel.out={out}",
    ])
    command = [
        "qemu-system-x86_64", "-accel", "tcg", "-cpu", VM_CPU, "-m", VM_MEMORY, "-smp", VM_CPUS,
        "-M", "pc", "-nodefaults", "-no-reboot", "-display", "none",
        "-serial", f"file:{console}",
        "-kernel", str(kernel / "vmlinux"), "-initrd", str(initrd), "-append", append,
        "-virtfs", "local,path=/,mount_tag=root,security_model=none,readonly=on,multidevs=remap",
        "-virtfs", f"local,path={out},mount_tag=out,security_model=none",
    ]
    subprocess.run(command, check=True, timeout=BOOT_TIMEOUT_S)


def report(out):
    results = out / "results.jsonl"
    lines = results.read_text().splitlines() if results.exists() else []
    failed = 0
    for line in lines:
        r = json.loads(line)
        mark = "ok  " if r["ok"] else "FAIL"
        failed += not r["ok"]
        print(f"kernel rig: {mark} {r['name']} ({r['seconds']:.1f} s){'' if r['ok'] else ': ' + r['detail']}")
    guest_log = out / "guest.log"
    for line in guest_log.read_text().splitlines() if guest_log.exists() else []:
        if line.startswith("guest: ready after"):
            print(f"kernel rig: booted, devices and udev ready {line.removeprefix('guest: ready ')}")
    finished = (out / "finished").exists()
    if not lines:
        print(f"kernel rig: FAIL no scenario ran; see {out / 'guest.log'}")
    if not finished:
        print(f"kernel rig: FAIL the guest did not finish; see {out / 'console.log'}")
    return failed == 0 and finished and lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(TOP / "build-test"), help="the build to test")
    parser.add_argument("--cache", default="/var/cache/vantrel/kernel-rig",
                        help="where the kernel package is kept between runs")
    parser.add_argument("--out", help="results and logs (default BUILD/kernel-rig)")
    parser.add_argument("-k", dest="only", default="", help="run only scenarios naming this")
    args = parser.parse_args()

    if os.geteuid() != 0:
        skip("needs root: the guest shares this machine's root file system")
    if shutil.which("qemu-system-x86_64") is None:
        skip("qemu-system-x86_64 is not installed; scripts/setup installs it")
    probe = subprocess.run(["qemu-system-x86_64", "-device", "help"], capture_output=True,
                           text=True)
    if "virtio-9p-pci" not in probe.stdout:
        skip("this QEMU has no 9p file sharing")

    build = Path(args.build).resolve()
    out = Path(args.out).resolve() if args.out else build / "kernel-rig"
    shutil.rmtree(out, ignore_errors=True)
    out.mkdir(parents=True)
    (out / "only").write_text(args.only)

    started = time.monotonic()
    kernel = fetch_kernel(Path(args.cache))
    initrd = out / "initramfs.cpio"
    build_initramfs(kernel / "root", (kernel / "ready").read_text(), BOOT_MODULES,
                    HERE / "init", initrd)
    prepared = time.monotonic()
    log(f"kernel {(kernel / 'ready').read_text()} ready in {prepared - started:.1f} s; booting")
    try:
        boot(kernel, initrd, out, build, out / "console.log")
    except subprocess.TimeoutExpired:
        print(f"kernel rig: FAIL the guest ran over {BOOT_TIMEOUT_S} s")
    ok = report(out)
    log(f"{'passed' if ok else 'failed'} in {time.monotonic() - started:.1f} s "
        f"(boot and scenarios {time.monotonic() - prepared:.1f} s)")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
