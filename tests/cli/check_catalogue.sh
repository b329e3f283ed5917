#!/usr/bin/env bash
# Checks the Japanese catalogues against the sources: every message marked
# (_() and N_()) in tools/cli and tools/common has a translation in
# po/ja.po, every one in tools/mkdb and tools/dbbuild one in
# po/zelkova-mkdb/ja.po (zelkova-mkdb's catalogue is built from both: the
# messages of tools/common come from po/ja.po); nothing there is fuzzy,
# untranslated or no longer used, and msgfmt takes each file.
#
#   check_catalogue.sh SOURCE_DIR
set -euo pipefail
source_dir="$1"
for tool in xgettext msgcmp msgattrib msgfmt; do
  command -v "$tool" >/dev/null ||
    { echo "catalogue: $tool is missing (scripts/setup.sh installs gettext)" >&2; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/zelkova-catalogue-XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0

# check PO SOURCE_FOLDER...: the catalogue PO against the messages of the
# .cpp files of the folders under tools/.
check() {
  local po="$source_dir/$1" name="$1"
  shift
  local sources=()
  for folder in "$@"; do sources+=("$source_dir"/tools/"$folder"/*.cpp); done
  xgettext --language=C++ --from-code=UTF-8 --keyword=_ --keyword=N_ --flag=_:1:no-c-format \
    --flag=N_:1:no-c-format --no-location -o "$work/messages.pot" "${sources[@]}"
  local good=0
  msgcmp "$po" "$work/messages.pot" || { echo "catalogue: messages of the sources are missing in $name" >&2; good=1; }
  msgcmp --use-untranslated "$work/messages.pot" "$po" ||
    { echo "catalogue: $name holds messages the sources no longer have" >&2; good=1; }
  for kind in --untranslated --only-fuzzy; do
    if [ -n "$(msgattrib "$kind" --no-obsolete "$po")" ]; then
      msgattrib "$kind" --no-obsolete "$po" >&2
      echo "catalogue: $name has entries that are ${kind#--}" >&2
      good=1
    fi
  done
  msgfmt --check-header -o /dev/null "$po" || good=1
  if [ "$good" -eq 0 ]; then
    echo "catalogue: $name: $(grep -c '^msgid "' "$po") messages, all translated"
  else
    status=1
  fi
}
check po/ja.po cli common
check po/zelkova-mkdb/ja.po mkdb dbbuild
exit "$status"
