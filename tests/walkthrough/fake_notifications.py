"""A desktop notification service on the session bus that shows nothing and writes each
notification it gets as one JSON line to the file given: summary, body, urgency, the id it
replaces, the time-out, all hints, and the id it was given.

    /usr/bin/python3 fake_notifications.py OUT_FILE
"""

import json
import sys

from gi.repository import Gio, GLib

INTERFACE = """
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
  </interface>
</node>
"""


def main(out_path):
    out = open(out_path, "a", buffering=1)
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
    counter = [0]

    def on_call(connection, sender, path, interface, method, params, invocation):
        if method == "Notify":
            app, replaces, icon, summary, body, actions, hints, timeout = params.unpack()
            counter[0] += 1
            out.write(json.dumps({"app": app, "replaces": replaces, "summary": summary,
                                  "body": body, "urgency": hints.get("urgency"),
                                  "hints": hints, "timeout": timeout,
                                  "id": counter[0]}) + "\n")
            invocation.return_value(GLib.Variant("(u)", (counter[0],)))
        elif method == "GetCapabilities":
            invocation.return_value(GLib.Variant("(as)", (["body"],)))
        elif method == "GetServerInformation":
            invocation.return_value(GLib.Variant("(ssss)", ("fake", "test", "1", "1.2")))
        else:
            invocation.return_value(None)

    def on_bus(connection, name):
        connection.register_object("/org/freedesktop/Notifications", node.interfaces[0],
                                   on_call, None, None)

    def on_name(connection, name):
        out.write(json.dumps({"ready": True}) + "\n")

    Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.Notifications",
                     Gio.BusNameOwnerFlags.NONE, on_bus, on_name, None)
    GLib.MainLoop().run()


if __name__ == "__main__":
    main(sys.argv[1])
