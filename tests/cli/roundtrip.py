#!/usr/bin/env python3
"""Reads zelkova-cli's pedigree output in the three formats back and checks
that they agree: the same names, years and positions per ancestor index.

usage: roundtrip.py TEXT_FILE CSV_FILE JSON_FILE
       roundtrip.py --crosses TEXT_FILE JSON_FILE
       roundtrip.py --mating TEXT_FILE JSON_FILE
       roundtrip.py --offspring|--siblings|--family TEXT_FILE CSV_FILE JSON_FILE
The text file is the default output, the csv file the output of --format
csv (UTF-8), the json file that of --format json; the names of all three
are read back as the stored bytes (their escapes undone) and compared so.
--crosses compares the text and json of 'crosses': the crosses (with
their sides, exact shares and the parent they come from) and, when the
text ends with the coefficient lines, the json's "coefficient" (absent
otherwise). --mating compares those of 'mating': the ancestors, the
history entry, the crosses and the coefficient. --offspring, --siblings
and --family compare the three outputs of those commands: the same horses
in the same order with the same figures, the count line against the
json, and for a family the same tree (the text's and csv's generations
and the csv's dam positions against the json's nesting).
Prints what differs and exits 1, or exits 0 when all agree.
"""
import csv
import json
import re
import sys

from check_bytes import stored as read_back


def stored(text):
    """The stored bytes of a text as every format writes it (check_bytes.py
    reads the escapes); None stays None."""
    return None if text is None else read_back(text)


def from_text(path):
    rows = {}
    with open(path, encoding="utf-8", newline="") as f:
        for line in f.read().split("\n"):
            if line == "history":
                break
            index, name, year, position, _group = line.split("\t")
            rows[int(index)] = (stored(name), int(year), int(position))
    return rows


def from_csv(path):
    rows = {}
    with open(path, encoding="utf-8", newline="") as f:
        reader = csv.DictReader(f)
        for row in reader:
            year = int(row["year"]) if row["year"] else 0
            rows[int(row["index"])] = (stored(row["name"]), year, int(row["position"]))
    return rows


def from_json(path):
    with open(path, encoding="utf-8") as f:
        horse = json.load(f)
    rows = {0: (stored(horse["name"]), horse["year"] or 0, horse["position"])}
    for a in horse["ancestors"]:
        rows[a["index"]] = (stored(a["name"]), a["year"] or 0, a["position"])
    return rows


COEFFICIENT = re.compile(r"coefficient (\d+\.\d\d)% over (\d+) generations")
COEFFICIENT_FA = re.compile(
    r"coefficient with the ancestors' inbreeding (\d+\.\d\d)% over (\d+) generations")
CROSS = re.compile(r"([^\t]*)\t( {5}|[ \d]{3}\d):([ \d]{3}\.\d\d)%:([^\t]*)"
                   r"\t((?:\d+[SD])(?:×\d+[SD])*)\t(\d+\.\d{2,})%\t(sire|dam|-)")


def side_form(sire_side, dam_side):
    """The S/D form of the generations on each side: 4S×5S×3D."""
    return "×".join([f"{g}S" for g in sire_side] + [f"{g}D" for g in dam_side])


def crosses_from_text(lines):
    """(crosses, coefficient) of the cross lines; a cross is (name, year,
    share, pattern, male, sides, exact share, from) with the name as
    printed: cut to its field, a mare's with what is left of its "(f)".
    The coefficient is (percent, percent with the ancestors' inbreeding,
    generations)."""
    crosses, coefficient, male = [], None, True
    for line in lines:
        if line == "-" * 36:
            male = False
            continue
        m = COEFFICIENT.fullmatch(line)
        if m:
            coefficient = (m.group(1), None, int(m.group(2)))
            continue
        m = COEFFICIENT_FA.fullmatch(line)
        if m and coefficient is not None and coefficient[2] == int(m.group(2)):
            coefficient = (coefficient[0], m.group(1), coefficient[2])
            continue
        m = CROSS.fullmatch(line)
        if not m:
            raise ValueError(f"not a cross line: {line!r}")
        name = stored(m.group(1)).rstrip(b" ")
        year = 0 if m.group(2).strip() == "" else int(m.group(2))
        crosses.append((name, year, m.group(3).strip(), m.group(4), male, m.group(5),
                        float(m.group(6)), None if m.group(7) == "-" else m.group(7)))
    return crosses, coefficient


def crosses_from_json(horse):
    crosses = [(stored(c["name"]), c["year"] or 0, f"{c['share']:.2f}", c["pattern"], c["male"],
                side_form(c["sire_side"], c["dam_side"]), c["exact_share"], c["inherited_from"])
               for c in horse["crosses"]]
    coefficient = horse.get("coefficient")
    if coefficient is not None:
        coefficient = (f"{coefficient['percent']:.2f}", f"{coefficient['percent_fa']:.2f}",
                       coefficient["generations"])
    return crosses, coefficient


def compare_crosses(text_lines, horse):
    """What differs between the cross lines of the text and the json."""
    text, json_ = crosses_from_text(text_lines), crosses_from_json(horse)
    problems = []
    if text[1] != json_[1]:
        problems.append(f"coefficient: json {json_[1]!r} != text {text[1]!r}")
    if len(text[0]) != len(json_[0]):
        problems.append(f"{len(json_[0])} crosses in json, {len(text[0])} in text")
    for t, j in zip(*(text[0], json_[0])):
        # The text cuts a long name to its field: the json name (a mare's
        # with "(f)") starts with it.
        if not (j[0] + (b"" if j[4] else b"(f)")).startswith(t[0]) or t[1:] != j[1:]:
            problems.append(f"cross: json {j!r} != text {t!r}")
    return problems


def read_lines(path):
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    return text[:-1].split("\n") if text.endswith("\n") else ([text] if text else [])


def read_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def crosses_main(text_path, json_path):
    return compare_crosses(read_lines(text_path), read_json(json_path))


def mating_main(text_path, json_path):
    lines, horse = read_lines(text_path), read_json(json_path)
    problems = []
    end = lines.index("history")
    rows = {}
    for line in lines[:end]:
        index, name, year, position, group = line.split("\t")
        rows[int(index)] = (stored(name), int(year), int(position), int(group))
    ancestors = {0: (stored(horse["name"]), horse["year"] or 0, horse["position"], 0)}
    for a in horse["ancestors"]:
        ancestors[a["index"]] = (stored(a["name"]), a["year"] or 0, a["position"], a["group"])
    if rows != ancestors:
        problems.append(f"ancestors: json {ancestors!r} != text {rows!r}")
    if not horse["planned"] or len(rows) != 2 ** (horse["generations"] + 1) - 1:
        problems.append("not a planned foal of the generations built")
    history = []
    for line in lines[end + 1:end + 1 + len(horse["history"])]:
        n, category, position, name = line.split("\t")
        history.append((category, position, stored(name)))
    entries = [(h["category"], str(h["position"]) +
                (f"/{h['dam_position']}" if "dam_position" in h else ""), stored(h["name"]))
               for h in horse["history"]]
    if history != entries:
        problems.append(f"history: json {entries!r} != text {history!r}")
    problems += compare_crosses(lines[end + 1 + len(entries):], horse)
    return problems


FAMILY_FIELDS = ("category", "position", "name", "year", "other_name", "other_position",
                 "starts", "wins", "graded_wins")


def family_rows_from_text(lines, listing):
    """(rows, count line) of the text of offspring, siblings or family; a
    row is the tuple of its fields as printed, names unescaped, '-' None."""
    rows = []
    for line in lines[:-1]:
        fields = line.split("\t")
        if listing == "--family":
            generation, fields, mark = int(fields[0]), fields[1:-1], fields[-1]
        extra = fields[len(FAMILY_FIELDS):]
        fields = fields[:len(FAMILY_FIELDS)]
        row = [fields[0], int(fields[1]), stored(fields[2]), int(fields[3]),
               stored(fields[4]) or None, int(fields[5])]
        row += [None if f == "-" else int(f) for f in fields[6:]]
        if listing == "--siblings":
            row.append({"full": True, "half": False}[extra[0]])
        if listing == "--family":
            row = [generation] + row + [mark == "repeated"]
        rows.append(tuple(row))
    return rows, lines[-1]


def family_rows_from_csv(path, listing):
    """(rows, dam positions) of the csv of offspring, siblings or family."""
    rows, dams = [], []
    with open(path, encoding="utf-8", newline="") as f:
        for r in csv.DictReader(f):
            row = [r["category"], int(r["position"]), stored(r["name"]), int(r["year"] or 0),
                   stored(r["other_name"]) or None, int(r["other_position"])]
            row += [int(r[k]) if r[k] else None for k in FAMILY_FIELDS[6:]]
            if listing == "--siblings":
                row.append({"true": True, "false": False}[r["full"]])
            if listing == "--family":
                row = [int(r["generation"])] + row + [r["repeated"] == "true"]
                dams.append(int(r["dam_position"]))
            rows.append(tuple(row))
    return rows, dams


def json_row(h, other, generation=None):
    row = [h["category"], h["position"], stored(h["name"]), h["year"] or 0, stored(h[other]["name"]),
           h[other]["position"], h["starts"], h["wins"], h["graded_wins"]]
    if "full" in h:
        row.append(h["full"])
    if generation is not None:
        row = [generation] + row + [h.get("repeated", False)]
    return tuple(row)


def family_rows_from_json(horse, listing):
    """(rows, dam positions, count line) as the text would print them."""
    if listing == "--offspring":
        other = "dam" if horse["category"] == "stallion" else "sire"
        rows = [json_row(h, other) for h in horse["offspring"]]
        c = horse["counts"]
        if c["offspring"] != len(rows):
            raise ValueError("counts.offspring is not the number of offspring")
        return rows, [], f"offspring {c['offspring']} starters {c['starters']} winners {c['winners']}"
    if listing == "--siblings":
        rows = [json_row(h, "sire") for h in horse["siblings"]]
        c = horse["counts"]
        if c["siblings"] != len(rows) or c["full"] != sum(r[-1] for r in rows):
            raise ValueError("counts do not agree with the siblings")
        return rows, [], f"siblings {c['siblings']} full {c['full']}"
    rows, dams = [], []

    def walk(nodes, generation, dam):
        for h in nodes:
            rows.append(json_row(h, "sire", generation))
            dams.append(dam)
            if h["dam"]["position"] != dam:
                raise ValueError(f"{h['name']!r} hangs below a mare that is not its dam")
            walk(h.get("offspring", []), generation + 1, h["position"])

    walk(horse["offspring"], 1, horse["position"])
    if max([r[0] for r in rows], default=0) > horse["depth"]:
        raise ValueError("the tree is deeper than its depth")
    return rows, dams, f"family {len(rows)} generations {horse['depth']}"


def family_main(listing, text_path, csv_path, json_path):
    text_rows, count = family_rows_from_text(read_lines(text_path), listing)
    csv_rows, csv_dams = family_rows_from_csv(csv_path, listing)
    json_rows, json_dams, json_count = family_rows_from_json(read_json(json_path), listing)
    problems = []
    for name, rows in (("csv", csv_rows), ("json", json_rows)):
        if rows != text_rows:
            problems.append(f"{name} rows {rows!r} != text rows {text_rows!r}")
    if count != json_count:
        problems.append(f"count line {count!r} != json {json_count!r}")
    if csv_dams != json_dams:
        problems.append(f"csv dam positions {csv_dams!r} != json nesting {json_dams!r}")
    return problems


def main():
    if sys.argv[1] in ("--offspring", "--siblings", "--family"):
        problems = family_main(*sys.argv[1:5])
        for p in problems:
            print(p)
        sys.exit(1 if problems else 0)
    if sys.argv[1] in ("--crosses", "--mating"):
        run = crosses_main if sys.argv[1] == "--crosses" else mating_main
        problems = run(sys.argv[2], sys.argv[3])
        for p in problems:
            print(p)
        sys.exit(1 if problems else 0)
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
