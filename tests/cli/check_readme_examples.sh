#!/usr/bin/env bash
# The README's zelkova-cli examples run as written in a build's tree: the
# block's commands ($b/tools/zelkova-cli ..., a line ending in "\" going on
# in the next) are run with b set to the build, from a folder of their
# own, with no settings file. Each ends with status 0 and says nothing on
# standard error, but find --suggest, which ends with status 1 once it has
# listed the similar names. The block sets b to build/app (scripts/run-demo.sh)
# and the README names build/default (scripts/test.sh) too.
#
#   check_readme_examples.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
readme="$1/README.md"
build=$(cd "$2" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/zelkova-readme-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "README examples: $*" >&2; exit 1; }

grep -qxF '      b=build/app' "$readme" || fail "the block does not set b=build/app"
grep -qF '`b=build/default` after `scripts/test.sh`' "$readme" || fail "build/default is not named"
# The commands of the block, each joined with its continuation lines.
awk '/^      \$b\/tools\/zelkova-cli / || joining {
       line = joining ? line " " $0 : $0
       joining = sub(/ *\\$/, "", line)
       if (!joining) { sub(/^ +/, "", line); gsub(/  +/, " ", line); print line }
     }' "$readme" >"$work/commands"
[ "$(wc -l <"$work/commands")" -ge 5 ] || fail "fewer than five examples found"
failures=0
mkdir -p "$work/run" "$work/config"
while IFS= read -r command; do
  (cd "$work/run" && b="$build" XDG_CONFIG_HOME="$work/config" LC_ALL=C.UTF-8 \
     bash -c "$command" >"$work/stdout" 2>"$work/stderr")
  status=$?
  if [ "$status" -eq 0 ] && [ ! -s "$work/stderr" ]; then
    echo "ok   $command"
  elif [ "$status" -eq 1 ] && [[ $command == *" --suggest"* ]] &&
       grep -q $'\tsimilar$' "$work/stdout"; then
    echo "ok   $command (status 1, similar names listed)"
  else
    echo "FAIL $command: status $status" >&2
    sed 's/^/  stderr: /' "$work/stderr" >&2
    failures=$((failures + 1))
  fi
done <"$work/commands"
[ -s "$work/run/chart.pdf" ] || { echo "FAIL the chart example wrote no chart.pdf" >&2; failures=$((failures + 1)); }
[ "$failures" -eq 0 ]
