#!/usr/bin/python3
"""A cash register driver in Python: a register kept in memory, served on
D-Bus under the interface org.ecrwizard.Driver1 for the settings dialog and
for ecr-wizard's commands.

Debian packages: python3-dbus, python3-gi (the GLib main loop).

    memory_driver.py [--name NAME] [--bus-address ADDR] [--record FILE]

Ends on SIGTERM or SIGINT. With --record, writes every call as it arrives,
one line each: "put Caption Кассир", "get Caption", "call GetCaption".
"""

import argparse
import signal
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

INTERFACE = "org.ecrwizard.Driver1"
OBJECT_PATH = "/org/ecrwizard/Driver1"
METHOD, GET, PUT = 0, 1, 2
KIND_WORDS = {METHOD: "call", GET: "get", PUT: "put"}

MEMBERS = [
    "ValuePurpose", "GetValue", "Value", "SetValue", "CaptionPurpose", "GetCaption", "Caption",
    "SetCaption", "MaxCaptionLength", "ResultCode", "ResultDescription", "Mode", "SetMode", "ResetMode",
    "CaptionTable", "PrintHeader", "PrintFooter", "Model", "UDescription", "SerialNumber", "ROMVersion",
    "UBuild", "UCodePage", "Fiscal", "Day", "Month", "Year", "Hour", "Minute", "Second",
    "ShowProgress", "ReportType", "PictureNumber", "RecordType", "OutboundStream", "InboundStream",
    "BeginReport", "GetRecord", "EndReport", "GetStatusPictureArray", "ClearOutput",
    "ClearPictureArray", "BeginAdd", "SetRecord", "EndAdd"]
MEMBER_IDS = {name.lower(): number for number, name in enumerate(MEMBERS)}


class DriverFailed(dbus.DBusException):
    _dbus_error_name = INTERFACE + ".Error.Failed"


def no_value():
    """D-Bus has no null: "no value" travels as an empty array of variants."""
    return dbus.Array([], signature="v")


def from_bus(value):
    if isinstance(value, dbus.Array) and len(value) == 0:
        return None
    if isinstance(value, dbus.Boolean):
        return bool(value)
    if isinstance(value, (dbus.Byte, dbus.Int16, dbus.UInt16, dbus.Int32, dbus.UInt32, dbus.Int64, dbus.UInt64)):
        return int(value)
    if isinstance(value, dbus.Double):
        return float(value)
    if isinstance(value, dbus.String):
        return str(value)
    raise dbus.DBusException("Значение этого типа драйверу не передаётся",
                             name="org.freedesktop.DBus.Error.InvalidArgs")


def to_bus(value):
    if value is None:
        return no_value()
    if isinstance(value, bool):
        return dbus.Boolean(value)
    if isinstance(value, int):
        return dbus.Int32(value)
    if isinstance(value, float):
        return dbus.Double(value)
    return dbus.String(value)


class MemoryRegister:
    """Every value and caption purpose, kept in memory; no pictures."""

    def __init__(self):
        self.value_purpose = 0
        self.caption_purpose = 0
        self.value = 0.0
        self.caption = ""
        self.values = {}
        self.captions = {}
        self.result_code = 0  # of the last method called

    def put(self, member, value):
        if member == "ValuePurpose":
            self.value_purpose = int(value)
        elif member == "CaptionPurpose":
            self.caption_purpose = int(value)
        elif member == "Value":
            self.value = float(value)
        elif member == "Caption":
            self.caption = str(value)
        return None

    def get(self, member):
        answers = {"Value": self.value, "Caption": self.caption, "MaxCaptionLength": 40, "ResultCode": self.result_code,
                   "ResultDescription": "", "Fiscal": False, "UDescription": "Регистратор на Python",
                   "SerialNumber": "PY-0001", "ROMVersion": "1.0", "Model": 1}
        return answers.get(member, 0)

    def call(self, member):
        self.result_code = self.answer_call(member)
        return self.result_code

    def answer_call(self, member):
        if member == "GetValue":
            self.value = self.values.get(self.value_purpose, 0.0)
        elif member == "SetValue":
            self.values[self.value_purpose] = self.value
        elif member == "GetCaption":
            self.caption = self.captions.get(self.caption_purpose, "")
        elif member == "SetCaption":
            self.captions[self.caption_purpose] = self.caption
        elif member in ("GetStatusPictureArray", "ClearPictureArray"):
            return -12  # no pictures: the host then passes them over
        return 0


class Driver(dbus.service.Object):
    def __init__(self, bus, register, record):
        super().__init__(bus, OBJECT_PATH)
        self.register = register
        self.record = record

    @dbus.service.method(INTERFACE, in_signature="s", out_signature="i")
    def MemberId(self, name):
        return MEMBER_IDS.get(str(name).lower(), -1)

    @dbus.service.method(INTERFACE, in_signature="iiv", out_signature="v")
    def Invoke(self, member_id, kind, value):
        if not 0 <= member_id < len(MEMBERS):
            raise DriverFailed("Нет члена с номером %d" % member_id)
        member = MEMBERS[member_id]
        value = from_bus(value)
        self.write_record(kind, member, value)
        if kind == PUT:
            return to_bus(self.register.put(member, value))
        if kind == GET:
            return to_bus(self.register.get(member))
        if kind == METHOD:
            return to_bus(self.register.call(member))
        raise dbus.DBusException("Неизвестный вид вызова %d" % kind, name="org.freedesktop.DBus.Error.InvalidArgs")

    def write_record(self, kind, member, value):
        if self.record is None:
            return
        line = "%s %s" % (KIND_WORDS.get(kind, kind), member)
        if kind == PUT:
            line += " %s" % (value if not isinstance(value, bool) else str(value).lower())
        self.record.write(line + "\n")
        self.record.flush()


def main():
    parser = argparse.ArgumentParser(description="Регистратор в памяти на шине D-Bus")
    parser.add_argument("--name", default="org.ecrwizard.PythonDriver", help="имя на шине")
    parser.add_argument("--bus-address", help="адрес шины (по умолчанию сеансовая шина)")
    parser.add_argument("--record", help="файл записи вызовов")
    options = parser.parse_args()

    DBusGMainLoop(set_as_default=True)
    try:
        bus = dbus.bus.BusConnection(options.bus_address) if options.bus_address else dbus.SessionBus()
        record = open(options.record, "w", encoding="utf-8") if options.record else None
        driver = Driver(bus, MemoryRegister(), record)
        name = dbus.service.BusName(options.name, bus, do_not_queue=True)
    except (dbus.DBusException, OSError) as error:
        print("memory_driver: %s" % error, file=sys.stderr)
        return 1
    loop = GLib.MainLoop()
    for number in (signal.SIGTERM, signal.SIGINT):
        GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, number, loop.quit)
    loop.run()
    del name, driver
    return 0


if __name__ == "__main__":
    sys.exit(main())
