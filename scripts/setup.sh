#!/usr/bin/env bash
# Installs the Debian packages that building and running need, only those
# that are missing; the groups named on the command line add what a script
# needs beyond that. Safe to run again.
#
#   scripts/setup.sh                 build and run the viewer and the tools
#   scripts/setup.sh test package    ... and the tests, the package check
#   groups: test (GoogleTest, Qt Test, PDF and SVG tools, fc-match, and
#   the locales ja_JP.UTF-8 and ja_JP.EUC-JP that zelkova-cli's tests run
#   in), fuzz (clang and its sanitizer runtimes), bench (Google Benchmark),
#   package (help2man, AppStream, lintian, bash-completion)
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-translations-l10n libcli11-dev nlohmann-json3-dev python3 gettext
  fonts-ipafont fonts-ipaexfont fonts-liberation2 fonts-dejavu-core
)
for group in "$@"; do
  case "$group" in
    test) packages+=(googletest libgtest-dev libgmock-dev libqt6test6 poppler-utils librsvg2-bin fontconfig locales) ;;
    fuzz) packages+=(clang libclang-rt-14-dev) ;;
    bench) packages+=(libbenchmark-dev) ;;
    package) packages+=(help2man appstream dpkg-dev lintian bash-completion) ;;
    *) echo "setup: unknown group '$group' (test, fuzz, bench, package)" >&2; exit 2 ;;
  esac
done

# One query for all; a package it does not list as installed is missing.
declare -A installed=()
while read -r name status; do
  [ "$status" = installed ] && installed["${name%%:*}"]=1
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The locales zelkova-cli's tests run in (its Japanese messages, and
# arguments and text in EUC-JP), generated once.
if [[ " $* " == *" test "* ]]; then
  normal() { tr 'A-Z' 'a-z' | sed 's/-//g'; }
  missing_locales=()
  for entry in "ja_JP.UTF-8 UTF-8" "ja_JP.EUC-JP EUC-JP"; do
    name=${entry%% *}
    locale -a | normal | grep -qxF "$(normal <<<"$name")" || missing_locales+=("$entry")
  done
  if ((${#missing_locales[@]})); then
    echo "Generating locales: ${missing_locales[*]%% *}"
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    for entry in "${missing_locales[@]}"; do
      # Uncommented in /etc/locale.gen, or added, so that locale-gen keeps it.
      if grep -qE "^# *${entry}\$" /etc/locale.gen; then
        $sudo sed -i -E "s/^# *(${entry})\$/\1/" /etc/locale.gen
      elif ! grep -qxF "$entry" /etc/locale.gen; then
        echo "$entry" | $sudo tee -a /etc/locale.gen >/dev/null
      fi
    done
    $sudo locale-gen
  fi
fi
