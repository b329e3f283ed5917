#!/usr/bin/env python3
"""Makes the manual page of one program, compressed as Debian keeps them.

help2man reads the program's --help and --version in the C.UTF-8 locale
(so Japanese words stay as they are), or in the locale given by --locale
(ja_JP.UTF-8 for a Japanese page: a program that speaks Japanese there,
through its catalogue or its own texts, gives its Japanese help, and one
that does not its English), and adds the sections of an include file. A
program with subcommands (zelkova-cli) gets a synopsis line and a section
per command, each made from 'PROGRAM COMMAND --help', so that a command
added later is in the page without a change here. A Japanese page
(--language ja) gets Japanese headings, its include file gives the
Japanese text, and it has groff break its lines between Japanese
characters (ja.tmac: never before 、 。 and the like, never after 「),
so that the source holds the text as it is and whatis, apropos and
man -k read it.

The help texts are read as the tools lay them out: a usage line, blocks
of "  NAME  TEXT" entries (the text's further lines indented by three
blanks or more) under the headings of HEADINGS, then paragraphs.

  make_manual_page.py --help2man HELP2MAN --program PROGRAM --include FILE
      --language en|ja --release-time SECONDS --output PAGE.1.gz
      [--locale LOCALE]

SECONDS is the time of the changelog's newest entry (seconds since 1970),
the date of the page, the same on every build.
"""
import argparse
import gzip
import os
import re
import subprocess
import sys
import tempfile
import time
import unicodedata

# The words of the page that are not the program's own, per language.
WORDS = {
    "en": {"commands": "COMMANDS", "arguments": "Arguments:", "options": "Options:",
           "required": "(required)"},
    "ja": {"commands": "COMMANDS", "arguments": "引数:", "options": "オプション:",
           "required": "(必須)"},
}

# The headings of the help's blocks, in English and in the Japanese of the
# program's catalogue, and the label of its usage line.
HEADINGS = {"Positionals:": "Positionals:", "Options:": "Options:",
            "Subcommands:": "Subcommands:", "引数:": "Positionals:",
            "オプション:": "Options:", "コマンド:": "Subcommands:"}
USAGE_LABELS = ("Usage: ", "使い方: ")

# help2man's headings and their Japanese names.
JAPANESE_HEADINGS = {
    "NAME": "名前", "SYNOPSIS": "書式", "DESCRIPTION": "説明", "OPTIONS": "オプション",
    "COMMANDS": "コマンド", "ENVIRONMENT": "環境変数", "FILES": "ファイル",
    "EXIT STATUS": "終了ステータス", "SEE ALSO": "関連項目",
    "Options:": "オプション:", "Subcommands:": "コマンド:",
}


def is_wide(char):
    return unicodedata.east_asian_width(char) in "WF"


def joined(a, b):
    """Two pieces of one text: with a blank between them, unless the text
    is Japanese on both sides (it has no blanks between its words)."""
    if not a or not b:
        return a + b
    return a + b if is_wide(a[-1]) and is_wide(b[0]) else a + " " + b


def run_help(program, args, env):
    result = subprocess.run([program, *args, "--help"], env=env, capture_output=True,
                            text=True, check=False)
    if result.returncode != 0:
        sys.exit(f"make_manual_page: {program} {' '.join(args)} --help failed: {result.stderr}")
    return result.stdout


def parse_help(text):
    """Splits a help text into its summary, usage, blocks of entries (the
    English heading, such as 'Options:', with (name, text) pairs) and the
    paragraphs after them."""
    summary, usage, blocks, paragraphs = [], "", [], []
    lines = text.splitlines()
    i = 0
    while i < len(lines) and not lines[i].startswith(USAGE_LABELS):
        if lines[i].strip():
            summary.append(lines[i].strip())
        i += 1
    if i < len(lines):
        usage = lines[i].split(" ", 1)[1].strip()
        i += 1
    entries = None  # the entries of the block being read
    paragraph = []
    for line in lines[i:]:
        if line in HEADINGS:
            entries = []
            blocks.append((HEADINGS[line], entries))
        elif entries is not None and re.match(r"  \S", line):
            parts = re.split(r"\s{2,}", line.strip(), maxsplit=1)
            entries.append([parts[0], parts[1] if len(parts) > 1 else ""])
        elif entries and re.match(r"\s{3,}\S", line):
            entries[-1][1] = joined(entries[-1][1], line.strip())
        elif line.strip():
            entries = None
            paragraph.append(line.strip())
        elif paragraph:
            paragraphs.append(paragraph)
            paragraph = []
    if paragraph:
        paragraphs.append(paragraph)
    return " ".join(summary), usage, blocks, paragraphs


def roff(text):
    """Text as roff: backslashes and hyphens escaped, no line taken as a
    request (or by help2man as a section of the include file), and a place
    where a line may break after a comma or '>' inside an ASCII word (the
    csv columns, CATEGORY<TAB>POSITION...), so that no line is left that
    cannot be filled. Japanese text gets none: groff's Japanese rules
    break it (to_japanese)."""
    out = []
    for k, char in enumerate(text):
        nxt = text[k + 1] if k + 1 < len(text) else " "
        out.append({"\\": "\\e", "-": "\\-"}.get(char, char))
        if char in ",>" and nxt != " " and not is_wide(nxt):
            out.append("\\:")
    text = "".join(out)
    return "\\&" + text if text.startswith((".", "'", "[")) else text


def usage_roff(usage):
    """The arguments of a usage line, their names in italics."""
    return re.sub(r"[A-Z][A-Z0-9_]+", lambda m: f"\\fI{m.group(0)}\\fR", roff(usage))


def entry_lines(name, text, positional, words):
    """A .TP entry: the option's names in bold, its value in italics; what
    CLI11 adds after them (REQUIRED, Needs:, Excludes:) goes to the text."""
    tokens = name.split()
    if positional:
        head = f"\\fB{roff(tokens[0])}\\fR"
        remark = []
    else:
        flags = ", ".join(f"\\fB{roff(f)}\\fR" for f in tokens[0].split(","))
        value, remark = [], []
        for token in tokens[1:]:
            if remark or token == "REQUIRED" or token.endswith(":"):
                remark.append(token)
            else:
                value.append(token)
        head = flags + (f" \\fI{roff(' '.join(value))}\\fR" if value else "")
        remark = [words["required"] if t == "REQUIRED" else t for t in remark]
    body = " ".join(filter(None, [text, " ".join(remark)]))
    return [".TP", head, roff(body)]


def command_include(program, env, words):
    """The include file of a program with subcommands: a synopsis line per
    command and a section that holds each command's help."""
    _, _, blocks, _ = parse_help(run_help(program, [], env))
    commands = [n.split()[0] for heading, entries in blocks if heading == "Subcommands:"
                for n, _ in entries]
    if not commands:
        return None
    base = os.path.basename(program)
    synopsis, section = [], []
    for command in commands:
        summary, usage, cblocks, paragraphs = parse_help(run_help(program, [command], env))
        prefix = f"{base} {command}"
        rest = usage_roff(usage[len(prefix):].strip() if usage.startswith(prefix) else usage)
        synopsis += [f".B {prefix}", rest, ".br"]
        section += [f'.SS "{command}"', roff(summary), ".PP",
                    f"\\fB{roff(prefix)}\\fR {rest}"]
        for heading, entries in cblocks:
            positional = heading == "Positionals:"
            section += [".PP", words["arguments"] if positional else words["options"]]
            for name, text in entries:
                section += entry_lines(name, text, positional, words)
        for paragraph in paragraphs:
            section += [".PP"] + [roff(line) for line in join_japanese(paragraph)]
    synopsis += [f".B {base}", "\\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR"]
    return "\n".join(["[SYNOPSIS]", *synopsis, "", f"[{words['commands']}]", *section, ""])


def join_japanese(lines):
    """The lines of a paragraph, each line that continues a Japanese
    sentence joined to the one before it (roff would put a blank between
    them)."""
    out = []
    for line in lines:
        if out and is_wide(out[-1][-1]) and is_wide(line[0]):
            out[-1] += line
        else:
            out.append(line)
    return out


def standin_script(program, locale):
    """A shell script that runs `program` in `locale`, with the label of
    the usage line and the headings of its blocks as help2man reads them
    (it makes the OPTIONS section of an "Options:" block)."""
    edits = [(label, "Usage: ") for label in USAGE_LABELS[1:]]
    edits += [(heading, english) for heading, english in HEADINGS.items() if heading != english]
    script = "".join(f" -e 's/^{old}/{new}/'" for old, new in edits)
    return (f"#!/bin/sh\nLC_ALL={locale} \"{program}\" \"$@\" | sed{script}\n"
            "exit 0\n")


def locale_exists(name):
    """Whether the machine has the locale (locale -a writes 'ja_JP.utf8')."""
    result = subprocess.run(["locale", "-a"], capture_output=True, text=True, check=False)
    wanted = name.lower().replace("-", "")
    return any(line.lower().replace("-", "") == wanted for line in result.stdout.split())


def joined_lines(page):
    """The text lines of the page, a line that continues a Japanese
    sentence joined to the one before it (roff would put a blank between
    them)."""
    out = []
    for line in page.splitlines():
        if (out and line and not line.startswith((".", "'")) and out[-1]
                and not out[-1].startswith((".", "'"))
                and is_wide(out[-1][-1]) and is_wide(line[0])):
            out[-1] += line
        else:
            out.append(line)
    return "\n".join(out) + "\n"


def to_japanese(page, epoch):
    out = []
    for line in page.splitlines():
        m = re.fullmatch(r'(\.S[HS]) "?([^"]*?)"?', line)
        if m and m.group(2) in JAPANESE_HEADINGS:
            line = f'{m.group(1)} "{JAPANESE_HEADINGS[m.group(2)]}"'
        elif line.startswith(".TH "):
            fields = re.findall(r'"[^"]*"|\S+', line)
            t = time.gmtime(epoch)
            fields[3] = f'"{t.tm_year}年{t.tm_mon}月"'
            fields[5] = '"ユーザーコマンド"'
            line = " ".join(fields)
            # roff breaks lines only at blanks: groff's Japanese rules let
            # it break between the characters, and a line is filled
            # without stretching the blanks between its phrases.
            out += [line, ".if \\n(.g .mso ja.tmac", ".ad l"]
            continue
        out.append(line)
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser()
    for option in ("--help2man", "--program", "--include", "--output"):
        parser.add_argument(option, required=True)
    parser.add_argument("--release-time", type=int, required=True)
    parser.add_argument("--language", choices=sorted(WORDS), required=True)
    parser.add_argument("--locale", default="C.UTF-8")
    args = parser.parse_args()

    epoch = args.release_time
    locale = args.locale
    if locale != "C.UTF-8" and not locale_exists(locale):
        print(f"make_manual_page: no locale {locale} (scripts/setup.sh test generates it); "
              f"the page is made from the help in C.UTF-8", file=sys.stderr)
        locale = "C.UTF-8"
    env = dict(os.environ, LC_ALL=locale, QT_QPA_PLATFORM="offscreen",
               SOURCE_DATE_EPOCH=str(epoch))
    env.pop("LANGUAGE", None)
    words = WORDS[args.language]
    with tempfile.TemporaryDirectory() as work:
        includes = [args.include]
        generated = command_include(args.program, env, words)
        if generated:
            includes.append(os.path.join(work, "commands.h2m"))
            with open(includes[-1], "w", encoding="utf-8") as f:
                f.write(generated)
        page_file = os.path.join(work, "page.1")
        # help2man itself keeps its English section names (the include
        # files name them so) and reads the program through a stand-in of
        # the program's name that runs it in the locale, its usage label
        # in the English help2man looks for.
        program = args.program
        if locale != "C.UTF-8":
            program = os.path.join(work, os.path.basename(args.program))
            with open(program, "w", encoding="utf-8") as f:
                f.write(standin_script(args.program, locale))
            os.chmod(program, 0o755)
        command = [args.help2man, "--locale=C.UTF-8", "--no-info", "--no-discard-stderr",
                   "--section=1", f"--output={page_file}"]
        command += [f"--include={i}" for i in includes] + [program]
        subprocess.run(command, env=dict(env, LC_ALL="C.UTF-8"), check=True)
        with open(page_file, encoding="utf-8") as f:
            page = f.read()
    if args.language == "ja":
        page = joined_lines(to_japanese(page, epoch))
    data = page.encode("utf-8")
    with open(args.output, "wb") as raw, \
            gzip.GzipFile(filename="", mode="wb", fileobj=raw, compresslevel=9, mtime=0) as z:
        z.write(data)


if __name__ == "__main__":
    main()
