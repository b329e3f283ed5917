#!/usr/bin/env bash
# Checks the bash completion of zelkova-cli against the program itself:
# every command of its --help and every option of each command's --help is
# completed; the --format values offered for a command are exactly those
# the command takes, and so are the category words (run on a
# small synthetic database: a refused value ends with status 2).
#
#   check_completion.sh COMPLETION_FILE ZELKOVA_CLI ZELKOVA_MKDB
set -uo pipefail
completion="$1"
cli="$2"
mkdb="$3"
loader=/usr/share/bash-completion/bash_completion
[ -f "$loader" ] || { echo "completion test: bash-completion is missing (scripts/setup.sh package installs it)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/zelkova-completion-XXXXXX")
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8
failures=0
fail() { echo "completion test: $*" >&2; failures=$((failures + 1)); }

# shellcheck disable=SC1090
source "$loader"
# shellcheck disable=SC1090
source "$completion"
# The completions of the last word of a command line, one per line.
complete_words() {
  COMP_WORDS=("$cli" "$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="${COMP_WORDS[*]}"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _zelkova_cli
  printf '%s\n' "${COMPREPLY[@]}" | sort -u
}

# The first column of the entries under HEADING, read here apart from the
# completion's own reading.
help_entries() {
  awk -v heading="$1" '
    $0 == heading { inside = 1; next }
    inside && /^  [^ ]/ { sub(/^  /, ""); sub(/  .*/, ""); print; next }
    inside && !/^   / { inside = 0 }'
}
commands=$("$cli" --help | help_entries "Subcommands:")
[ -n "$commands" ] || fail "zelkova-cli --help lists no commands"
offered=$(complete_words "")
for command in $commands; do
  grep -qxF "$command" <<<"$offered" || fail "the command '$command' is not completed"
done

"$mkdb" --synthetic 300 --seed 1 --out "$work/db" >/dev/null ||
  { echo "completion test: zelkova-mkdb --synthetic failed" >&2; exit 1; }
# Runs COMMAND (HELP is its --help) with a line it takes: CATEGORY first
# where it has one, the horse at position 83 (the stallion and the mare of
# a mating), every directory on the small database, then the words given.
runs() {
  local command=$1 help=$2 category=$3
  local -a line=("$command")
  grep -q '^  CATEGORY' <<<"$help" && line+=("$category")
  grep -q '^  TEXT' <<<"$help" && line+=(a)
  grep -q '^  --pos ' <<<"$help" && line+=(--pos 83)
  grep -q '^  --sire-pos ' <<<"$help" && line+=(--sire-pos 83)
  grep -q '^  --dam-pos ' <<<"$help" && line+=(--dam-pos 83)
  grep -q '^  --out ' <<<"$help" && line+=(--out "$work/out")
  line+=(--data-dir "$work/db/data" --txt-dir "$work" --seiseki-dir "$work/db/seiseki"
         --g1-dir "$work/db/g1" --settings "$work/none.ini")
  "$cli" "${line[@]}" "${@:4}" >/dev/null 2>"$work/stderr"
}

for command in $commands; do
  help=$("$cli" "$command" --help)
  # A category the command takes (the first it is offered), for its runs.
  category=0
  grep -q '^  CATEGORY' <<<"$help" && category=$(complete_words "$command" "" | head -n 1)
  options=$(help_entries "Options:" <<<"$help" | awk '{print $1}' | tr ',' '\n')
  offered=$(complete_words "$command" -)
  for option in $options; do
    grep -qxF -- "$option" <<<"$offered" || fail "$command: the option '$option' is not completed"
  done
  if grep -qxF -- --format <<<"$options"; then
    offered=$(complete_words "$command" --format "")
    for value in text csv json png jpg jpeg svg pdf; do
      runs "$command" "$help" "$category" --format "$value"
      status=$?
      if grep -qxF "$value" <<<"$offered"; then
        [ "$status" -ne 2 ] || fail "$command --format $value is completed but refused: $(head -n 1 "$work/stderr")"
      else
        [ "$status" -eq 2 ] || fail "$command takes --format $value, which is not completed"
      fi
    done
  fi
  if grep -q '^  CATEGORY' <<<"$help"; then
    # Exactly the words the command takes are offered.
    offered=$(complete_words "$command" "")
    for word in 0 1 2 stallion broodmare runner training 種牡馬 繁殖牝馬 現役馬 no-such-category; do
      runs "$command" "$help" "$word"
      status=$?
      if grep -qxF "$word" <<<"$offered"; then
        [ "$status" -ne 2 ] || fail "$command: the category $word is completed but refused: $(head -n 1 "$work/stderr")"
      else
        [ "$status" -eq 2 ] || fail "$command takes the category $word, which is not completed (status $status)"
      fi
    done
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "completion test: the commands" $commands "and their options ok"
