#!/usr/bin/env bash
# Sets up, builds and starts the viewer on the generated demo database.
# The viewer gets a settings file of its own under build/, so a user's real
# settings are never touched.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)"

demo="$PWD/build/default/demo"
config="$PWD/build/default/demo-config"
mkdir -p "$config/zelkova" "$demo/text"
ini="$config/zelkova/ZELKOVA.INI"
if [ ! -f "$ini" ]; then
  printf '[Environ.]\r\nDir=%s\r\nTxtDir=%s\r\nSeisekiDir=%s\r\nG1Dir=%s\r\n' \
    "$demo/data" "$demo/text" "$demo/seiseki" "$demo/g1" > "$ini"
fi

echo "Demo database: $demo/data"
echo "Settings file: $ini"
if [ -x build/default/src/zelkova ]; then
  XDG_CONFIG_HOME="$config" exec build/default/src/zelkova "$@"
else
  echo "The viewer is not built yet; the demo database is ready in $demo."
fi
