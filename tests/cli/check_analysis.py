#!/usr/bin/env python3
"""Reads the analysis figures of zelkova-cli's crosses back with Python's
json and csv and checks that they hold together.

usage: check_analysis.py JSON_FILE [CSV_FILE]

The json file is the output of 'crosses' (or 'pedigree', 'mating') with
--format json, the csv file that of 'crosses --format csv' of the same
horse. For every cross of the json: its sides ascending, its exact share
the exact sum of 100 / 2^g over them, "inherited_from" "sire" exactly
when the dam's side is empty, "dam" exactly when the sire's is, null
otherwise. For every generation of "completeness": 2^g places, known and
distinct within them, the percent exact and the loss rounded half up to
two decimals. With --coefficient, "percent_fa" not below "percent". The
csv rows: the same crosses in the same order with the same figures.
Prints what differs and exits 1, or exits 0 when all agree.
"""
import csv
import json
import sys
from decimal import ROUND_HALF_UP, Decimal
from fractions import Fraction


def check_crosses(horse):
    problems = []
    for c in horse["crosses"]:
        sire, dam = c["sire_side"], c["dam_side"]
        if sire != sorted(sire) or dam != sorted(dam) or not sire + dam:
            problems.append(f"{c['name']!r}: sides {sire} {dam}")
        exact = sum((Fraction(100, 2 ** g) for g in sire + dam), Fraction(0))
        if Fraction(c["exact_share"]) != exact:
            problems.append(f"{c['name']!r}: exact share {c['exact_share']} != {float(exact)}")
        expected = "sire" if not dam else "dam" if not sire else None
        if c["inherited_from"] != expected:
            problems.append(f"{c['name']!r}: inherited_from {c['inherited_from']!r}")
    return problems


def check_completeness(horse):
    problems = []
    counts = horse["completeness"]
    generations = horse.get("generations", len(counts))
    if [g["generation"] for g in counts] != list(range(1, generations + 1)):
        problems.append(f"completeness of generations {[g['generation'] for g in counts]}")
    for g in counts:
        if g["places"] != 2 ** g["generation"] or not 0 <= g["distinct"] <= g["known"] <= g["places"]:
            problems.append(f"generation {g['generation']}: {g}")
        if Fraction(g["percent"]) != Fraction(100 * g["known"], g["places"]):
            problems.append(f"generation {g['generation']}: percent {g['percent']}")
        loss = Decimal(0) if g["known"] == 0 else (
            Decimal(100 * (g["known"] - g["distinct"])) / Decimal(g["known"])).quantize(
                Decimal("0.01"), rounding=ROUND_HALF_UP)
        if Decimal(str(g["loss"])) != loss:
            problems.append(f"generation {g['generation']}: loss {g['loss']} != {loss}")
    return problems


def check_coefficient(horse):
    c = horse.get("coefficient")
    if c is not None and c["percent_fa"] < c["percent"]:
        return [f"coefficient: percent_fa {c['percent_fa']} below percent {c['percent']}"]
    return []


def check_csv(horse, path):
    with open(path, encoding="utf-8", newline="") as f:
        rows = list(csv.DictReader(f))
    problems = []
    if len(rows) != len(horse["crosses"]):
        problems.append(f"{len(rows)} csv rows, {len(horse['crosses'])} json crosses")
    for row, c in zip(rows, horse["crosses"]):
        sides = lambda field: [int(g) for g in row[field].split()]
        if (sides("sire_side"), sides("dam_side")) != (c["sire_side"], c["dam_side"]):
            problems.append(f"csv sides {row['sire_side']!r} {row['dam_side']!r} of {c['name']!r}")
        if Fraction(row["exact_share"]) != Fraction(c["exact_share"]):
            problems.append(f"csv exact share {row['exact_share']} of {c['name']!r}")
        if (row["inherited_from"] or None) != c["inherited_from"]:
            problems.append(f"csv inherited_from {row['inherited_from']!r} of {c['name']!r}")
    return problems


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        horse = json.load(f)
    problems = check_crosses(horse) + check_completeness(horse) + check_coefficient(horse)
    if len(argv) == 3:
        problems += check_csv(horse, argv[2])
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
