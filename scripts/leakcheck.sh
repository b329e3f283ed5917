#!/usr/bin/env bash
# Runs many lookups, pedigree builds, cross lists, text outputs and
# race-record looks in a row (100 000 by default) in the debug build under
# AddressSanitizer and LeakSanitizer: any leaked allocation or file
# descriptor fails it.
#
#   scripts/leakcheck.sh [ITERATIONS]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test

iterations="${1:-100000}"
cores=$(nproc)
cmake --preset debug -DZELKOVA_GUI=OFF >/dev/null
cmake --build build/debug -j "$((cores < 6 ? cores : 6))" --target test_faults
ZELKOVA_FAULT_ITERATIONS="$iterations" \
ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:${ASAN_OPTIONS:-}" \
  build/debug/tests/test_faults --gtest_filter='RepeatedOperationsTest.*'
echo "leakcheck: $iterations rounds, no leak"
