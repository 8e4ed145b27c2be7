#!/usr/bin/env python3
"""Writes the seed corpora of the box fuzz targets from the box simulator's own answers.

fuzz/corpus/box_answer: the reads of one answer (not-ready marks, base64 pieces, the end
byte), one per line, as the simulated firmware gives them; fuzz/corpus/box_records: the
assembled answers. Run from the repository root: python3 fuzz/make_box_seeds.py
"""

import base64
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tools", "box-simulator"))
from box_firmware import BoxFirmware, END  # noqa: E402


class StoppedClock:
    """Ten meters found, and no more while the seeds are written."""

    def __call__(self):
        return 20.0


def command(firmware, command_id, text=""):
    header = bytes([command_id, 0, 0, 0, command_id, 0])
    message = base64.b64encode(header + text.encode("utf-8"))
    for start in range(0, len(message), firmware.unit):
        firmware.write(message[start:start + firmware.unit])
    firmware.write(b"#")
    reads = []
    while True:
        value = firmware.read()
        reads.append(value)
        if value == END or value is None or command_id == 30:
            return reads


def main():
    root = os.path.join(os.path.dirname(__file__), "corpus")
    cases = [("counter", 30, ""), ("saved_numbers", 21, ""), ("saved_list", 22, ""),
             ("scan_list", 31, ""), ("type_counts", 40, ""), ("maker_counts", 41, "")]
    for mtu in (23, 243):
        firmware = BoxFirmware(clock=StoppedClock())
        firmware.set_fault("mtu", mtu)
        firmware.set_fault("scanStart", 10)
        command(firmware, 24, "12345678,23456789,99999999")
        command(firmware, 26, "12345678,Küche links")
        for name, command_id, text in cases:
            reads = command(firmware, command_id, text)
            write(root, "box_answer", "%s_mtu%d" % (name, mtu), b"\n".join(reads))
            if mtu == 243 and command_id != 30:
                answer = b"".join(base64.b64decode(r) for r in reads if r not in (b"#", END))
                write(root, "box_records", name, answer + b" ")


def write(root, target, name, data):
    folder = os.path.join(root, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


if __name__ == "__main__":
    main()
