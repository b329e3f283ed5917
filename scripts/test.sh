#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds everything and runs every test:
# the GoogleTest and Qt Test programs through CTest, then a short run of
# each fuzz target. Set ZELKOVA_SKIP_FUZZ=1 to leave the fuzz run out.
# ZELKOVA_JOBS=N limits the build and the tests to N jobs at once (by
# default one per core), for a machine that others share.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${ZELKOVA_JOBS:-$(nproc)}
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "test: ZELKOVA_JOBS must be a number of jobs (1 or more), not '$jobs'" >&2
  exit 2
fi
export ZELKOVA_JOBS=$jobs

scripts/setup.sh test fuzz package
cmake --preset default
cmake --build --preset default -j "$jobs"
log=build/default/ctest-summary.log
ctest --preset default -j "$jobs" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ]; then exit "$status"; fi
if [ "${ZELKOVA_SKIP_FUZZ:-0}" != 1 ]; then
  scripts/fuzz.sh --smoke
fi
# The test count last, where a reader of the log looks for it.
grep -E '^[0-9]+% tests passed' "$log" | tail -n 1
