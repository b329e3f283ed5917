#!/usr/bin/env python3
"""The folders of src/ in layers: a file includes only headers of its own
folder and of the folders below it, no two units (a header and its source
files) include each other, and a class's member functions are defined in the
folder of the header that declares the class. docs/architecture.md describes
the layers.

usage: check_layers.py REPO_ROOT    checks REPO_ROOT/src; exit 1 on any fault
       check_layers.py --self-test  runs the check on a made-up tree
"""

import os
import re
import sys
import tempfile

# Bottom to top. Folders of one tier are siblings: neither includes the other.
TIERS = [
    ["platform"],
    ["settings"],
    ["database"],
    ["analysis", "records"],
    ["shell"],
    ["resources"],
    ["view"],
    ["dialogs"],
    ["app"],
]
TIER = {folder: level for level, folders in enumerate(TIERS) for folder in folders}
INCLUDE = re.compile(r'\s*#\s*include\s*"([^"]+)"')
# A class or struct declared with a body in a header: "class CName {" or
# "class CName : public Base {" (a forward declaration "class CName;" is none).
CLASS = re.compile(r'^\s*(?:class|struct)\s+(\w+)\s*(?:final\s*)?(?::[^;{]*)?\{')
# A member function defined at the start of a line: "... CName::Member(".
DEFINITION = re.compile(r'^(?!\s)(?!.*;\s*$)[^(=]*?\b(\w+)::(~?\w+)\s*\(')


def allowed(folder):
    """The folders `folder` may include, bottom to top."""
    below = [f for level in TIERS[: TIER[folder]] for f in level]
    return below + [folder]


def unit(path):
    """A header and its sources are one unit: the path without its suffix."""
    return os.path.splitext(path)[0]


def source_files(src):
    """Every .h and .cpp file of src/, as (folder, path relative to src/, full path)."""
    for folder in sorted(os.listdir(src)):
        if not os.path.isdir(os.path.join(src, folder)):
            continue
        for dirpath, _, names in sorted(os.walk(os.path.join(src, folder))):
            for name in sorted(names):
                if name.endswith((".h", ".cpp")):
                    path = os.path.join(dirpath, name)
                    yield folder, os.path.relpath(path, src).replace(os.sep, "/"), path


def declared_classes(src):
    """Each class declared with a body in one header: name -> (folder, header)."""
    classes = {}
    for folder, rel, path in source_files(src):
        if not rel.endswith(".h"):
            continue
        with open(path, encoding="utf-8") as f:
            for line in f:
                match = CLASS.match(line)
                if match:
                    classes.setdefault(match.group(1), set()).add((folder, rel))
    return {name: places.pop() for name, places in classes.items() if len(places) == 1}


def foreign_definitions(src):
    """The member functions defined outside the folder of their class's header."""
    classes = declared_classes(src)
    faults = []
    for folder, rel, path in source_files(src):
        if not rel.endswith(".cpp"):
            continue
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                match = DEFINITION.match(line)
                if not match or match.group(1) not in classes:
                    continue
                home, header = classes[match.group(1)]
                if home != folder:
                    faults.append(f"src/{rel}:{number}: defines {match.group(1)}::{match.group(2)}, "
                                  f"a member of a class of src/{header}, outside src/{home}")
    return faults


def check(root):
    """The faults of root/src, one text each, in file and line order."""
    src = os.path.join(root, "src")
    faults = []
    edges = {}  # unit -> {included unit: first place it is included}
    for folder in sorted(os.listdir(src)):
        if not os.path.isdir(os.path.join(src, folder)):
            continue
        for dirpath, _, names in sorted(os.walk(os.path.join(src, folder))):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, src).replace(os.sep, "/")
                where = "src/" + rel
                if folder not in TIER:
                    faults.append(f"{where}: folder '{folder}' is in no layer")
                    continue
                with open(path, encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = match.group(1)
                        place = f"{where}:{number}"
                        head = target.split("/")[0] if "/" in target else None
                        if head not in TIER:
                            faults.append(f'{place}: includes "{target}", '
                                          "which names no folder of src/")
                        elif head not in allowed(folder):
                            faults.append(
                                f'{place}: includes "{target}": {folder} may include '
                                f"only {', '.join(allowed(folder))}")
                        elif unit(target) != unit(rel):
                            edges.setdefault(unit(rel), {}).setdefault(unit(target), place)
    for a in sorted(edges):
        for b, place in sorted(edges[a].items()):
            if a < b and a in edges.get(b, {}):
                faults.append(f"{place}: units {a} and {b} include each other "
                              f"(also {edges[b][a]})")
    return faults + foreign_definitions(src)


def self_test():
    files = {
        "src/platform/codec.h": "",
        "src/database/doc.h": '#include "platform/codec.h"\nclass CDoc : public CBase {\n'
                              " public:\n  enum Kind { kOne };\n  void Open();\n  Kind Build();\n};\n",
        "src/database/doc.cpp": '#include "database/doc.h"\n#include "shell/sjis.h"\n\n'
                                "void CDoc::Open() {}\nCDoc::Kind CDoc::Build() { return kOne; }\n",
        "src/analysis/cross.cpp": '#include "records/race.h"\n',
        "src/analysis/cross_list.cpp": '#include "database/doc.h"\n\n'
                                       "CDoc::Kind CDoc::Build() {\n  Open();\n  return kOne;\n}\n",
        "src/records/race.h": '#include "database/doc.h"\n',
        "src/shell/sjis.h": '#include "platform/codec.h"\n',
        "src/view/chart.h": "",
        "src/view/chart.cpp": '#include "view/chart.h"\n#include "view/part.h"\n',
        "src/view/part.cpp": '#include "view/part.h"\n\n#include "view/chart.h"\n',
        "src/view/part.h": "",
        "src/view/export.cpp": '#include <QPainter>\n#include "app/viewer.h"\n',
        "src/dialogs/name.cpp": '#include "view/chart.h"\n#include "shell/sjis.h"\n',
        "src/app/viewer.h": '#include "dialogs/name.h"\n#include "lonely.h"\n',
        "src/misc/odd.h": "",
    }
    expected = [
        'src/analysis/cross.cpp:1: includes "records/race.h": analysis may include '
        "only platform, settings, database, analysis",
        'src/app/viewer.h:2: includes "lonely.h", which names no folder of src/',
        'src/database/doc.cpp:2: includes "shell/sjis.h": database may include '
        "only platform, settings, database",
        "src/misc/odd.h: folder 'misc' is in no layer",
        'src/view/export.cpp:2: includes "app/viewer.h": view may include only '
        "platform, settings, database, analysis, records, shell, resources, view",
        "src/view/chart.cpp:2: units view/chart and view/part include each other "
        "(also src/view/part.cpp:3)",
        "src/analysis/cross_list.cpp:3: defines CDoc::Build, a member of a class of "
        "src/database/doc.h, outside src/database",
    ]
    with tempfile.TemporaryDirectory() as root:
        for rel, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w", encoding="utf-8") as f:
                f.write(text)
        found = check(root)
    if found != expected:
        print("the check found:", *found, "expected:", *expected, sep="\n  ")
        return 1
    print(f"the check reports all {len(expected)} faults of the made-up tree")
    return 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    faults = check(argv[1])
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} fault(s) against the layers of src/ (docs/architecture.md)")
        return 1
    print("every include and member definition of src/ follows the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
