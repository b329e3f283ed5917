#!/usr/bin/env bash
# The commands of zelkova-cli that draw nothing load no window library: the
# program needs no Qt library (readelf), and find, pedigree, crosses, text,
# results, mating, offspring, siblings and family run without the dynamic
# loader opening one (LD_DEBUG=libs); chart loads the chart library, with
# Qt's GUI libraries, and writes its PNG; without the library chart says
# so and the rest runs. Run on a build tree's, an installed tree's or an
# unpacked package's programs.
#
#   check_libraries.sh ZELKOVA_CLI ZELKOVA_MKDB
set -uo pipefail
cli="$1"
mkdb="$2"
work=$(mktemp -d "${TMPDIR:-/tmp}/zelkova-libraries-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "libraries: $*" >&2; exit 1; }

readelf -dW "$cli" >"$work/dynamic" || fail "readelf cannot read $cli"
if grep -E 'NEEDED.*lib(Qt|X11|xcb|GL|EGL|fontconfig|freetype)' "$work/dynamic" >"$work/needed"; then
  fail "zelkova-cli needs window libraries: $(tr -s ' ' <"$work/needed" | head -n 3)"
fi
"$mkdb" --synthetic 300 --seed 1 --out "$work/db" >/dev/null || fail "zelkova-mkdb --synthetic failed"
db=(--data-dir "$work/db/data" --seiseki-dir "$work/db/seiseki" --g1-dir "$work/db/g1"
    --txt-dir "$work" --settings "$work/none.ini")
# A stallion and a broodmare of the database.
pos0=$("$cli" find 0 a --all "${db[@]}" | head -n 1 | cut -f 1)
pos1=$("$cli" find 1 a --all "${db[@]}" | head -n 1 | cut -f 1)
[ -n "$pos0" ] && [ -n "$pos1" ] || fail "no stallion or broodmare found to run the commands on"
commands=(
  "find 0 a"
  "pedigree 0 --pos $pos0"
  "crosses 0 --pos $pos0"
  "text 0 --pos $pos0"
  "results 0 --pos $pos0"
  "mating --sire-pos $pos0 --dam-pos $pos1"
  "offspring 0 --pos $pos0"
  "siblings 1 --pos $pos1"
  "family 1 --pos $pos1"
)
failures=0
for command in "${commands[@]}"; do
  # shellcheck disable=SC2086
  LD_DEBUG=libs "$cli" $command "${db[@]}" >/dev/null 2>"$work/loader"
  grep -oE 'calling init: [^ ]+' "$work/loader" | awk '{ print $3 }' | sort -u >"$work/loaded"
  [ -s "$work/loaded" ] || fail "LD_DEBUG=libs shows nothing for $command"
  if grep -E '/lib(Qt6|X11|xcb|GL|EGL|fontconfig|freetype)|zelkova-chart' "$work/loaded" >"$work/window"; then
    echo "FAIL $command loads $(tr '\n' ' ' <"$work/window")" >&2
    failures=$((failures + 1))
  else
    echo "ok   $command loads $(wc -l <"$work/loaded") libraries, none of a window"
  fi
done
LD_DEBUG=libs QT_QPA_PLATFORM=offscreen "$cli" chart 0 --pos "$pos0" --out "$work/chart.png" \
  "${db[@]}" >/dev/null 2>"$work/loader" || fail "chart failed: $(grep -v '^ *[0-9]*:' "$work/loader")"
grep -q 'calling init: .*/zelkova-chart\.so' "$work/loader" || fail "chart did not load the chart library"
grep -q 'calling init: .*/libQt6Gui\.so' "$work/loader" || fail "chart did not load Qt's GUI library"
[ "$(head -c 4 "$work/chart.png" | od -An -tx1 | tr -d ' ')" = 89504e47 ] ||
  fail "chart wrote no PNG"
echo "ok   chart loads the chart library and Qt's GUI library, and writes a PNG"

# A program without its library beside it: chart says so (status 1), and
# the other commands go on as before.
mkdir -p "$work/alone/bin"
cp "$cli" "$work/alone/bin/zelkova-cli"
"$work/alone/bin/zelkova-cli" chart 0 --pos "$pos0" --out "$work/alone.png" "${db[@]}" \
  >/dev/null 2>"$work/stderr"
status=$?
[ "$status" -eq 1 ] && grep -q "^zelkova-cli: cannot load the chart's drawing, .*zelkova-chart\.so: " \
  "$work/stderr" || fail "chart without its library: status $status, $(head -n 1 "$work/stderr")"
[ ! -e "$work/alone.png" ] || fail "chart without its library wrote a file"
"$work/alone/bin/zelkova-cli" find 0 a "${db[@]}" >/dev/null ||
  fail "find fails without the chart library"
echo "ok   without its library chart says so and find still runs"
[ "$failures" -eq 0 ]
