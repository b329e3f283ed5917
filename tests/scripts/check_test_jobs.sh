#!/usr/bin/env bash
# scripts/test.sh takes its job count from ZELKOVA_JOBS: a value that is no
# number of jobs is refused with status 2 and a message before anything is
# set up or built.
#
#   check_test_jobs.sh SOURCE_DIR
set -uo pipefail
source_dir="$1"
failures=0
for value in abc 0 -2 "3 4" 1.5; do
  said=$(ZELKOVA_JOBS="$value" timeout 60 bash "$source_dir/scripts/test.sh" 2>&1 >/dev/null)
  status=$?
  if [ "$status" -ne 2 ] ||
     [ "$said" != "test: ZELKOVA_JOBS must be a number of jobs (1 or more), not '$value'" ]; then
    echo "FAIL ZELKOVA_JOBS='$value': status $status, said: $said" >&2
    failures=$((failures + 1))
  else
    echo "ok   ZELKOVA_JOBS='$value' refused"
  fi
done
[ "$failures" -eq 0 ]
