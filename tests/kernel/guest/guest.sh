#!/bin/bash
# PID 1 inside the rig's VM, on the host's root under a tmpfs overlay: the rest of a minimal
# system (udev with the project's rule, configfs, the USB gadget and HID modules), then the
# scenarios; the VM powers off when they end.
arg() { sed -n "s/.*\b$1=\([^ ]*\).*/\1/p" /proc/cmdline; }
export PATH=/usr/sbin:/usr/bin:/sbin:/bin
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
top=$(arg vantrel.top)
out=$(arg vantrel.out)
dummy_buses=3 # the receiver and two look-alikes, each on its own bus

# /tmp stays the host's (writable through the overlay): the tree under test may live there.
# /run is the guest's own, so udev starts with no record of the host's devices.
mount -t tmpfs tmpfs /run
mkdir -p /dev/pts /dev/shm "$out"
mount -t devpts devpts /dev/pts
mount -t tmpfs tmpfs /dev/shm
mount -t 9p -o trans=virtio,version=9p2000.L out "$out"
exec >"$out/guest.log" 2>&1
if [ ! -d "$top/tests/kernel" ]; then
    echo "guest: the tree $top is not visible in the guest"
fi
echo "guest: up after $(cut -d' ' -f1 /proc/uptime) s"
ip link set lo up 2>/dev/null

cp "$top/packaging/udev/70-vantrel.rules" /etc/udev/rules.d/
# Only what appears from here on needs udev: no trigger of what is already there.
/lib/systemd/systemd-udevd --daemon
for m in configfs libcomposite usb_f_hid uhid usbhid hid_generic; do
    modprobe "$m" || echo "guest: modprobe $m failed"
done
modprobe dummy_hcd num=$dummy_buses
mount -t configfs configfs /sys/kernel/config
echo "guest: ready after $(cut -d' ' -f1 /proc/uptime) s"

/usr/bin/python3 "$top/tests/kernel/guest/scenarios.py" --top "$top" --build "$(arg vantrel.build)" --out "$out"
echo "guest: done after $(cut -d' ' -f1 /proc/uptime) s"
touch "$out/finished"
sync
echo o >/proc/sysrq-trigger
sleep 10
