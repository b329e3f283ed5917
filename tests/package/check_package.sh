#!/usr/bin/env bash
# Builds the Debian package of a built tree with CPack and checks it: the
# same bytes from two runs without SOURCE_DATE_EPOCH, the contents
# (programs, help, icons, desktop entry, metainfo, manual pages in English
# and Japanese, documentation, copyright, changelog, bash completion),
# lintian --pedantic without an error or a warning, the dependencies,
# hardened and stripped programs that hold no path of the source or build
# tree, manual pages that show their Japanese text and document every
# option of every command, Japanese pages that render as Japanese with the
# options of the Japanese help and that whatis, apropos and man -k find
# under ja_JP.UTF-8, a desktop entry with its Japanese keys, a completion
# that knows every command and option (check_completion.sh), a metainfo
# file that appstreamcli accepts, and zelkova and zelkova-cli answering
# --version from an unpack.
#
#   check_package.sh BUILD_DIR VERSION SOURCE_DIR
set -euo pipefail
build="$1"
version="$2"
source_dir="$3"
here=$(cd "$(dirname "$0")" && pwd)
# The programs' help is read in English (the checks below look for its
# headings); the Japanese catalogue is checked on its own at the end.
export LC_ALL=C.UTF-8
unset LANGUAGE
for tool in cpack dpkg-deb dpkg-parsechangelog dpkg-architecture appstreamcli readelf strings \
            lintian man mandb whatis apropos; do
  if ! command -v "$tool" >/dev/null; then
    echo "package test: $tool is missing (scripts/setup.sh package installs it)" >&2
    exit 1
  fi
done
work=$(mktemp -d "${TMPDIR:-/tmp}/zelkova-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

env -u SOURCE_DATE_EPOCH cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
deb=$(ls "$work"/out/*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "cpack made no .deb"
case "$(basename "$deb")" in
  zelkova_"$version"*_*.deb) ;;
  *) fail "unexpected package name $(basename "$deb")" ;;
esac

# The same tree makes the same package without SOURCE_DATE_EPOCH (the
# changelog's newest entry dates it), whenever it is made: the second run
# stages its files seconds after the first.
env -u SOURCE_DATE_EPOCH cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/again" \
  >"$work/cpack-again.log" 2>&1 || { cat "$work/cpack-again.log" >&2; fail "the second cpack failed"; }
cmp -s "$deb" "$work/again/$(basename "$deb")" ||
  fail "a second build of the package differs from the first (not reproducible)"

dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$work/contents"
for path in \
  /usr/bin/zelkova /usr/bin/zelkova-cli /usr/bin/zelkova-mkdb \
  "/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/zelkova/zelkova-chart.so" \
  /usr/share/zelkova/zelkova.html \
  /usr/share/applications/zelkova.desktop \
  /usr/share/metainfo/io.github.zelkova.Zelkova.metainfo.xml \
  /usr/share/icons/hicolor/64x64/apps/zelkova.png \
  /usr/share/man/man1/zelkova.1.gz /usr/share/man/man1/zelkova-cli.1.gz \
  /usr/share/man/man1/zelkova-mkdb.1.gz \
  /usr/share/man/ja/man1/zelkova.1.gz /usr/share/man/ja/man1/zelkova-cli.1.gz \
  /usr/share/man/ja/man1/zelkova-mkdb.1.gz \
  /usr/share/bash-completion/completions/zelkova-cli \
  /usr/share/locale/ja/LC_MESSAGES/zelkova-cli.mo \
  /usr/share/locale/ja/LC_MESSAGES/zelkova-mkdb.mo \
  /usr/share/doc/zelkova/copyright /usr/share/doc/zelkova/changelog.gz \
  /usr/share/doc/zelkova/export-formats.md \
  /usr/share/doc/zelkova/source-formats.md /usr/share/doc/zelkova/README.md; do
  grep -qxF "$path" "$work/contents" || fail "$path is not in the package"
done
grep -q '^/usr/share/icons/hicolor/scalable/apps/zelkova.svg$' "$work/contents" ||
  echo "package test: note: no scalable icon in the package"
if grep -q '^/usr/\(include\|lib/.*\.a\)' "$work/contents"; then
  fail "the package holds headers or static libraries"
fi

# lintian as Debian's maintainers run it: no error, no warning (what it
# is told to accept is in the package, each with its reason).
lintian_status=0
lintian --pedantic --display-info --fail-on error,warning "$deb" \
  >"$work/lintian" 2>"$work/lintian.err" || lintian_status=$?
sed 's/^/lintian: /' "$work/lintian"
grep -v '^running with root privileges' "$work/lintian.err" >&2 || true
if [ "$lintian_status" -ne 0 ] || grep -q '^[EW]: ' "$work/lintian"; then
  fail "lintian --pedantic reports errors or warnings (status $lintian_status)"
fi

depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
for font in fonts-ipafont-gothic fonts-ipafont-mincho fonts-liberation2; do
  grep -qE "(^|, )$font(,|$| )" <<<"$depends" || fail "$font is not in Depends ($depends)"
done
grep -qE "(^|, )qt6-translations-l10n(,|$| )" <<<"$recommends" ||
  fail "qt6-translations-l10n is not in Recommends ($recommends)"

dpkg-deb -x "$deb" "$work/root"
# (Each tool's output goes to a file before grep reads it: grep -q at the
# end of a pipe would end the tool early, and pipefail count that a failure.)
chart_library=$(find "$work/root/usr/lib" -name zelkova-chart.so)
[ "$(stat -c %a "$chart_library")" = 644 ] || fail "the chart library is not mode 644"
for binary in "$work"/root/usr/bin/zelkova "$work"/root/usr/bin/zelkova-cli \
              "$work"/root/usr/bin/zelkova-mkdb "$chart_library"; do
  program=$(basename "$binary")
  readelf -SW "$binary" >"$work/sections"
  if grep -q '\.debug_info\|\.comment' "$work/sections"; then
    fail "$program is not stripped"
  fi
  # Hardened as dpkg-buildflags builds: relro, bindnow, the stack
  # protector and fortified calls.
  readelf -lW "$binary" >"$work/segments"
  readelf -dW "$binary" >"$work/dynamic"
  readelf --dyn-syms -W "$binary" >"$work/symbols"
  grep -q GNU_RELRO "$work/segments" || fail "$program has no relro"
  grep -q 'BIND_NOW\|FLAGS.*NOW' "$work/dynamic" || fail "$program is not bound now"
  grep -q '__stack_chk_fail' "$work/symbols" || fail "$program has no stack protector"
  grep -q '__[a-z_]*_chk@' "$work/symbols" || fail "$program calls no fortified function"
  if [ "$binary" = "$chart_library" ]; then
    # The library hands out one function and nothing else of its own.
    readelf --dyn-syms -W --wide "$binary" | awk '$7 != "UND" && $5 == "GLOBAL" { print $8 }' |
      grep -v '^$' >"$work/exported"
    [ "$(cat "$work/exported")" = zelkova_chart_library_v1 ] ||
      fail "the chart library exports $(tr '\n' ' ' <"$work/exported")"
  fi
  # No path of the tree it was built in (a program must never read files
  # from there), in 8-bit or UTF-16 strings.
  { strings -a "$binary"; strings -a -el "$binary"; } >"$work/strings"
  for tree in "$source_dir" "$build"; do
    if grep -qF "$tree" "$work/strings"; then
      fail "$program holds the path $tree: $(grep -F "$tree" "$work/strings" | head -n 1)"
    fi
  done
done
# The desktop entry speaks Japanese to a Japanese desktop: its name, its
# comment and the words it is found by.
desktop="$work/root/usr/share/applications/zelkova.desktop"
for key in 'Name\[ja\]' 'Comment\[ja\]' 'Keywords\[ja\]'; do
  grep -qE "^$key=.*[^ -~]" "$desktop" || fail "the desktop entry has no Japanese ${key//\\/}"
done
grep -qE '^Keywords\[ja\]=(.*;)?血統;' "$desktop" || fail "the desktop entry's Keywords[ja] lack 血統"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate refuses the desktop entry"
fi
appstreamcli validate --no-net \
  "$work/root/usr/share/metainfo/io.github.zelkova.Zelkova.metainfo.xml" ||
  fail "appstreamcli does not accept the metainfo"

# The copyright file: machine-readable, the MIT (Expat) licence with the
# text of LICENSE; the changelog: Debian's format, this version.
copyright="$work/root/usr/share/doc/zelkova/copyright"
[ "$(head -n 1 "$copyright")" = 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ] ||
  fail "the copyright file is not machine-readable"
grep -qxF 'Copyright: 2026 The ZELKOVA developers' "$copyright" || fail "the copyright file names no holder"
grep -qxF 'License: Expat' "$copyright" || fail "the copyright file names no MIT (Expat) licence"
sed -n '5,$p' "$source_dir/LICENSE" | sed -e '/^$/d' -e 's/^/ /' >"$work/license-text"
grep -vxF -f <(grep '^ ' "$copyright") "$work/license-text" >"$work/license-missing" &&
  fail "the copyright file lacks lines of LICENSE: $(head -n 1 "$work/license-missing")"
zcat "$work/root/usr/share/doc/zelkova/changelog.gz" >"$work/changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] ||
  fail "the changelog's newest entry is not version $version"

# The manual pages: rendered without a warning, with their Japanese text,
# and documenting every option of their program (of every command of
# zelkova-cli, in the section of that command).
options_of() {  # the options of a help text, one per line
  awk '/^  -/ { print $1 }' | tr ',' '\n' | grep '^-'
}
documents() {  # whether the file $2 names the option $1 as a word
  grep -qE -- "(^|[ ,])$1( |,|\$)" "$2"
}
plain_page() {  # the page's roff source without its escapes (\: marks a place to break)
  zcat "$1" | sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\&//g' -e 's/\\://g' -e 's/\\e/\\/g'
}
for language in man1 ja/man1; do
  for program in zelkova zelkova-cli zelkova-mkdb; do
    page="$work/root/usr/share/man/$language/$program.1.gz"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$language/$program.1 has warnings: $warnings"
    plain_page "$page" >"$work/page"
    grep -q '??' "$work/page" && fail "$language/$program.1 has '??' where text was lost"
    binary="$work/root/usr/bin/$program"
    QT_QPA_PLATFORM=offscreen "$binary" --help | options_of >"$work/options"
    while read -r option; do
      documents "$option" "$work/page" || fail "$language/$program.1 does not document $option"
    done <"$work/options"
  done
  plain_page "$work/root/usr/share/man/$language/zelkova-cli.1.gz" >"$work/page"
  for command in $("$work/root/usr/bin/zelkova-cli" --help |
                   awk '/^Subcommands:/ { s = 1; next } s && /^  [^ ]/ { print $1; next } s { s = 0 }'); do
    awk -v c=".SS \"$command\"" '$0 == c { s = 1; next } s && /^\.S[SH] / { s = 0 } s' \
      "$work/page" >"$work/section"
    [ -s "$work/section" ] || fail "$language/zelkova-cli.1 has no section for $command"
    "$work/root/usr/bin/zelkova-cli" "$command" --help | options_of | while read -r option; do
      documents "$option" "$work/section" ||
        echo "$language/zelkova-cli.1 does not document $command $option"
    done >"$work/undocumented"
    [ ! -s "$work/undocumented" ] || fail "$(cat "$work/undocumented")"
  done
done
plain_page "$work/root/usr/share/man/man1/zelkova-cli.1.gz" >"$work/page"
grep -q '^\.TH "\?ZELKOVA-CLI' "$work/page" || fail "zelkova-cli.1 is not a manual page"
grep -q '種牡馬' "$work/page" || fail "zelkova-cli.1 lost its Japanese"
for page in man1/zelkova.1.gz ja/man1/zelkova.1.gz; do
  plain_page "$work/root/usr/share/man/$page" >"$work/page"
  grep -q 'ゼルコバ' "$work/page" || fail "$page lost its Japanese"
done
for program in zelkova zelkova-cli zelkova-mkdb; do
  plain_page "$work/root/usr/share/man/ja/man1/$program.1.gz" >"$work/page"
  grep -q '^\.SH "名前"' "$work/page" || fail "ja/man1/$program.1 has no Japanese headings"
done

# The Japanese pages read as Japanese: no break mark beside a Japanese
# character in the source (whatis would show it), and rendered in a
# Japanese locale at two widths without a warning and without a line that
# begins with 、 。 or a closing bracket.
japanese=0
locale -a | grep -qix 'ja_JP.utf-\?8' && japanese=1
for program in zelkova zelkova-cli zelkova-mkdb; do
  page="$work/root/usr/share/man/ja/man1/$program.1.gz"
  zcat "$page" >"$work/source"
  if grep -qP '[^\x00-\x7F]\\:|\\:[^\x00-\x7F]' "$work/source"; then
    fail "ja/man1/$program.1 has break marks between Japanese characters"
  fi
  [ "$japanese" = 1 ] || continue
  for width in 60 80; do
    LC_ALL=ja_JP.UTF-8 MANWIDTH=$width man --warnings -l "$page" >"$work/shown" 2>"$work/warnings"
    [ ! -s "$work/warnings" ] || fail "ja/man1/$program.1 at $width columns: $(head -n 1 "$work/warnings")"
    if grep -qE '^ *[、。，．）」』】]' "$work/shown"; then
      fail "ja/man1/$program.1 at $width columns has a line that begins with $(grep -m 1 -oE '^ *[、。，．）」』】]' "$work/shown")"
    fi
  done
done
if [ "$japanese" = 1 ]; then
  # Their options in the words of the Japanese --help, from every program
  # that speaks Japanese (zelkova-mkdb once its catalogue is packaged).
  for program in zelkova zelkova-cli zelkova-mkdb; do
    if [ "$program" = zelkova-mkdb ] &&
       ! grep -qxF /usr/share/locale/ja/LC_MESSAGES/zelkova-mkdb.mo "$work/contents"; then
      continue
    fi
    plain_page "$work/root/usr/share/man/ja/man1/$program.1.gz" |
      awk '/^\.SH "オプション"/ { s = 1; next } /^\.SH / { s = 0 } s' >"$work/options-section"
    LC_ALL=ja_JP.UTF-8 QT_QPA_PLATFORM=offscreen "$work/root/usr/bin/$program" --help |
      awk '/^  -/ { sub(/^  [^ ]+( [A-Z]+)? +/, ""); print }' >"$work/option-texts"
    [ -s "$work/option-texts" ] || fail "$program --help lists no options under ja_JP.UTF-8"
    while read -r text; do
      grep -qF -- "$text" "$work/options-section" ||
        fail "ja/man1/$program.1's options lack the Japanese help's '$text'"
    done <"$work/option-texts"
  done
  # whatis, apropos and man -k over an index of the unpacked pages.
  cp -r "$work/root/usr/share/man" "$work/man"
  mandb -c -q "$work/man" || fail "mandb cannot index the manual pages"
  index() { LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 MANPATH="$work/man" "$@" 2>&1 || true; }
  [[ "$(index whatis -l zelkova-cli)" == "zelkova-cli (1)"*" - ZELKOVA 血統ビューアの操作をウィンドウなしで実行する" ]] ||
    fail "whatis zelkova-cli under ja_JP.UTF-8: $(index whatis -l zelkova-cli)"
  for search in "apropos -l 血統" "man -k 血統"; do
    # shellcheck disable=SC2086
    found=$(index $search | awk '{ print $1 }' | sort | tr '\n' ' ')
    [ "$found" = "zelkova zelkova-cli " ] || fail "$search under ja_JP.UTF-8 finds: $found"
  done
  [[ "$(LANG=C.UTF-8 LC_ALL=C.UTF-8 MANPATH="$work/man" whatis -l zelkova-cli 2>&1)" == \
     "zelkova-cli (1)"*" - the operations of the ZELKOVA pedigree viewer without a window" ]] ||
    fail "whatis zelkova-cli in English"
else
  echo "package test: note: no ja_JP.UTF-8 locale; the Japanese pages are not rendered"
fi

bash "$here/check_completion.sh" "$work/root/usr/share/bash-completion/completions/zelkova-cli" \
  "$work/root/usr/bin/zelkova-cli" "$work/root/usr/bin/zelkova-mkdb" ||
  fail "the bash completion of zelkova-cli"

# Only chart loads Qt, through its library, from the unpack and from an
# installed tree alike.
bash "$source_dir/tests/cli/check_libraries.sh" "$work/root/usr/bin/zelkova-cli" \
  "$work/root/usr/bin/zelkova-mkdb" >"$work/libraries" 2>&1 ||
  { cat "$work/libraries" >&2; fail "the libraries zelkova-cli loads from the unpack"; }
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install failed"; }
bash "$source_dir/tests/cli/check_libraries.sh" "$work/prefix/bin/zelkova-cli" \
  "$work/prefix/bin/zelkova-mkdb" >"$work/libraries" 2>&1 ||
  { cat "$work/libraries" >&2; fail "the libraries zelkova-cli loads from an installed tree"; }

# Run from the unpack, with no window platform: --version needs none.
[ "$(QT_QPA_PLATFORM=no-such-platform "$work/root/usr/bin/zelkova" --version)" = "zelkova $version" ] ||
  fail "zelkova --version from the unpack"
[ "$("$work/root/usr/bin/zelkova-cli" --version)" = "zelkova-cli $version" ] ||
  fail "zelkova-cli --version from the unpack"
# The installed catalogues are found beside the installed programs.
if locale -a | grep -qix 'ja_JP.utf-\?8'; then
  said=$(LC_ALL=ja_JP.UTF-8 "$work/root/usr/bin/zelkova-cli" fnd 2>&1 >/dev/null | head -n 1 || true)
  [ "$said" = "zelkova-cli: 'fnd' というコマンドはありません。'find' のことですか" ] ||
    fail "zelkova-cli from the unpack does not speak Japanese under ja_JP.UTF-8: $said"
  said=$(LC_ALL=ja_JP.UTF-8 "$work/root/usr/bin/zelkova-mkdb" --seed 1 --source x --out y 2>&1 >/dev/null | head -n 1 || true)
  [ "$said" = "zelkova-mkdb: --seed は --synthetic N とともに指定します" ] ||
    fail "zelkova-mkdb from the unpack does not speak Japanese under ja_JP.UTF-8: $said"
else
  echo "package test: note: no ja_JP.UTF-8 locale; the installed catalogue is not tried"
fi
echo "package test: $(basename "$deb") ok ($(wc -l <"$work/contents") entries)"
