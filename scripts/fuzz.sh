#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz": clang, ASan + UBSan) and
# runs them on seed corpora made by the database builder.
#
#   scripts/fuzz.sh --smoke            each target for a few seconds (CI)
#   scripts/fuzz.sh --time SECONDS     each target for SECONDS
#   scripts/fuzz.sh --time SECONDS --jobs N   up to N targets at once
#   scripts/fuzz.sh ... --only A,B     only these targets (database,
#                                      race_record, graded_race, settings,
#                                      path_def)
#
# The corpora grow in build/fuzz/corpus/<target>; findings are written to
# build/fuzz/findings/ and make the script exit non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh fuzz

targets=(database race_record graded_race settings path_def)
seconds=""
jobs=1
only=""
while (($#)); do
  case "$1" in
    --smoke) seconds=10 ;;
    --time) seconds="${2:?--time needs SECONDS}"; shift ;;
    --jobs) jobs="${2:?--jobs needs N}"; shift ;;
    --only) only="${2:?--only needs a target}"; shift ;;
    *) echo "usage: $0 --smoke | --time SECONDS [--jobs N] [--only T1,T2]" >&2; exit 2 ;;
  esac
  shift
done
if [ -z "$seconds" ] || ! [[ "$seconds" =~ ^[0-9]+$ ]] || ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 --smoke | --time SECONDS [--jobs N] [--only T1,T2]" >&2
  exit 2
fi
if [ -n "$only" ]; then IFS=, read -r -a targets <<<"$only"; fi
for t in "${targets[@]}"; do
  if [ ! -f "fuzz/fuzz_$t.cpp" ]; then echo "fuzz: no target '$t'" >&2; exit 2; fi
done

build=build/fuzz
# The build's jobs: ZELKOVA_JOBS when it is set (scripts/test.sh sets it),
# else one per core up to 6.
cores=$(nproc)
build_jobs=${ZELKOVA_JOBS:-$((cores < 6 ? cores : 6))}
cmake --preset fuzz >/dev/null
cmake --build "$build" -j "$build_jobs" --target fuzz_make_seeds \
  $(printf 'fuzz_%s ' "${targets[@]}")

# Seeds are made fresh each time; the grown corpora are kept.
rm -rf "$build/seeds"
"$build/fuzz/fuzz_make_seeds" "$build/seeds"
mkdir -p "$build/findings"

# The files the targets write go to memory when it can be had: the
# settings writes sync to disk, which would otherwise set the pace.
scratch="${TMPDIR:-/tmp}"
if [ -d /dev/shm ] && [ -w /dev/shm ]; then scratch=/dev/shm; fi

# Inputs larger than the seeds give the fuzzer room to grow a database.
max_len=32768

run_target() {
  local t="$1"
  mkdir -p "$build/corpus/$t"
  local rc=0
  TMPDIR="$scratch" "$build/fuzz/fuzz_$t" \
    -max_total_time="$seconds" -max_len="$max_len" -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$t-" \
    "$build/corpus/$t" "$build/seeds/$t" >"$build/findings/$t.log" 2>&1 || rc=$?
  echo "$rc" >"$build/findings/$t.status"
}

status=0
for t in "${targets[@]}"; do
  rm -f "$build/findings/$t.status"
  run_target "$t" &
  # At most $jobs targets at once.
  while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
done
wait || true
for t in "${targets[@]}"; do
  if [ "$(cat "$build/findings/$t.status" 2>/dev/null)" = 0 ]; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/findings/$t.log" | tail -1)
    echo "fuzz_$t: ${runs:-?} runs in ${seconds} s, no finding"
  else
    echo "fuzz_$t: FINDING (log: $build/findings/$t.log)" >&2
    grep -E "ERROR|SUMMARY|Test unit written" "$build/findings/$t.log" >&2 || true
    status=1
  fi
done
exit $status
