"""A HID device made through /dev/uhid: a look-alike that exists while the file stays open."""

import os
import struct
from pathlib import Path

from gadget import HIDRAW_CLASS, PRODUCT_ID, VENDOR_ID, wait_for

UHID_CREATE2 = 11
BUS_USB = 0x03
NAME_SIZE, PHYS_SIZE, UNIQ_SIZE, DESCRIPTOR_MAX = 128, 64, 64, 4096
# u32 type; name, phys, uniq; u16 rd_size, bus; u32 vendor, product, version, country; rd_data
CREATE2 = struct.Struct(f"<I{NAME_SIZE}s{PHYS_SIZE}s{UNIQ_SIZE}sHHIIII{DESCRIPTOR_MAX}s")


class UhidDevice:
    def __init__(self, name, descriptor, vendor=VENDOR_ID, product=PRODUCT_ID):
        self.phys = f"vantrel-rig/uhid-{name}"
        self.fd = os.open("/dev/uhid", os.O_RDWR)
        os.write(self.fd, CREATE2.pack(UHID_CREATE2, f"Look-alike {name}".encode(),
                                       self.phys.encode(), name.encode(), len(descriptor),
                                       BUS_USB, vendor, product, 0, 0, descriptor))

    def hidraw(self, timeout_s=20):
        def find():
            for node in HIDRAW_CLASS.glob("hidraw*"):
                uevent = (node / "device/uevent").read_text().splitlines()
                if f"HID_PHYS={self.phys}" in uevent and Path(f"/dev/{node.name}").exists():
                    return f"/dev/{node.name}"
            return None
        return wait_for(find, timeout_s, f"the hidraw node of {self.phys}")
