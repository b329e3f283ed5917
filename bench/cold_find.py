#!/usr/bin/env python3
"""A cold zelkova-cli find against a plain scan of the same record file.

Before each run the database files are written out and dropped from the
page cache (posix_fadvise DONTNEED: only these files, not the whole
system's cache), so that each run reads them from the disk. The plain scan
is `cat` of the broodmare file (the largest category, the one looked in)
to /dev/null; the runs of the scan and of each lookup are interleaved, so
that the load of a shared machine falls on all alike. Prints the medians
and each lookup's ratio to the scan.

    cold_find.py ZELKOVA_CLI DATA_DIR [RUNS]
"""
import os
import statistics
import subprocess
import sys
import time


def drop_from_cache(data_dir):
    for name in sorted(os.listdir(data_dir)):
        path = os.path.join(data_dir, name)
        fd = os.open(path, os.O_RDONLY)
        try:
            os.fsync(fd)
            os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
        finally:
            os.close(fd)


def timed(command):
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    return time.perf_counter() - start


def main():
    cli, data_dir = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 11
    settings = os.path.join(data_dir, "..", "cold-find.ini")
    commands = {"plain scan (cat NEWB1.PRO)": ["cat", os.path.join(data_dir, "NEWB1.PRO")]}
    for text, what in (("sea", "a two-letter section's half"), ("s", "the longest section")):
        commands[f"find 1 {text} ({what})"] = [cli, "find", "1", text, "--data-dir", data_dir,
                                               "--settings", settings]
    times = {label: [] for label in commands}
    for _ in range(runs):
        for label, command in commands.items():
            drop_from_cache(data_dir)
            times[label].append(timed(command))
    scan = statistics.median(times["plain scan (cat NEWB1.PRO)"])
    print(f"\ncold page cache, median of {runs}         wall time    / scan  target")
    for label, values in times.items():
        median = statistics.median(values)
        target = "" if label.startswith("plain") else "  <= 1.3"
        print(f"{label:<44} {median * 1000:>7.1f} ms {median / scan:>7.2f}{target}")


if __name__ == "__main__":
    main()
