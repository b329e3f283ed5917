#!/usr/bin/env python3
"""Makes the manual page of one program, compressed as Debian keeps them.

help2man reads the program's --help and --version in the C.UTF-8 locale
(so Japanese words stay as they are) and adds the sections of an include
file. A program with subcommands (zelkova-cli) gets a synopsis line and a
section per command, each made from 'PROGRAM COMMAND --help', so that a
command added later is in the page without a change here. A Japanese page
(--language ja) gets Japanese headings; its include file gives the
Japanese text.

  make_manual_page.py --help2man HELP2MAN --program PROGRAM --include FILE
      --language en|ja --changelog CHANGELOG --output PAGE.1.gz
"""
import argparse
import email.utils
import gzip
import os
import re
import subprocess
import sys
import tempfile
import time

# The words of the page that are not the program's own, per language.
WORDS = {
    "en": {"commands": "COMMANDS", "arguments": "Arguments:", "options": "Options:",
           "required": "(required)"},
    "ja": {"commands": "COMMANDS", "arguments": "引数:", "options": "オプション:",
           "required": "(必須)"},
}

# help2man's headings and their Japanese names.
JAPANESE_HEADINGS = {
    "NAME": "名前", "SYNOPSIS": "書式", "DESCRIPTION": "説明", "OPTIONS": "オプション",
    "COMMANDS": "コマンド", "ENVIRONMENT": "環境変数", "FILES": "ファイル",
    "EXIT STATUS": "終了ステータス", "SEE ALSO": "関連項目",
    "Options:": "オプション:", "Subcommands:": "コマンド:",
}


def run_help(program, args, env):
    result = subprocess.run([program, *args, "--help"], env=env, capture_output=True,
                            text=True, check=False)
    if result.returncode != 0:
        sys.exit(f"make_manual_page: {program} {' '.join(args)} --help failed: {result.stderr}")
    return result.stdout


def parse_help(text):
    """Splits a CLI11 help text into its summary, usage, blocks of entries
    (a heading such as 'Options:' with (name, text) pairs) and the
    paragraphs after them."""
    summary, usage, blocks, paragraphs = [], "", [], []
    lines = text.splitlines()
    i = 0
    while i < len(lines) and not lines[i].startswith("Usage: "):
        if lines[i].strip():
            summary.append(lines[i].strip())
        i += 1
    if i < len(lines):
        usage = lines[i][len("Usage: "):].strip()
        i += 1
    entries = None  # the entries of the block being read
    paragraph = []
    for line in lines[i:]:
        if re.fullmatch(r"[A-Z][A-Za-z ]*:", line):
            entries = []
            blocks.append((line, entries))
        elif entries is not None and re.match(r"  \S", line):
            parts = re.split(r"\s{2,}", line.strip(), maxsplit=1)
            entries.append([parts[0], parts[1] if len(parts) > 1 else ""])
        elif entries and re.match(r"\s{3,}\S", line):
            entries[-1][1] = (entries[-1][1] + " " + line.strip()).strip()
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
    request (or by help2man as a section of the include file)."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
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
            section += [".PP"] + [roff(line) for line in paragraph]
    synopsis += [f".B {base}", "\\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR"]
    return "\n".join(["[SYNOPSIS]", *synopsis, "", f"[{words['commands']}]", *section, ""])


def release_time(changelog):
    """The time of the newest changelog entry, as seconds since 1970: the
    date of the page, the same on every build."""
    with open(changelog, encoding="utf-8") as f:
        for line in f:
            if line.startswith(" -- "):
                stamp = line.split(">", 1)[1].strip()
                return int(email.utils.parsedate_to_datetime(stamp).timestamp())
    sys.exit(f"make_manual_page: no entry in {changelog}")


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
            # roff breaks lines only at blanks: a Japanese line is filled
            # by its phrases without stretching the blanks between them.
            out += [line, ".ad l"]
            continue
        out.append(line)
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser()
    for option in ("--help2man", "--program", "--include", "--changelog", "--output"):
        parser.add_argument(option, required=True)
    parser.add_argument("--language", choices=sorted(WORDS), required=True)
    args = parser.parse_args()

    epoch = release_time(args.changelog)
    env = dict(os.environ, LC_ALL="C.UTF-8", QT_QPA_PLATFORM="offscreen",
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
        command = [args.help2man, "--locale=C.UTF-8", "--no-info", "--no-discard-stderr",
                   "--section=1", f"--output={page_file}"]
        command += [f"--include={i}" for i in includes] + [args.program]
        subprocess.run(command, env=env, check=True)
        with open(page_file, encoding="utf-8") as f:
            page = f.read()
    if args.language == "ja":
        page = to_japanese(page, epoch)
    data = page.encode("utf-8")
    with open(args.output, "wb") as raw, \
            gzip.GzipFile(filename="", mode="wb", fileobj=raw, compresslevel=9, mtime=0) as z:
        z.write(data)


if __name__ == "__main__":
    main()
