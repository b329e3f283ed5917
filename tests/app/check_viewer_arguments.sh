#!/usr/bin/env bash
# The viewer's command line, run without a display: every option and
# argument other than --help and --version is refused with status 2 and a
# message on standard error before anything of a window starts; without a
# display the viewer ends with status 1 and says why (never Qt's abort);
# --help and --version into a full disk end with status 1 and the reason;
# the help is Japanese under a Japanese locale.
#
#   check_viewer_arguments.sh ZELKOVA VERSION
set -uo pipefail
zelkova="$1"
version="$2"
work=$(mktemp -d "${TMPDIR:-/tmp}/zelkova-arguments-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

# PLATFORM (- for none) ^ STATUS ^ STREAM the TEXT is on ^ TEXT ^ ARGUMENTS...
cases=(
  "-^2^stderr^zelkova: unknown option '--bogus'^--bogus"
  "-^2^stderr^zelkova: unknown option '-x'^-x"
  "-^2^stderr^zelkova: unknown option '-platform'^-platform offscreen"
  "-^2^stderr^zelkova: unknown option '--bogus=3'^--help --bogus=3"
  "-^2^stderr^zelkova: unexpected argument 'pedigree.txt'^pedigree.txt"
  "-^2^stderr^zelkova: unexpected argument 'extra'^--help extra"
  "-^2^stderr^zelkova: unexpected argument '--help'^-- --help"
  "-^2^stderr^zelkova: unexpected value after '--help'^--help=1"
  "offscreen^2^stderr^zelkova: unknown option '--bogus'^--bogus"
  "offscreen^2^stderr^zelkova: unexpected argument 'FILE'^FILE"
  "-^0^stdout^Usage: zelkova [--help | --version]^--help"
  "-^0^stdout^Usage: zelkova [--help | --version]^-h"
  "-^0^stdout^zelkova $version^--version"
  "-^1^stderr^zelkova: no display to open the window on^"
  "no-such-platform^1^stderr^zelkova: cannot open the window^"
)

for entry in "${cases[@]}"; do
  IFS='^' read -r platform want stream text args <<<"$entry"
  config="$work/config"
  rm -rf "$config"
  mkdir -p "$config"
  environment=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LANGUAGE LC_ALL=C.UTF-8
               XDG_CONFIG_HOME="$config")
  [ "$platform" = - ] || environment+=(QT_QPA_PLATFORM="$platform")
  # A viewer that wrongly started would wait for its window to close.
  # shellcheck disable=SC2086
  "${environment[@]}" timeout 60 "$zelkova" $args >"$work/stdout" 2>"$work/stderr"
  status=$?
  problem=""
  if [ "$status" -ne "$want" ]; then
    problem="status $status, not $want"
  elif ! grep -qF -- "$text" "$work/$stream"; then
    problem="no '$text' on $stream"
  elif [ "$want" -ne 0 ] && [ -s "$work/stdout" ]; then
    problem="output on stdout"
  elif [ "$want" -eq 2 ] && ! grep -qxF "Run 'zelkova --help' for the usage." "$work/stderr"; then
    problem="no pointer to --help"
  elif [ -n "$(ls -A "$config")" ]; then
    problem="the settings directory was written"
  fi
  if [ -n "$problem" ]; then
    echo "FAIL zelkova $args (platform $platform): $problem" >&2
    sed 's/^/  stdout: /' "$work/stdout" >&2
    sed 's/^/  stderr: /' "$work/stderr" >&2
    failures=$((failures + 1))
  else
    echo "ok   zelkova $args (platform $platform): status $status"
  fi
done

# The help and the version into a full disk: status 1 and the reason,
# never a success.
for option in --help --version; do
  env -u DISPLAY -u WAYLAND_DISPLAY LC_ALL=C.UTF-8 "$zelkova" "$option" >/dev/full 2>"$work/stderr"
  status=$?
  if [ "$status" -ne 1 ] ||
     ! grep -qxF "zelkova: cannot write the output: No space left on device" "$work/stderr"; then
    echo "FAIL zelkova $option >/dev/full: status $status, stderr: $(cat "$work/stderr")" >&2
    failures=$((failures + 1))
  else
    echo "ok   zelkova $option >/dev/full: status 1"
  fi
done

# Under a Japanese locale the help is Japanese, with the same options.
if locale -a | grep -qix 'ja_JP.utf-\?8'; then
  env -u DISPLAY -u WAYLAND_DISPLAY -u LANGUAGE LC_ALL=ja_JP.UTF-8 "$zelkova" --help >"$work/stdout"
  if grep -qxF "使い方: zelkova [--help | --version]" "$work/stdout" &&
     grep -qE '^  -h,--help +このヘルプを表示して終了する$' "$work/stdout" &&
     grep -qE '^  --version +版を表示して終了する$' "$work/stdout"; then
    echo "ok   zelkova --help under ja_JP.UTF-8: Japanese"
  else
    echo "FAIL zelkova --help under ja_JP.UTF-8:" >&2
    sed 's/^/  stdout: /' "$work/stdout" >&2
    failures=$((failures + 1))
  fi
fi
[ "$failures" -eq 0 ] || { echo "$failures cases failed" >&2; exit 1; }
