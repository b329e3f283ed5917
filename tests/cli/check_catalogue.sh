#!/usr/bin/env bash
# Checks the Japanese catalogue against the sources: every message marked
# in tools/cli and tools/common (_() and N_()) has a translation in
# po/ja.po, nothing there is fuzzy, untranslated or no longer used, and
# msgfmt takes the file.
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
po="$source_dir/po/ja.po"
xgettext --language=C++ --from-code=UTF-8 --keyword=_ --keyword=N_ --flag=_:1:no-c-format \
  --flag=N_:1:no-c-format --no-location -o "$work/messages.pot" \
  "$source_dir"/tools/cli/*.cpp "$source_dir"/tools/common/*.cpp
status=0
msgcmp "$po" "$work/messages.pot" || { echo "catalogue: messages of the sources are missing in po/ja.po" >&2; status=1; }
msgcmp --use-untranslated "$work/messages.pot" "$po" ||
  { echo "catalogue: po/ja.po holds messages the sources no longer have" >&2; status=1; }
for kind in --untranslated --only-fuzzy; do
  if [ -n "$(msgattrib "$kind" --no-obsolete "$po")" ]; then
    msgattrib "$kind" --no-obsolete "$po" >&2
    echo "catalogue: po/ja.po has entries that are ${kind#--}" >&2
    status=1
  fi
done
msgfmt --check-header -o /dev/null "$po" || status=1
[ "$status" -eq 0 ] && echo "catalogue: $(grep -c '^msgid "' "$po") messages, all translated"
exit "$status"
