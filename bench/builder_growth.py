#!/usr/bin/env python3
"""How zelkova-mkdb grows with the size of the database it builds.

Builds synthetic databases of each size (median of the runs) and prints the
seconds per horse, the peak resident memory of the process (its maximum
resident set size, as the kernel reports it to the parent) and the bytes it
wrote (every file of data/, seiseki/ and g1/); then the seconds per horse of
each size against those of the first, and the peak against the bytes
written, beside their targets.

    builder_growth.py ZELKOVA_MKDB WORKDIR [SIZE ...]   (default 1000000 4000000)
"""
import os
import shutil
import statistics
import subprocess
import sys
import time

RUNS = 3
SPEED_TARGET = 1.2   # seconds per horse against the first size
MEMORY_TARGET = 1.0  # peak resident memory against the bytes written


def build(mkdb, out, count):
    """One build: (seconds, peak resident bytes, bytes written)."""
    shutil.rmtree(out, ignore_errors=True)
    start = time.perf_counter()
    process = subprocess.Popen([mkdb, "--synthetic", str(count), "--seed", "1", "--out", out],
                               stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    seconds = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"builder bench: zelkova-mkdb --synthetic {count} failed")
    written = sum(os.path.getsize(os.path.join(folder, name))
                  for folder, _, names in os.walk(out) for name in names)
    shutil.rmtree(out, ignore_errors=True)
    return seconds, usage.ru_maxrss * 1024, written


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    mkdb, work = sys.argv[1], sys.argv[2]
    sizes = [int(s) for s in sys.argv[3:]] or [1000000, 4000000]
    os.makedirs(work, exist_ok=True)
    mib = 1024 * 1024
    print(f"\nzelkova-mkdb --synthetic N, median of {RUNS}")
    print(f"{'horses':>10} {'us/horse':>9} {'peak MiB':>9} {'written MiB':>12} {'peak/written':>13}")
    rows = []
    for count in sizes:
        runs = [build(mkdb, os.path.join(work, f"builder-{count}"), count) for _ in range(RUNS)]
        seconds = statistics.median(r[0] for r in runs)
        peak = statistics.median(r[1] for r in runs)
        written = runs[0][2]
        rows.append((count, seconds / count, peak, written))
        print(f"{count:>10} {seconds / count * 1e6:>9.3f} {peak / mib:>9.1f} {written / mib:>12.1f} "
              f"{peak / written:>8.2f}  <= {MEMORY_TARGET}")
    first = rows[0]
    for count, per_horse, _, _ in rows[1:]:
        print(f"seconds per horse, {count} against {first[0]}: {per_horse / first[1]:.2f}  <= {SPEED_TARGET}")


if __name__ == "__main__":
    main()
