#!/usr/bin/env bash
# Builds the benchmarks (preset "bench"), makes a synthetic database of
# 1 000 000 horses in build/bench/db (once; never committed; another size
# with ZELKOVA_BENCH_HORSES, in build/bench/db-N: 10 000 000 take a few
# GiB of disk), reads its files into the page cache afresh, runs the
# benchmarks and prints each file read beside its in-memory limit, the
# deep analysis of the most inbred horse beside its build and a
# horse's family (offspring, siblings, female family; warm and cold)
# beside one plain pass over the files it reads, then
# the peak memory of zelkova-cli (and of the chart paint) on that database;
# then the name dialog's list, a keystroke during the longest lookup and the
# open from the list beside their limits, the longest block of the window
# while the longest offspring list sorts, and the viewer's peak memory and
# private memory (RssAnon, Private_Dirty; RssFile beside them) after the
# longest candidate list, 産駒一覧, 兄弟, 牝系 and 仮想配合 beside the
# same before the dialog opened; the chart's PDF, SVG and PNG files
# from zelkova-cli beside the same files drawn bare; a cold zelkova-cli
# find (the database dropped from the page cache) beside a plain scan of
# the record file; last the builder at
# 1 000 000 and 4 000 000 horses (seconds per horse, and peak memory
# against the bytes it writes).
#
#   scripts/bench.sh [extra Google Benchmark options]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh bench

build=build/bench
cores=$(nproc)
jobs=$((cores < 6 ? cores : 6))
if ! cmake --preset bench >/dev/null 2>&1; then
  echo "bench: configuring without the viewer (Qt not found)"
  cmake --preset bench -DZELKOVA_GUI=OFF >/dev/null
fi
cmake --build "$build" -j "$jobs"

horses=${ZELKOVA_BENCH_HORSES:-1000000}
case "$horses" in
  '' | *[!0-9]*) echo "bench: ZELKOVA_BENCH_HORSES is no number: $horses" >&2; exit 2 ;;
esac
db="$PWD/$build/db"
[ "$horses" = 1000000 ] || db="$PWD/$build/db-$horses"
if [ ! -f "$db/.complete-$horses" ]; then
  rm -rf "$db"
  "$build/tools/zelkova-mkdb" --synthetic "$horses" --seed 1 --out "$db"
  touch "$db/.complete-$horses"
fi
export ZELKOVA_BENCH_DIR="$db"

# The database files in the page cache as reading them leaves them, not as
# writing them did: on the Linux 6.18 / ext4 machine the benchmarks were
# made on, a file just written sat in the page cache in small pages, and
# mapping all of a 46 MiB record file cost about 16 ms against 2 ms once
# it had been read afresh. (Written back first, so that nothing dirty stays.)
python3 - "$db/data" <<'PY'
import os, sys
for name in sorted(os.listdir(sys.argv[1])):
    path = os.path.join(sys.argv[1], name)
    with open(path, "rb") as f:
        os.fsync(f.fileno())
        os.posix_fadvise(f.fileno(), 0, 0, os.POSIX_FADV_DONTNEED)
        while f.read(1 << 20):
            pass
PY

# Whether the benchmark program (with its arguments) has a benchmark that
# the extra options select: a filter may match only one of the programs.
selects() {
  local names
  names=$(QT_QPA_PLATFORM=offscreen "$@" --benchmark_list_tests 2>/dev/null) || true
  [ -n "$names" ]
}

if ! selects "$build/bench/core_bench" "$@"; then
  echo "bench: no benchmark of core_bench matches the options"
else
  # The runs interleaved, so that the load of a shared machine falls on a
  # read and its reference alike.
  "$build/bench/core_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_enable_random_interleaving=true \
    --benchmark_out="$build/core_bench.json" --benchmark_out_format=json "$@"
  python3 - "$build/core_bench.json" <<'PY'
import json, sys
runs = {b["run_name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]
        if b.get("aggregate_name") == "median"}
print("\nmedian of 5, wall time        file         memory    file/memory")
for name, b in runs.items():
    if not name.endswith("/file"):
        continue
    m = runs.get(name[:-len("/file")] + "/memory")
    if m:
        print(f"{name[:-5]:<28} {b['real_time']:>9.1f} us {m['real_time']:>9.1f} us {b['real_time'] / m['real_time']:>8.2f}")
# A horse's family against one plain pass over the same files (ScanFiles,
# no work per record), in the same state of the page cache.
print("\nmedian of 5, wall time        file         pass       file/pass  target")
for name, b in sorted(runs.items()):
    p = runs.get(name[:-len("/file")] + "/pass") if name.endswith("/file") else None
    if p:
        unit = b.get("time_unit", "ms")
        print(f"{name[:-5]:<28} {b['real_time']:>9.1f} {unit} {p['real_time']:>9.1f} {unit} {b['real_time'] / p['real_time']:>8.2f}  <= 1.5")
# The twelve-generation analysis of the most inbred horse against the build
# of the pedigree it analyses.
a, b = runs.get("Analysis/12/most_inbred"), runs.get("Analysis/12/most_inbred/build")
if a and b:
    print("\nmedian of 5, wall time        analysis     build      ratio  target")
    print(f"{'Analysis/12/most_inbred':<28} {a['real_time']:>9.1f} us {b['real_time']:>7.1f} us {a['real_time'] / b['real_time']:>6.2f}  <= 3.0")
PY
fi

if [ -x "$build/bench/view_bench" ] && ! selects "$build/bench/view_bench" "$@"; then
  echo "bench: no benchmark of view_bench matches the options"
elif [ -x "$build/bench/view_bench" ]; then
  QT_QPA_PLATFORM=offscreen "$build/bench/view_bench" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_out="$build/view_bench.json" \
    --benchmark_out_format=json "$@"
  python3 - "$build/view_bench.json" "$build/core_bench.json" <<'PY'
import json, os, re, sys
runs = {}
# The family dialog is measured against the core's read of the same list.
# A benchmark with a minimum time of its own carries it in its name
# ("Typing/plain/min_time:0.200").
for path in sys.argv[1:]:
    if os.path.exists(path):
        runs.update({re.sub(r"/min_time:[0-9.]+$", "", b["run_name"]): b
                     for b in json.load(open(path))["benchmarks"]
                     if b.get("aggregate_name") == "median"})
print("\nmedian of 5, wall time        measured     limit      ratio  target")
for name, limit, target in (("CandidateList/dialog", "CandidateList/plain", 1.5),
                            ("CandidateList/typed", "CandidateList/plain", 1.5),
                            ("Typing/during_lookup", "Typing/plain", 1.5),
                            ("OpenFromList/dialog", "OpenFromList/back", 2.0),
                            ("Family/dialog", "Family/offspring/file", 2.0)):
    a, b = runs.get(name), runs.get(limit)
    if a and b:
        unit = a.get("time_unit", "ms")
        print(f"{name:<28} {a['real_time']:>9.2f} {unit} {b['real_time']:>7.2f} {unit} {a['real_time'] / b['real_time']:>6.2f}  <= {target}")
# Sorting the longest offspring list by every column both ways: the
# longest the window could do nothing else, against a frame's 16 ms.
s = runs.get("Family/sort")
if s:
    print(f"\nFamily/sort, {int(s['lines'])} lines: the window's longest block "
          f"{s['longest_block_ms']:.1f} ms (target <= 16), the longest sort shown "
          f"{s['longest_sort_ms']:.1f} ms after its click")
# The chart of nine generations per box (1022) against five (62).
nine, five = runs.get("DeepChart/nine"), runs.get("PaintChart/1920x1080")
if nine and five:
    a, b = nine["real_time"] / 1022 * 1000, five["real_time"] / 62 * 1000
    print(f"{'DeepChart/nine per box':<28} {a:>9.2f} us {b:>7.2f} us {a / b:>6.2f}  <= 2.0")
PY
fi

# The chart's files from zelkova-cli against the same files drawn bare,
# each run as a program from its start to its exit; the runs of the two
# interleaved, so that the load of a shared machine falls on both alike.
if [ -x "$build/bench/export_bench" ] && ! selects "$build/bench/export_bench" "$@"; then
  echo "bench: no benchmark of export_bench matches the options"
elif [ -x "$build/bench/export_bench" ]; then
  QT_QPA_PLATFORM=offscreen "$build/bench/export_bench" --benchmark_repetitions=5 \
    --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true --benchmark_out="$build/export_bench.json" \
    --benchmark_out_format=json "$@"
  python3 - "$build/export_bench.json" <<'PY'
import json, re, sys
runs = {re.sub(r"/real_time$", "", b["run_name"]): b for b in json.load(open(sys.argv[1]))["benchmarks"]
        if b.get("aggregate_name") == "median"}
print("\nmedian of 5, wall time        measured     bare       ratio  target")
for name, target in (("ChartExport/pdf", 2.0), ("ChartExport/svg", 1.5), ("ChartExport/png", 1.5)):
    a, b = runs.get(name), runs.get(name + "/bare")
    if a and b:
        print(f"{name:<28} {a['real_time']:>9.1f} ms {b['real_time']:>7.1f} ms {a['real_time'] / b['real_time']:>6.2f}  <= {target}")
PY
fi

# Peak memory (maximum resident set size) of single operations.
peak() {
  local label="$1"
  shift
  local out="$build/peak.txt"
  /usr/bin/time -o "$out" -f "%M" "$@" >/dev/null 2>&1 || true
  printf '%-44s %8s KiB\n' "$label" "$(tail -1 "$out")"
}
if [ -x /usr/bin/time ]; then
  ini="$build/bench-cli.ini"
  echo
  peak "zelkova-cli find 1 (longest section)" \
    "$build/tools/zelkova-cli" find 1 s --settings "$ini" --data-dir "$db/data"
  peak "zelkova-cli pedigree 2 --generations 7" \
    "$build/tools/zelkova-cli" pedigree 2 --pos 8300000 --generations 7 --settings "$ini" --data-dir "$db/data"
  if [ -x "$build/bench/view_bench" ]; then
    peak "view_bench (pedigree built and painted)" \
      env QT_QPA_PLATFORM=offscreen "$build/bench/view_bench" --benchmark_min_time=0.2 --benchmark_filter=PaintChart
  fi
  if [ -x "$build/src/zelkova" ]; then
    cfg="$build/bench-config"
    mkdir -p "$cfg/zelkova"
    printf '[Environ.]\r\nDir=%s\r\nSeisekiDir=%s\r\nG1Dir=%s\r\n' "$db/data" "$db/seiseki" \
      "$db/g1" >"$cfg/zelkova/ZELKOVA.INI"
    peak "zelkova viewer, started and idle for 3 s" \
      env XDG_CONFIG_HOME="$cfg" QT_QPA_PLATFORM=offscreen timeout -s INT 3 "$build/src/zelkova"
    if [ -x "$build/bench/viewer_peak" ]; then
      # The viewer's parts: idle, and each dialog with a long list: the
      # list painted, then the dialog gone (viewer_peak.cpp says which).
      echo
      viewer() {
        env XDG_CONFIG_HOME="$PWD/$cfg" QT_QPA_PLATFORM=offscreen "$build/bench/viewer_peak" "$1" 2>/dev/null
      }
      idle_out=$(viewer idle)
      list_out=$(viewer list)
      idle_peak=$(sed -n 's/^peak \([0-9]*\) KiB$/\1/p' <<<"$idle_out")
      list_peak=$(sed -n 's/^peak \([0-9]*\) KiB$/\1/p' <<<"$list_out")
      printf '%-44s %8s KiB\n' "viewer, idle peak" "$idle_peak"
      printf '%-44s %8s KiB  (%s)\n' "viewer, peak after the longest list" "$list_peak" \
        "$(sed -n 's/^lines //p' <<<"$list_out") candidates"
      python3 -c "import sys; print(f'{\"peak ratio (file pages included)\":<44} {int(sys.argv[2]) / int(sys.argv[1]):>8.2f}')" \
        "$idle_peak" "$list_peak"
      # The target counts private memory (RssAnon, Private_Dirty); RssFile,
      # file pages the kernel can drop and read again, is shown beside it.
      kib() { sed -n "s/^$1:[[:space:]]*\([0-9]*\) kB$/\1/p" <<<"$2"; }
      part() { sed -n "/^$1:/,/^[a-z].*:$/p" <<<"$2" | sed '$d'; }
      row() {
        printf '%-44s %10s %13s %10s\n' "$1" "$(kib RssAnon "$2")" "$(kib Private_Dirty "$2")" \
          "$(kib RssFile "$2")"
      }
      printf '%-44s %10s %13s %10s\n' "resident now, KiB" RssAnon Private_Dirty RssFile
      row "  idle" "$(part idle "$idle_out")"
      ratios=()
      for dialog in list offspring siblings family mating; do
        out=$list_out
        [ "$dialog" = list ] || out=$(viewer "$dialog")
        before=$(part "before the dialog" "$out")
        shown=$(part "with the list shown" "$out")
        after=$(sed -n '/^after the dialog:/,/^lines/p' <<<"$out")
        printf '  %s (%s lines)\n' "$dialog" "$(sed -n 's/^lines //p' <<<"$out")"
        row "    before the dialog" "$before"
        row "    with the list shown" "$shown"
        row "    after it, the dialog gone" "$after"
        ratios+=("$dialog" "$(kib RssAnon "$before")" "$(kib Private_Dirty "$before")" \
          "$(kib RssAnon "$after")" "$(kib Private_Dirty "$after")")
      done
      python3 - "${ratios[@]}" <<'PY'
import sys
args = sys.argv[1:]
print(f"{'private after the dialog / before it':<44} {'RssAnon':>10} {'Private_Dirty':>13}")
for k in range(0, len(args), 5):
    name, anon, dirty, after_anon, after_dirty = args[k], *(int(x or 0) for x in args[k + 1:k + 5])
    if anon and dirty:
        print(f"{'  ' + name:<44} {after_anon / anon:>10.2f} {after_dirty / dirty:>13.2f}  (target <= 1.3)")
PY
    fi
  fi
  rm -f "$ini"
fi

# Whether a benchmark run outside Google Benchmark, by the name given, is
# selected by the extra options' filter.
named_selected() {
  local name="$1" arg
  shift
  for arg in "$@"; do
    case "$arg" in
      --benchmark_filter=*) grep -qE -- "${arg#--benchmark_filter=}" <<<"$name" || return 1 ;;
    esac
  done
}

# A cold zelkova-cli find against a plain scan of the record file, the
# database dropped from the page cache before each run (Find/cold).
if named_selected Find/cold "$@"; then
  python3 bench/cold_find.py "$build/tools/zelkova-cli" "$db/data"
else
  echo "bench: the cold lookup (Find/cold) is not selected"
fi

# The builder: seconds per horse at 4M against 1M, peak memory against the
# database written. It goes by the name Builder/growth for a filter.
if named_selected Builder/growth "$@"; then
  python3 bench/builder_growth.py "$build/tools/zelkova-mkdb" "$build/builder-growth"
else
  echo "bench: the builder benchmark (Builder/growth) is not selected"
fi
