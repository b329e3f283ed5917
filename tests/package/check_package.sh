#!/usr/bin/env bash
# Builds the Debian package of a built tree with CPack and checks it: the
# contents (programs, help, icons, desktop entry, metainfo, manual pages,
# documentation), stripped programs, a metainfo file that appstreamcli
# accepts, and zelkova and zelkova-cli answering --version from an unpack.
#
#   check_package.sh BUILD_DIR VERSION
set -euo pipefail
build="$1"
version="$2"
for tool in cpack dpkg-deb appstreamcli readelf; do
  if ! command -v "$tool" >/dev/null; then
    echo "package test: $tool is missing (scripts/setup.sh package installs it)" >&2
    exit 1
  fi
done
work=$(mktemp -d "${TMPDIR:-/tmp}/zelkova-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
deb=$(ls "$work"/out/*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "cpack made no .deb"
case "$(basename "$deb")" in
  zelkova_"$version"*_*.deb) ;;
  *) fail "unexpected package name $(basename "$deb")" ;;
esac

dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$work/contents"
for path in \
  /usr/bin/zelkova /usr/bin/zelkova-cli /usr/bin/zelkova-mkdb \
  /usr/share/zelkova/zelkova.html \
  /usr/share/applications/zelkova.desktop \
  /usr/share/metainfo/io.github.zelkova.Zelkova.metainfo.xml \
  /usr/share/icons/hicolor/64x64/apps/zelkova.png \
  /usr/share/man/man1/zelkova.1.gz /usr/share/man/man1/zelkova-cli.1.gz \
  /usr/share/man/man1/zelkova-mkdb.1.gz \
  /usr/share/doc/zelkova/source-formats.md /usr/share/doc/zelkova/README.md; do
  grep -qxF "$path" "$work/contents" || fail "$path is not in the package"
done
grep -q '^/usr/share/icons/hicolor/scalable/apps/zelkova.svg$' "$work/contents" ||
  echo "package test: note: no scalable icon in the package"
if grep -q '^/usr/\(include\|lib/.*\.a\)' "$work/contents"; then
  fail "the package holds headers or static libraries"
fi

dpkg-deb -x "$deb" "$work/root"
for program in zelkova zelkova-cli zelkova-mkdb; do
  if readelf -S "$work/root/usr/bin/$program" | grep -q '\.debug_info'; then
    fail "$program is not stripped"
  fi
done
appstreamcli validate --no-net \
  "$work/root/usr/share/metainfo/io.github.zelkova.Zelkova.metainfo.xml" ||
  fail "appstreamcli does not accept the metainfo"
zcat "$work/root/usr/share/man/man1/zelkova-cli.1.gz" | grep -q '^\.TH "\?ZELKOVA-CLI' ||
  fail "zelkova-cli.1 is not a manual page"

# Run from the unpack, with no window platform: --version needs none.
[ "$(QT_QPA_PLATFORM=no-such-platform "$work/root/usr/bin/zelkova" --version)" = "zelkova $version" ] ||
  fail "zelkova --version from the unpack"
[ "$("$work/root/usr/bin/zelkova-cli" --version)" = "zelkova-cli $version" ] ||
  fail "zelkova-cli --version from the unpack"
echo "package test: $(basename "$deb") ok ($(wc -l <"$work/contents") entries)"
