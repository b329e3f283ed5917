#!/usr/bin/env python3
"""Checks that an output of zelkova-cli loses no byte of the names it holds
and that no name breaks its line: every NAME given (as hexadecimal bytes)
is found whole in the output, as its own field, in the form an
independent reading of the rule gives, and reads back to its bytes.

usage: check_bytes.py text|csv|json FILE NAMEHEX...

The form of a name: TAB, CR and LF as \\t \\r \\n, another control byte
\\xNN, a single-byte backslash \\\\, and every byte that is no Shift-JIS
text as \\xNN (a lead byte without a trail byte, 0x80, 0xA0, 0xFD to 0xFF,
both bytes of a pair that code page 932 leaves unassigned). Text is read
as lines of TAB-separated fields, csv with Python's csv module (each record
on one line, no control byte inside a field), json with Python's json
module (every string of the object). Prints what is wrong and exits 1, or
exits 0.
"""
import csv
import io
import json
import re
import sys

CONTROL_NAMES = {0x09: "\\t", 0x0A: "\\n", 0x0D: "\\r"}


def is_lead(b):
    return 0x81 <= b <= 0x9F or 0xE0 <= b <= 0xFC


def is_trail(b):
    return 0x40 <= b <= 0x7E or 0x80 <= b <= 0xFC


def shown(name):
    """The form the rule gives to the bytes of a name."""
    out, i = [], 0
    while i < len(name):
        b = name[i]
        if is_lead(b) and i + 1 < len(name) and is_trail(name[i + 1]):
            pair = name[i:i + 2]
            try:
                out.append(pair.decode("cp932"))
            except UnicodeDecodeError:
                out.append("".join(f"\\x{x:02X}" for x in pair))
            i += 2
            continue
        if b in CONTROL_NAMES:
            out.append(CONTROL_NAMES[b])
        elif b == 0x5C:
            out.append("\\\\")
        elif b < 0x20 or b == 0x7F or is_lead(b) or b in (0x80, 0xA0) or b >= 0xFD:
            out.append(f"\\x{b:02X}")
        else:
            out.append(bytes([b]).decode("cp932"))
        i += 1
    return "".join(out)


def stored(text):
    """The bytes a field reads back to: its escapes undone."""
    table = {"\\t": b"\t", "\\n": b"\n", "\\r": b"\r", "\\\\": b"\\"}
    out = b""
    for piece in re.split(r"(\\x[0-9A-F]{2}|\\[tnr\\])", text):
        if re.fullmatch(r"\\x[0-9A-F]{2}", piece):
            out += bytes([int(piece[2:], 16)])
        elif piece in table:
            out += table[piece]
        else:
            out += piece.encode("cp932")
    return out


def fields_of_text(data, problems):
    lines = data.split("\n")
    if lines[-1] != "":
        problems.append("the text does not end with a line end")
    for n, line in enumerate(lines[:-1], 1):
        if re.search(r"[\x00-\x08\x0A-\x1F\x7F]", line):
            problems.append(f"line {n} holds a control character: {line!r}")
    return [field for line in lines for field in line.split("\t")]


def fields_of_csv(data, problems):
    if not data.endswith("\r\n"):
        problems.append("the csv does not end with CR LF")
    lines = data[:-2].split("\r\n")
    rows = list(csv.reader(io.StringIO(data, newline="")))
    if len(rows) != len(lines):
        problems.append(f"{len(rows)} csv records on {len(lines)} lines: a field spans lines")
    for n, line in enumerate(lines, 1):
        if re.search(r"[\x00-\x1F\x7F]", line):
            problems.append(f"csv line {n} holds a control character: {line!r}")
    widths = {len(row) for row in rows}
    if len(widths) != 1:
        problems.append(f"csv records of different widths {sorted(widths)}")
    return [field for row in rows for field in row]


def strings_of_json(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for v in value.values():
            yield from strings_of_json(v)
    elif isinstance(value, list):
        for v in value:
            yield from strings_of_json(v)


def fields_of_json(data, problems):
    if data.count("\n") != 1 or not data.endswith("\n"):
        problems.append("the json is not one line")
    return list(strings_of_json(json.loads(data)))


def main():
    kind, path, names = sys.argv[1], sys.argv[2], [bytes.fromhex(h) for h in sys.argv[3:]]
    with open(path, "rb") as f:
        raw = f.read()
    problems = []
    data = raw.decode("utf-8")
    if "\ufffd" in data:
        problems.append("the output holds U+FFFD where a byte was lost")
    reader = {"text": fields_of_text, "csv": fields_of_csv, "json": fields_of_json}[kind]
    fields = reader(data, problems)
    for name in names:
        form = shown(name)
        if form not in fields:
            problems.append(f"{name!r}: no field {form!r}")
        elif stored(form) != name:
            problems.append(f"{name!r}: {form!r} reads back as {stored(form)!r}")
    for p in problems:
        print(f"{kind} {path}: {p}")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
