#!/usr/bin/env bash
# Compares the databases that two zelkova-mkdb binaries build, file by file
# and byte for byte (data/: the three record and three index files;
# seiseki/: every race-record file; g1/: every graded-race file):
# synthetic populations of several sizes and seeds, and a CSV source tree
# made from a synthetic database (horses.csv in Shift-JIS with CR LF and a
# Japanese header, races.csv in UTF-8 with a byte-order mark, g1/*.csv,
# some sires left unlisted so that the warnings are compared too).
#
#   bench/builder_compare.sh BEFORE AFTER WORKDIR
#
# (BEFORE and AFTER are two zelkova-mkdb programs, say one built from the
# commit before a change of the builder and one from after it.)
set -euo pipefail
before="$1" after="$2" work="$3"
# The messages in English, whatever the catalogues of either.
export LC_ALL=C
unset LANGUAGE
rm -rf "$work"; mkdir -p "$work"
status=0
compare() {  # LABEL ARGS...
  local label="$1"; shift
  "$before" "$@" --out "$work/before-$label" >"$work/before-$label.out" 2>"$work/before-$label.err" || echo "exit $?" >>"$work/before-$label.err"
  "$after" "$@" --out "$work/after-$label" >"$work/after-$label.out" 2>"$work/after-$label.err" || echo "exit $?" >>"$work/after-$label.err"
  local files
  files=$(cd "$work/before-$label" 2>/dev/null && find . -type f | sort) || true
  if [ "$files" != "$(cd "$work/after-$label" 2>/dev/null && find . -type f | sort)" ]; then
    echo "$label: the file lists differ"; status=1; return
  fi
  if [ -n "$files" ] && ! diff -r "$work/before-$label" "$work/after-$label" >/dev/null; then
    echo "$label: files differ"; status=1; return
  fi
  # The messages, but for the output directory's name.
  if ! diff <(sed "s|$work/before-$label|OUT|" "$work/before-$label.out"; cat "$work/before-$label.err") \
            <(sed "s|$work/after-$label|OUT|" "$work/after-$label.out"; cat "$work/after-$label.err") >/dev/null; then
    echo "$label: messages differ"; status=1; return
  fi
  if [ -z "$files" ]; then
    echo "$label: same refusal: $(tail -n 1 "$work/after-$label.err")"
  else
    echo "$label: same ($(echo "$files" | wc -l) files, $(du -sb "$work/after-$label" | cut -f1) bytes)"
  fi
}
for seed in 1 2 2027; do
  for count in 1 7 1000 50000 1000000; do
    compare "synthetic-$count-seed-$seed" --synthetic "$count" --seed "$seed"
  done
done

# A CSV source tree made from a synthetic database.
"$before" --synthetic 50000 --seed 5 --out "$work/from" >/dev/null
python3 - "$work/from" "$work/src" <<'PY'
import os, sys
src, out = sys.argv[1], sys.argv[2]
os.makedirs(out + "/g1", exist_ok=True)
R = 83
def records(cat):
    d = open(f"{src}/data/NEWB{cat}.PRO", "rb").read()
    recs = []
    for i in range(0, len(d), R):
        r = d[i:i + R]
        name = r[5:5 + r[4]]
        sire = int.from_bytes(r[30:33], "little"); dam = int.from_bytes(r[34:37], "little")
        year = int.from_bytes(r[61:63], "little")
        recs.append((name, sire, dam, year))
    return recs
cats = [records(c) for c in range(3)]
def text(b): return b.decode("cp932")
rows, stored = [], set()
unlisted = 0
for c in range(3):
    for n, (name, sire, dam, year) in enumerate(cats[c][1:], start=2):
        if c == 0 and year == 0 and sire == 1 and dam == 1 and n % 3 == 0:
            unlisted += 1
            continue  # a sire named but not listed: warned of
        stored.add(name)
        s = text(cats[0][sire - 1][0]) if sire != 1 else ""
        m = text(cats[1][dam - 1][0]) if dam != 1 else ""
        rows.append(f"{c},{text(name)},{year or ''},{s},{m}")
with open(out + "/horses.csv", "wb") as f:
    f.write(("種別,馬名,生年,父,母\r\n" + "\r\n".join(rows) + "\r\n").encode("cp932"))
stems = {"A": "AUS", "C": "CAN", "E": "ENG", "F": "FRA", "G": "GER", "I": "IRE", "R": "ITA", "J": "JAP", "N": "NEW", "U": "USA"}
for stem in stems.values():
    p = f"{src}/g1/{stem}.GRD"
    if os.path.exists(p):
        lines = open(p, "rb").read().decode("cp932").split("\r\n")
        open(f"{out}/g1/{stem}.csv", "w", encoding="utf-8").write("name,course,grade,key\n" + "\n".join(l for l in lines if l) + "\n")
races = ["name,starts,wins,ages,graded"]
for fn in sorted(os.listdir(src + "/seiseki")):
    d = open(f"{src}/seiseki/{fn}", "rb").read()
    for i in range(0, len(d), 128):
        r = d[i:i + 128]
        name = r[1:1 + r[0]]
        if name not in stored:
            continue  # kept under its shown name (" II"), not its stored one
        b = r[52:]
        graded = []
        for s in range(10):
            slot = b[6 * s:6 * s + 6]
            if slot[0] < 2: continue
            key = slot[2:slot[0]].decode("ascii")
            graded.append(f"{chr(slot[1])}:{key}:{chr(slot[slot[0]])}")
        ages = " ".join(f"{b[64 + 2 * a]}/{b[65 + 2 * a]}" for a in range(6))
        races.append(f"{text(name)},{b[60]},{b[61]},{ages},{' '.join(graded)}")
open(out + "/races.csv", "wb").write(b"\xef\xbb\xbf" + ("\n".join(races) + "\n").encode("utf-8"))
print(f"csv source: {len(rows)} horses, {len(races) - 1} race records, {unlisted} sires unlisted")
PY
compare "csv-source" --source "$work/src"
compare "csv-source-strict" --source "$work/src" --strict
exit "$status"
