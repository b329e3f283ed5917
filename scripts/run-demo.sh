#!/usr/bin/env bash
# Sets up, builds and starts the viewer on the generated demo database:
# only the viewer, the tools and the demo database are built (preset
# "app", build/app), configured once and then only rebuilt when a source
# has changed. The viewer gets a settings file of its own under build/, so
# a user's real settings are never touched.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
build=build/app
if [ ! -f "$build/build.ninja" ]; then
  cmake --preset app >/dev/null
fi
cores=$(nproc)
cmake --build "$build" -j "$((cores < 6 ? cores : 6))" --target zelkova zelkova-cli zelkova-mkdb demo-db |
  grep -v '^ninja: no work to do' || true

demo="$PWD/$build/demo"
config="$PWD/$build/demo-config"
mkdir -p "$config/zelkova" "$demo/text"
ini="$config/zelkova/ZELKOVA.INI"
if [ ! -f "$ini" ]; then
  printf '[Environ.]\r\nDir=%s\r\nTxtDir=%s\r\nSeisekiDir=%s\r\nG1Dir=%s\r\n' \
    "$demo/data" "$demo/text" "$demo/seiseki" "$demo/g1" > "$ini"
fi

echo "Demo database: $demo/data"
echo "Settings file: $ini"
XDG_CONFIG_HOME="$config" exec "$build/src/zelkova" "$@"
