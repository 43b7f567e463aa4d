#!/usr/bin/env python3
"""A stand-in for the desktop portal's Settings, for tests.

It owns org.freedesktop.portal.Desktop on the session bus and reports the
colour scheme under org.freedesktop.appearance, color-scheme (0 no
preference, 1 dark, 2 light).

    settings_portal.py SCHEME [old]

Each line read from standard input is a new scheme, announced with
SettingChanged as a desktop does when the user switches. "old" answers as a
portal of version 1: no ReadOne, only Read. It prints "ready" once it owns
the name.
"""

import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

BUS_NAME = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
SETTINGS = "org.freedesktop.portal.Settings"
NAMESPACE = "org.freedesktop.appearance"
KEY = "color-scheme"


class NotFound(dbus.DBusException):
    _dbus_error_name = "org.freedesktop.portal.Error.NotFound"


class OldSettings(dbus.service.Object):
    def __init__(self, bus, scheme):
        super().__init__(bus, PATH)
        self.scheme = scheme

    def value(self, namespace, key):
        if namespace != NAMESPACE or key != KEY:
            raise NotFound("Requested setting not found")
        return self.scheme

    # Read's value comes in a variant inside the variant.
    @dbus.service.method(SETTINGS, in_signature="ss", out_signature="v")
    def Read(self, namespace, key):
        return dbus.UInt32(self.value(namespace, key), variant_level=2)

    @dbus.service.signal(SETTINGS, signature="ssv")
    def SettingChanged(self, namespace, key, value):
        pass

    def switch(self, scheme):
        self.scheme = scheme
        self.SettingChanged(NAMESPACE, KEY, dbus.UInt32(scheme, variant_level=1))


class Settings(OldSettings):
    @dbus.service.method(SETTINGS, in_signature="ss", out_signature="v")
    def ReadOne(self, namespace, key):
        return dbus.UInt32(self.value(namespace, key), variant_level=1)


def main():
    scheme = int(sys.argv[1])
    old = len(sys.argv) > 2 and sys.argv[2] == "old"
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(BUS_NAME, bus)
    portal = (OldSettings if old else Settings)(bus, scheme)
    loop = GLib.MainLoop()

    def line_read(source, condition):
        line = sys.stdin.readline()
        if not line:
            loop.quit()
            return False
        portal.switch(int(line))
        return True

    GLib.io_add_watch(sys.stdin, GLib.PRIORITY_DEFAULT, GLib.IO_IN | GLib.IO_HUP, line_read)
    print("ready", flush=True)
    loop.run()
    del name


if __name__ == "__main__":
    main()
