#!/usr/bin/env python3
"""Reads zelkova-cli's pedigree output in the three formats back and checks
that they agree: the same names, years and positions per ancestor index.

usage: roundtrip.py TEXT_FILE CSV_FILE JSON_FILE
The text file is the default output (names escaped), the csv file the
output of --format csv (UTF-8), the json file that of --format json.
Prints what differs and exits 1, or exits 0 when all three agree.
"""
import csv
import json
import re
import sys


def unescape(text):
    table = {"t": "\t", "n": "\n", "r": "\r", "\\": "\\"}
    return re.sub(r"\\(x[0-9A-F]{2}|[tnr\\])",
                  lambda m: chr(int(m.group(1)[1:], 16)) if m.group(1)[0] == "x"
                  else table[m.group(1)], text)


def from_text(path):
    rows = {}
    with open(path, encoding="utf-8", newline="") as f:
        for line in f.read().split("\n"):
            if line == "history":
                break
            index, name, year, position, _group = line.split("\t")
            rows[int(index)] = (unescape(name), int(year), int(position))
    return rows


def from_csv(path):
    rows = {}
    with open(path, encoding="utf-8", newline="") as f:
        reader = csv.DictReader(f)
        for row in reader:
            year = int(row["year"]) if row["year"] else 0
            rows[int(row["index"])] = (row["name"], year, int(row["position"]))
    return rows


def from_json(path):
    with open(path, encoding="utf-8") as f:
        horse = json.load(f)
    rows = {0: (horse["name"], horse["year"] or 0, horse["position"])}
    for a in horse["ancestors"]:
        rows[a["index"]] = (a["name"], a["year"] or 0, a["position"])
    return rows


def main():
    text, table, obj = from_text(sys.argv[1]), from_csv(sys.argv[2]), from_json(sys.argv[3])
    ok = True
    for name, rows in (("csv", table), ("json", obj)):
        if rows != text:
            ok = False
            for index in sorted(set(rows) | set(text)):
                if rows.get(index) != text.get(index):
                    print(f"{name} index {index}: {rows.get(index)!r} != text {text.get(index)!r}")
    if not text:
        print("no rows in the text output")
        ok = False
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
