#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)"
ctest --preset default -j "$(nproc)"
if [ -x scripts/fuzz.sh ] && [ "${ZELKOVA_SKIP_FUZZ:-0}" != 1 ]; then
  scripts/fuzz.sh --smoke
fi
