"""USB HID gadgets on dummy_hcd through configfs: the receiver and its look-alikes, each on its
own dummy bus, as the kernel sees real USB devices."""

import os
import time
from pathlib import Path

CONFIGFS = Path("/sys/kernel/config/usb_gadget")
UDC_CLASS = Path("/sys/class/udc")
HIDRAW_CLASS = Path("/sys/class/hidraw")
VENDOR_ID = 0x1209
PRODUCT_ID = 0x0001
FULL_SPEED_MAX_POWER_MA = 100


def receiver_descriptor(usage_page=0xF1F2, report_id=5, input_count=5, output_count=6):
    """The receiver's report descriptor (as EmulatedReceiverDescriptor), or a look-alike with one
    field changed."""
    page = usage_page.to_bytes(2, "little")
    return bytes([
        0x06, *page, 0x0A, 0xF2, 0xF1, 0xA1, 0x01,
        0x85, report_id, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08,
        0x95, input_count, 0x09, 0x01, 0x81, 0x02,
        0x95, output_count, 0x09, 0x02, 0x91, 0x02,
        0xC0,
    ])


# The boot-protocol mouse interface such receivers carry beside their vendor collection:
# three buttons, X, Y and wheel.
BOOT_MOUSE_DESCRIPTOR = bytes([
    0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x09, 0x01, 0xA1, 0x00,
    0x05, 0x09, 0x19, 0x01, 0x29, 0x03, 0x15, 0x00, 0x25, 0x01, 0x95, 0x03, 0x75, 0x01, 0x81, 0x02,
    0x95, 0x01, 0x75, 0x05, 0x81, 0x03,
    0x05, 0x01, 0x09, 0x30, 0x09, 0x31, 0x09, 0x38, 0x15, 0x81, 0x25, 0x7F, 0x75, 0x08, 0x95, 0x03,
    0x81, 0x06, 0xC0, 0xC0,
])
BOOT_MOUSE_REPORT_LENGTH = 4
HID_SUBCLASS_BOOT, HID_PROTOCOL_MOUSE = 1, 2


def write(path, value):
    Path(path).write_text(value)


def wait_for(condition, timeout_s, what):
    deadline = time.monotonic() + timeout_s
    while time.monotonic() < deadline:
        found = condition()
        if found:
            return found
        time.sleep(0.05)
    raise AssertionError(f"timed out waiting for {what}")


class Gadget:
    """One USB device with HID functions, given as (name, descriptor, report length, subclass,
    protocol)."""

    def __init__(self, name, udc, functions, product="Vantrel test receiver"):
        self.name, self.udc = name, udc
        self.root = CONFIGFS / name
        self.root.mkdir()
        write(self.root / "idVendor", f"0x{VENDOR_ID:04x}")
        write(self.root / "idProduct", f"0x{PRODUCT_ID:04x}")
        write(self.root / "bcdUSB", "0x0200")
        strings = self.root / "strings/0x409"
        strings.mkdir()
        write(strings / "manufacturer", "Vantrel tests")
        write(strings / "product", product)
        write(strings / "serialnumber", name)
        config = self.root / "configs/c.1"
        config.mkdir()
        (config / "strings/0x409").mkdir()
        write(config / "strings/0x409/configuration", "receiver")
        write(config / "MaxPower", str(FULL_SPEED_MAX_POWER_MA))
        self.functions = {}
        for fname, descriptor, length, subclass, protocol in functions:
            function = self.root / f"functions/hid.{fname}"
            function.mkdir()
            write(function / "protocol", str(protocol))
            write(function / "subclass", str(subclass))
            write(function / "report_length", str(length))
            (function / "report_desc").write_bytes(descriptor)
            os.symlink(function, config / f"hid.{fname}")
            self.functions[fname] = function

    def hidg(self, fname):
        """The function's character node; it exists only while the gadget is on its bus."""
        _, minor = (self.functions[fname] / "dev").read_text().strip().split(":")
        return f"/dev/hidg{minor}"

    @property
    def udc_file(self):
        return self.root / "UDC"

    def plug(self):
        write(self.udc_file, self.udc)

    def unplug(self):
        write(self.udc_file, "\n")

    def hidraw(self, interface=0, timeout_s=20):
        """The hidraw node the kernel made for one of this gadget's interfaces."""
        bus = self.udc.replace("dummy_udc", "dummy_hcd")
        phys = f"HID_PHYS=usb-{bus}-1/input{interface}"

        def find():
            for node in HIDRAW_CLASS.glob("hidraw*"):
                try:
                    uevent = (node / "device/uevent").read_text()
                except OSError:  # a node of an unplugged interface, gone while the list was read
                    continue
                if phys in uevent.splitlines() and Path(f"/dev/{node.name}").exists():
                    return f"/dev/{node.name}"
            return None
        return wait_for(find, timeout_s, f"the hidraw node of {self.name} interface {interface}")


def udcs():
    return sorted(p.name for p in UDC_CLASS.iterdir())
