"""A newc cpio initramfs written without root: busybox, the init script, the modules the boot
needs in load order, and /dev/console."""

import shutil
import stat
from pathlib import Path

NEWC_MAGIC = "070701"
CONSOLE_MAJOR, CONSOLE_MINOR = 5, 1


def load_order(modules_dir, names):
    deps = {}
    for line in (modules_dir / "modules.dep").read_text().splitlines():
        module, _, rest = line.partition(":")
        deps[module] = rest.split()
    by_name = {Path(m).name.split(".ko")[0].replace("-", "_"): m for m in deps}
    order = []

    def visit(module):
        if module in order:
            return
        # modules.dep lists a module's dependencies deepest last.
        for dep in reversed(deps[module]):
            visit(dep)
        order.append(module)

    for name in names:
        visit(by_name[name])
    return order


class Cpio:
    def __init__(self, path):
        self.out = open(path, "wb")
        self.inode = 1

    def entry(self, name, mode, data=b"", rdev=(0, 0)):
        encoded = name.encode() + b"\0"
        fields = [self.inode, mode, 0, 0, 1, 0, len(data), 0, 0, rdev[0], rdev[1],
                  len(encoded), 0]
        self.inode += 1
        header = NEWC_MAGIC + "".join(f"{f:08x}" for f in fields)
        self.out.write(header.encode() + encoded)
        self.pad()
        self.out.write(data)
        self.pad()

    def pad(self):
        self.out.write(b"\0" * (-self.out.tell() % 4))

    def close(self):
        self.entry("TRAILER!!!", 0)
        self.out.close()


def build_initramfs(kernel_root, release, module_names, init_script, target):
    modules_dir = kernel_root / "lib/modules" / release
    order = load_order(modules_dir, module_names)
    cpio = Cpio(target)
    for d in ["bin", "dev", "proc", "sys", "modules"]:
        cpio.entry(d, stat.S_IFDIR | 0o755)
    cpio.entry("dev/console", stat.S_IFCHR | 0o600, rdev=(CONSOLE_MAJOR, CONSOLE_MINOR))
    cpio.entry("bin/busybox", stat.S_IFREG | 0o755, Path(shutil.which("busybox")).read_bytes())
    cpio.entry("init", stat.S_IFREG | 0o755, Path(init_script).read_bytes())
    names = [Path(m).name for m in order]
    cpio.entry("modules.load", stat.S_IFREG | 0o644, ("\n".join(names) + "\n").encode())
    for module, name in zip(order, names):
        cpio.entry(f"modules/{name}", stat.S_IFREG | 0o644, (modules_dir / module).read_bytes())
    cpio.close()
