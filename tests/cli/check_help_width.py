#!/usr/bin/env python3
"""Checks that every help text of the tools fits in 80 columns: the
program's --help, each zelkova-cli command's --help, in English (C.UTF-8)
and in Japanese (ja_JP.UTF-8, when the machine has that locale). A
Japanese character takes two columns, and so does one of ambiguous width.

  check_help_width.py ZELKOVA_CLI ZELKOVA_MKDB
"""
import os
import re
import subprocess
import sys
import unicodedata

COLUMNS = 80


def width(line):
    return sum(0 if unicodedata.combining(c) else
               2 if unicodedata.east_asian_width(c) in "WFA" else 1 for c in line)


def help_text(program, args, locale):
    env = dict(os.environ, LC_ALL=locale, QT_QPA_PLATFORM="offscreen")
    env.pop("LANGUAGE", None)
    result = subprocess.run([program, *args, "--help"], env=env, capture_output=True,
                            text=True, check=False)
    if result.returncode != 0:
        sys.exit(f"{program} {' '.join(args)} --help failed: {result.stderr}")
    return result.stdout


def commands(cli):
    """The commands listed under 'Subcommands:' of the English help."""
    names, inside = [], False
    for line in help_text(cli, [], "C.UTF-8").splitlines():
        if line == "Subcommands:":
            inside = True
        elif inside and re.match(r"  \S", line):
            names.append(line.split()[0])
        elif inside and not line.startswith("   "):
            inside = False
    return names


def main():
    cli, mkdb = sys.argv[1:3]
    locales = ["C.UTF-8"]
    available = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    if any(name.lower().replace("-", "") == "ja_jp.utf8" for name in available):
        locales.append("ja_JP.UTF-8")
    else:
        print("help width: note: no ja_JP.UTF-8 locale, the Japanese help is not checked")
    runs = [(mkdb, [])] + [(cli, [])] + [(cli, [c]) for c in commands(cli)]
    if len(runs) < 4:
        sys.exit("help width: zelkova-cli --help lists no commands")
    wide = []
    for locale in locales:
        for program, args in runs:
            for line in help_text(program, args, locale).splitlines():
                if width(line) > COLUMNS:
                    wide.append(f"{locale} {os.path.basename(program)} {' '.join(args)}: "
                                f"{width(line)} columns: {line}")
    if wide:
        print("\n".join(wide))
        sys.exit(1)
    print(f"help width: {len(runs)} help texts in {len(locales)} locales within {COLUMNS} columns")


if __name__ == "__main__":
    main()
