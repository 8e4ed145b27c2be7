"""A model of the box's firmware: the command protocol as the box sees it.

Written apart from the app's own framing code, so that a mistake on one side is
caught by the other. The box takes a command as base64 text written in chunks and
closed by a single "#": the first six decoded bytes are the header (id, 0, 0, 0,
id, 0), the rest is the input in UTF-8. It answers reads with base64 pieces of its
answer, each no longer than the granted transfer unit and each valid UTF-8 on its
own, then a single zero byte. The scan counter (30) is answered with one piece
holding one byte, and nothing after it.
"""

import base64
import binascii
import json
import time

END = b"\x00"
NOT_READY = b"#"

# Meters the box's radio finds while its scan runs, in the order it finds them:
# number, manufacturer, type code, signal level, value, date.
RADIO_METERS = [
    ("12345678", "Techem", "01", -61, 12.5, "01.12.2026"),
    ("23456789", "Qundis", "20", -72, 340.0, "02.12.2026"),
    ("34567890", "Qundis", "02", -80, 7.25, "02.12.2026"),
    ("45678901", "Brunata", "10", -55, 1502.0, "03.12.2026"),
    ("56789012", "Techem", "21", -90, 12.0, "03.12.2026"),
    ("67890123", "Ista", "50", -66, 0.0, "04.12.2026"),
    ("78901234", "Qundis", "04", -77, 3.5, "04.12.2026"),
    ("89012345", "Techem", "11", -83, 2.75, "05.12.2026"),
    ("90123456", "Brunata", "22", -70, 88.0, "05.12.2026"),
    ("01234567", "Ista", "23", -64, 61.0, "06.12.2026"),
    ("11223344", "Techem", "01", -58, 4.5, "06.12.2026"),
    ("22334455", "Qundis", "02", -75, 9.0, "07.12.2026"),
    ("33445566", "Zenner", "01", -81, 21.75, "07.12.2026"),
    ("44556677", "Zenner", "10", -69, 733.0, "08.12.2026"),
    ("55667788", "Techem", "20", -62, 105.0, "08.12.2026"),
    ("66778899", "Qundis", "20", -88, 47.0, "09.12.2026"),
    ("77889900", "Brunata", "21", -73, 12.25, "09.12.2026"),
    ("88990011", "Ista", "50", -59, 0.0, "10.12.2026"),
    ("99001122", "Qundis", "22", -84, 66.5, "10.12.2026"),
    ("10203040", "Techem", "23", -67, 30.0, "11.12.2026"),
]

# Fault switches and their defaults; the count ones say how many answers they hit.
FAULTS = {
    "drop": 0,          # drop the link after the first piece of this many answers
    "invalid": 0,       # the first piece of this many answers is not base64
    "wrongKind": 0,     # this many list answers carry a signal level of -71.5
    "notReady": 1,      # "#" reads before each answer
    "slowMs": 0,        # "#" for this long after each command, on top of notReady
    "noCharacteristic": 0,  # 1: the box's service lacks the command characteristic
    "mtu": 243,         # the ATT transfer unit the box grants (writes carry 3 bytes less)
    "scanStart": 3,     # meters found when the scan starts
    "scanEveryMs": 2000,  # a further meter found this often while the scan runs
    "counter": -1,      # from 0: the scan counter (30) answers this value instead of the meters found
    "emptyPieces": 0,   # after their first piece, this many answers go on for ever with pieces that decode to nothing
    "endless": 0,       # this many answers never end: their pieces are followed by pieces of one space for ever
    "stallMs": 0,       # the next answer stops after its first piece: "#" for this long
    "makers": 0,        # from 1: the manufacturer counts (41, 43) name this many makers (90000: near 1 MB)
}

# A piece that is valid base64 of no bytes at all.
EMPTY_PIECE = b"A"
# A piece of one space.
SPACE_PIECE = base64.b64encode(b" ")


def generated_meter(index):
    """A further meter for a scan that finds more than the listed ones."""
    return ("%08d" % (50000000 + index), ("Techem", "Qundis", "Ista")[index % 3],
            ("01", "02", "20")[index % 3], -50 - index % 40, float(index % 1000), "12.12.2026")


class BoxFirmware:
    def __init__(self, clock=time.monotonic):
        self.clock = clock
        self.faults = dict(FAULTS)
        self.reset()

    def reset(self):
        self.faults = dict(FAULTS)
        self.log = []
        self.saved = {}  # number -> note, in the order saved
        self.scan_started = self.clock()
        self.buffer = b""
        self.pending = []  # the reads still to answer
        self.ready_at = 0.0
        self.drop_after = None  # reads left before the link drops
        self.stall_after = None  # reads left before the answer stalls
        self.tail = END  # what every read gives once the pending reads are answered

    def set_fault(self, name, value):
        if name not in self.faults:
            raise KeyError(name)
        self.faults[name] = int(value)
        if name in ("scanStart", "scanEveryMs"):
            self.scan_started = self.clock()

    @property
    def unit(self):
        return self.faults["mtu"] - 3

    # -- the radio scan

    def found_meters(self):
        elapsed_ms = (self.clock() - self.scan_started) * 1000
        every = max(1, self.faults["scanEveryMs"])
        count = self.faults["scanStart"] + int(elapsed_ms // every)
        return RADIO_METERS[:count] + [generated_meter(i) for i in range(len(RADIO_METERS), count)]

    def entry(self, meter, saved, wrong_kind=False):
        number, maker, code, level, value, date = meter
        entry = {"S": number, "H": maker, "T": code, "P": level, "W": value, "Z": date}
        if saved:
            entry["X"] = self.saved.get(number, "")
        if wrong_kind and level is not None:
            entry["P"] = level - 0.5
        return {k: v for k, v in entry.items() if v is not None}

    def take_wrong_kind(self):
        """Whether the list answer being made carries a value of the wrong kind."""
        if self.faults["wrongKind"] <= 0:
            return False
        self.faults["wrongKind"] -= 1
        return True

    def saved_entries(self, wrong_kind=False):
        radio = {m[0]: m for m in self.found_meters()}
        return [self.entry(radio.get(number, (number, "", "00", None, None, "")), True, wrong_kind)
                for number in self.saved]

    # -- commands

    def write(self, value, request_type="command"):
        """A write to the command characteristic; raises ValueError for a chunk the unit cannot carry."""
        if len(value) > self.unit:
            raise ValueError("value of %d bytes exceeds the unit of %d" % (len(value), self.unit))
        if value == NOT_READY:
            message, self.buffer = self.buffer, b""
            self.command(message)
        else:
            self.buffer += bytes(value)

    def command(self, message):
        try:
            raw = base64.b64decode(message, validate=True)
        except (binascii.Error, ValueError):
            self.log.append("? " + message.decode("latin-1"))
            self.answer_text("")
            return
        if len(raw) < 6 or raw[1:4] != b"\x00\x00\x00" or raw[0] != raw[4]:
            self.log.append("? " + message.decode("latin-1"))
            self.answer_text("")
            return
        command_id = raw[0]
        text = raw[6:].decode("utf-8")
        self.log.append("%d %s" % (command_id, text))
        self.ready_at = self.clock() + self.faults["slowMs"] / 1000.0
        if command_id == 30:
            # The counter is at hand at once; only a slow box is not ready for it.
            count = self.faults["counter"] if self.faults["counter"] >= 0 else len(self.found_meters())
            self.pending = [base64.b64encode(bytes([count % 256]))]
            self.tail = END
            return
        self.answer_text(self.answer(command_id, text))

    def answer(self, command_id, text):
        if command_id == 21:
            return json.dumps([e["S"] for e in self.saved_entries()])
        if command_id == 22:
            return json.dumps(self.saved_entries(self.take_wrong_kind()), ensure_ascii=False)
        if command_id == 24:
            numbers = [n for n in text.split(",") if n]
            self.saved = {n: self.saved.get(n, "") for n in numbers}
            return '"OK"'
        if command_id == 25:
            self.saved.pop(text, None)
            return '"OK"'
        if command_id == 26:
            number, _, note = text.partition(",")
            if number in self.saved:
                self.saved[number] = note
            return '"OK"'
        if command_id == 31:
            wrong_kind = self.take_wrong_kind()
            return json.dumps([self.entry(m, False, wrong_kind) for m in self.found_meters()], ensure_ascii=False)
        if command_id in (40, 42):
            counts = {}
            for meter in self.found_meters():
                counts[meter[2]] = counts.get(meter[2], 0) + 1
            return json.dumps([{"T": code, "N": n} for code, n in counts.items()])
        if command_id in (41, 43) and self.faults["makers"] > 0:
            counts = {"%05d" % i: i % 97 + 1 for i in range(self.faults["makers"])}
            return json.dumps(counts, separators=(",", ":"))
        if command_id in (41, 43):
            counts = {}
            for meter in self.found_meters():
                counts[meter[1]] = counts.get(meter[1], 0) + 1
            return json.dumps(counts, ensure_ascii=False)  # in order of first appearance, not sorted
        return ""

    def answer_text(self, text):
        """Queues the reads of one answer: not-ready marks, base64 pieces, the end byte."""
        pieces = []
        chars_per_piece = (self.unit // 4) * 3
        piece = b""
        for char in text:
            encoded = char.encode("utf-8")
            if len(piece) + len(encoded) > chars_per_piece:
                pieces.append(base64.b64encode(piece))
                piece = b""
            piece += encoded
        if piece:
            pieces.append(base64.b64encode(piece))
        if pieces and self.faults["invalid"] > 0:
            self.faults["invalid"] -= 1
            pieces[0] = b"*not base64*"
        self.pending = [NOT_READY] * self.faults["notReady"] + pieces + [END]
        self.tail = END
        if pieces and self.faults["emptyPieces"] > 0:
            self.faults["emptyPieces"] -= 1
            self.pending = self.pending[:self.faults["notReady"] + 1]
            self.tail = EMPTY_PIECE
        elif pieces and self.faults["endless"] > 0:
            self.faults["endless"] -= 1
            self.pending.pop()
            self.tail = SPACE_PIECE
        self.drop_after = None
        if pieces and self.faults["drop"] > 0:
            self.faults["drop"] -= 1
            self.drop_after = self.faults["notReady"] + 1
        self.stall_after = None
        if pieces and self.faults["stallMs"] > 0:
            self.stall_after = self.faults["notReady"] + 1

    def read(self):
        """The value of the next read; None when the link is to be dropped now."""
        if self.clock() < self.ready_at:
            return NOT_READY
        if self.drop_after == 0:
            self.drop_after = None
            self.pending = []
            self.tail = END
            return None
        if not self.pending:
            return self.tail
        value = self.pending.pop(0)
        if self.drop_after is not None:
            self.drop_after -= 1
        if self.stall_after is not None:
            self.stall_after -= 1
            if self.stall_after == 0:
                self.stall_after = None
                self.ready_at = self.clock() + self.faults["stallMs"] / 1000.0
                self.faults["stallMs"] = 0
        return value
