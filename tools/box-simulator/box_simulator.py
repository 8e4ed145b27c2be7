#!/usr/bin/python3
"""A simulated Tessaria box for developers and tests.

Presents itself as the Linux Bluetooth daemon (org.bluez) on the D-Bus bus named by
DBUS_SYSTEM_BUS_ADDRESS (a private bus: see bus.conf), with one adapter, one box
that its scan finds, and the box's GATT service and command characteristic. Qt's
BlueZ backend talks to it as it talks to the real daemon when the app runs with
BLUETOOTH_FORCE_DBUS_LE_VERSION=5.50 (any value from 5.42).

Behind the D-Bus face sits the model of the box's firmware (box_firmware.py).
Fault switches and the command log are reached on /org/tessaria/BoxSimulator
(interface org.tessaria.BoxSimulator), or set at start with --fault name=value.
"""

import argparse
import os
import random
import sys

import dbus
import dbus.exceptions
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

from box_firmware import FAULTS, BoxFirmware

PROPERTIES = "org.freedesktop.DBus.Properties"
OBJECT_MANAGER = "org.freedesktop.DBus.ObjectManager"
ADAPTER = "org.bluez.Adapter1"
DEVICE = "org.bluez.Device1"
SERVICE = "org.bluez.GattService1"
CHARACTERISTIC = "org.bluez.GattCharacteristic1"
CONTROL = "org.tessaria.BoxSimulator"

SERVICE_UUID = "0000fe80-cc7a-482a-984a-7f2ed5b3e58f"
CHAR_UUID = "0000fe81-8e22-4541-9d4c-21edae82ed19"
OTHER_CHAR_UUID = "0000fe82-8e22-4541-9d4c-21edae82ed19"

ADAPTER_PATH = "/org/bluez/hci0"


class BluezError(dbus.exceptions.DBusException):
    def __init__(self, name, message):
        super().__init__(message, name="org.bluez.Error." + name)


class PropertyObject(dbus.service.Object):
    """An object with org.freedesktop.DBus.Properties over one interface's properties."""

    def __init__(self, bus, path, interface, properties):
        super().__init__(bus, path)
        self.path = path
        self.interface = interface
        self.props = dbus.Dictionary(properties, signature="sv")

    def managed(self):
        return dbus.Dictionary({self.interface: self.props}, signature="sa{sv}")

    def set(self, name, value):
        self.props[name] = value
        self.PropertiesChanged(self.interface, dbus.Dictionary({name: value}, signature="sv"),
                               dbus.Array([], signature="s"))

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if interface != self.interface or name not in self.props:
            raise dbus.exceptions.DBusException("No such property " + name,
                                                name="org.freedesktop.DBus.Error.InvalidArgs")
        return self.props[name]

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return self.props if interface == self.interface else dbus.Dictionary({}, signature="sv")

    @dbus.service.method(PROPERTIES, in_signature="ssv")
    def Set(self, interface, name, value):
        if interface == ADAPTER and name == "Powered":
            self.set(name, dbus.Boolean(value))
            return
        raise dbus.exceptions.DBusException("Read-only property " + name,
                                            name="org.freedesktop.DBus.Error.PropertyReadOnly")

    @dbus.service.signal(PROPERTIES, signature="sa{sv}as")
    def PropertiesChanged(self, interface, changed, invalidated):
        pass


class Root(dbus.service.Object):
    def __init__(self, bus, simulator):
        super().__init__(bus, "/")
        self.simulator = simulator

    @dbus.service.method(OBJECT_MANAGER, out_signature="a{oa{sa{sv}}}")
    def GetManagedObjects(self):
        return dbus.Dictionary({dbus.ObjectPath(o.path): o.managed() for o in self.simulator.exported()},
                               signature="oa{sa{sv}}")

    @dbus.service.signal(OBJECT_MANAGER, signature="oa{sa{sv}}")
    def InterfacesAdded(self, path, interfaces):
        pass

    @dbus.service.signal(OBJECT_MANAGER, signature="oas")
    def InterfacesRemoved(self, path, interfaces):
        pass


class Adapter(PropertyObject):
    def __init__(self, bus, simulator):
        super().__init__(bus, ADAPTER_PATH, ADAPTER, {
            "Address": dbus.String("00:1A:7D:DA:71:13"),
            "AddressType": dbus.String("public"),
            "Name": dbus.String("tessaria-simulator"),
            "Alias": dbus.String("tessaria-simulator"),
            "Class": dbus.UInt32(0),
            "Powered": dbus.Boolean(True),
            "Discoverable": dbus.Boolean(False),
            "DiscoverableTimeout": dbus.UInt32(180),
            "Pairable": dbus.Boolean(False),
            "PairableTimeout": dbus.UInt32(0),
            "Discovering": dbus.Boolean(False),
            "UUIDs": dbus.Array([], signature="s"),
            "Modalias": dbus.String("usb:v1D6Bp0246d0542"),
        })
        self.simulator = simulator

    @dbus.service.method(ADAPTER, in_signature="a{sv}")
    def SetDiscoveryFilter(self, properties):
        pass

    @dbus.service.method(ADAPTER, out_signature="as")
    def GetDiscoveryFilters(self):
        return dbus.Array(["UUIDs", "RSSI", "Pathloss", "Transport", "DuplicateData"], signature="s")

    @dbus.service.method(ADAPTER)
    def StartDiscovery(self):
        if not self.props["Powered"]:
            raise BluezError("NotReady", "Resource Not Ready")
        self.set("Discovering", dbus.Boolean(True))
        GLib.timeout_add(50, self.simulator.advertise)

    @dbus.service.method(ADAPTER)
    def StopDiscovery(self):
        self.set("Discovering", dbus.Boolean(False))

    @dbus.service.method(ADAPTER, in_signature="o")
    def RemoveDevice(self, path):
        pass


class Device(PropertyObject):
    def __init__(self, bus, simulator, address, name):
        super().__init__(bus, ADAPTER_PATH + "/dev_" + address.replace(":", "_"), DEVICE, {
            "Address": dbus.String(address),
            "AddressType": dbus.String("random"),
            "Name": dbus.String(name),
            "Alias": dbus.String(name),
            "Adapter": dbus.ObjectPath(ADAPTER_PATH),
            "RSSI": dbus.Int16(-58),
            "Connected": dbus.Boolean(False),
            "ServicesResolved": dbus.Boolean(False),
            "Paired": dbus.Boolean(False),
            "Trusted": dbus.Boolean(False),
            "Blocked": dbus.Boolean(False),
            "LegacyPairing": dbus.Boolean(False),
            "UUIDs": dbus.Array([SERVICE_UUID], signature="s"),
        })
        self.simulator = simulator

    @dbus.service.method(DEVICE)
    def Connect(self):
        if not self.props["Connected"]:
            GLib.timeout_add(20, self.simulator.connect)

    @dbus.service.method(DEVICE)
    def Disconnect(self):
        self.simulator.disconnect()

    @dbus.service.method(DEVICE)
    def Pair(self):
        raise BluezError("NotSupported", "Operation is not supported")

    @dbus.service.method(DEVICE)
    def CancelPairing(self):
        pass


class GattService(PropertyObject):
    def __init__(self, bus, device_path):
        super().__init__(bus, device_path + "/service0010", SERVICE, {
            "UUID": dbus.String(SERVICE_UUID),
            "Device": dbus.ObjectPath(device_path),
            "Primary": dbus.Boolean(True),
            "Includes": dbus.Array([], signature="o"),
            "Handle": dbus.UInt16(0x10),
        })


class GattCharacteristic(PropertyObject):
    def __init__(self, bus, simulator, service_path, uuid):
        super().__init__(bus, service_path + "/char0011", CHARACTERISTIC, {
            "UUID": dbus.String(uuid),
            "Service": dbus.ObjectPath(service_path),
            "Value": dbus.Array([], signature="y"),
            "Notifying": dbus.Boolean(False),
            "Flags": dbus.Array(["read", "write-without-response", "write"], signature="s"),
            "MTU": dbus.UInt16(simulator.firmware.faults["mtu"]),
            "Handle": dbus.UInt16(0x11),
        })
        self.simulator = simulator

    @dbus.service.method(CHARACTERISTIC, in_signature="a{sv}", out_signature="ay")
    def ReadValue(self, options):
        if not self.simulator.connected:
            raise BluezError("NotConnected", "Not connected")
        value = self.simulator.firmware.read()
        if value is None:
            GLib.idle_add(self.simulator.disconnect)
            raise BluezError("Failed", "Not connected")
        return dbus.ByteArray(value)

    @dbus.service.method(CHARACTERISTIC, in_signature="aya{sv}")
    def WriteValue(self, value, options):
        if not self.simulator.connected:
            raise BluezError("NotConnected", "Not connected")
        try:
            self.simulator.firmware.write(bytes(value), str(options.get("type", "request")))
        except ValueError as error:
            raise BluezError("InvalidValueLength", str(error))

    @dbus.service.method(CHARACTERISTIC, in_signature="a{sv}", out_signature="hq")
    def AcquireWrite(self, options):
        raise BluezError("NotSupported", "Operation is not supported")

    @dbus.service.method(CHARACTERISTIC)
    def StartNotify(self):
        raise BluezError("NotSupported", "Operation is not supported")

    @dbus.service.method(CHARACTERISTIC)
    def StopNotify(self):
        pass


class Control(dbus.service.Object):
    """Fault switches, the command log and a reset, for tests and developers."""

    def __init__(self, bus, simulator):
        super().__init__(bus, "/org/tessaria/BoxSimulator")
        self.simulator = simulator

    @dbus.service.method(CONTROL, in_signature="si")
    def SetFault(self, name, value):
        try:
            self.simulator.firmware.set_fault(str(name), int(value))
        except KeyError:
            raise dbus.exceptions.DBusException("No fault switch " + name,
                                                name="org.freedesktop.DBus.Error.InvalidArgs")

    @dbus.service.method(CONTROL, out_signature="as")
    def CommandLog(self):
        return dbus.Array(self.simulator.firmware.log, signature="s")

    @dbus.service.method(CONTROL)
    def Reset(self):
        self.simulator.reset_firmware()
        self.simulator.reset_link()

    @dbus.service.method(CONTROL)
    def DropLink(self):
        self.simulator.disconnect()

    @dbus.service.method(CONTROL, in_signature="b")
    def SetPowered(self, powered):
        self.simulator.set_powered(bool(powered))


class Simulator:
    def __init__(self, bus, address, name, faults):
        self.bus = bus
        self.firmware = BoxFirmware()
        self.start_faults = faults
        for fault, value in faults.items():
            self.firmware.set_fault(fault, value)
        self.connected = False
        self.root = Root(bus, self)
        self.adapter = Adapter(bus, self)
        self.device = Device(bus, self, address, name)
        self.device_known = False
        self.gatt = []
        self.control = Control(bus, self)

    def exported(self):
        return [self.adapter] + ([self.device] if self.device_known else []) + self.gatt

    def advertise(self):
        """The box's advertisement reaches the scan: a (re)found device, a new signal level."""
        if not self.adapter.props["Discovering"]:
            return False
        if not self.device_known:
            self.device_known = True
            self.root.InterfacesAdded(dbus.ObjectPath(self.device.path), self.device.managed())
        else:
            self.device.set("RSSI", dbus.Int16(random.randint(-70, -50)))
        return False

    def connect(self):
        if self.connected:
            return False
        self.connected = True
        self.device.set("Connected", dbus.Boolean(True))
        # The GATT objects must exist before the services count as resolved.
        service = GattService(self.bus, self.device.path)
        uuid = OTHER_CHAR_UUID if self.firmware.faults["noCharacteristic"] else CHAR_UUID
        characteristic = GattCharacteristic(self.bus, self, service.path, uuid)
        self.gatt = [service, characteristic]
        for obj in self.gatt:
            self.root.InterfacesAdded(dbus.ObjectPath(obj.path), obj.managed())
        self.device.set("ServicesResolved", dbus.Boolean(True))
        print("connected", flush=True)
        return False

    def disconnect(self):
        if not self.connected:
            return False
        self.connected = False
        self.device.set("ServicesResolved", dbus.Boolean(False))
        for obj in reversed(self.gatt):
            self.root.InterfacesRemoved(dbus.ObjectPath(obj.path), dbus.Array([obj.interface], signature="s"))
            obj.remove_from_connection()
        self.gatt = []
        self.device.set("Connected", dbus.Boolean(False))
        print("disconnected", flush=True)
        return False

    def set_powered(self, powered):
        self.adapter.set("Powered", dbus.Boolean(powered))
        return False

    def reset_firmware(self):
        self.firmware.reset()
        for fault, value in self.start_faults.items():
            self.firmware.set_fault(fault, value)

    def reset_link(self):
        self.disconnect()
        if self.device_known:
            self.device_known = False
            self.root.InterfacesRemoved(dbus.ObjectPath(self.device.path), dbus.Array([DEVICE], signature="s"))
        if not self.adapter.props["Powered"]:
            self.adapter.set("Powered", dbus.Boolean(True))
        return False


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--name", default="30451234", help="the box's advertised name, its serial number")
    parser.add_argument("--address", default="C0:FF:EE:30:45:12", help="the box's Bluetooth address")
    parser.add_argument("--fault", action="append", default=[], metavar="NAME=VALUE",
                        help="a fault switch at start: " + ", ".join(sorted(FAULTS)))
    args = parser.parse_args()
    faults = {}
    for item in args.fault:
        name, _, value = item.partition("=")
        if name not in FAULTS:
            parser.error("unknown fault switch " + name)
        faults[name] = int(value)

    address = os.environ.get("DBUS_SYSTEM_BUS_ADDRESS")
    if not address:
        parser.error("DBUS_SYSTEM_BUS_ADDRESS must name the private bus")
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(address)
    loop = GLib.MainLoop()
    bus.add_signal_receiver(loop.quit, signal_name="Disconnected", dbus_interface="org.freedesktop.DBus.Local")
    simulator = Simulator(bus, args.address.upper(), args.name, faults)
    _name = dbus.service.BusName("org.bluez", bus, do_not_queue=True)

    original_write = simulator.firmware.write

    def logged_write(value, request_type="command"):
        before = len(simulator.firmware.log)
        original_write(value, request_type)
        for line in simulator.firmware.log[before:]:
            print("command " + line, flush=True)

    simulator.firmware.write = logged_write
    print("Box simulator ready: " + args.name, flush=True)
    loop.run()
    return 0


if __name__ == "__main__":
    sys.exit(main())
