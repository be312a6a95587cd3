#!/usr/bin/env bash
# Installs what is missing, builds the game and its sample data, and starts the game on them.
# The words given are the game's: "gl" or "sw" for the renderer, the debug word. A first word
# "full" builds the full edition instead (its own build folder) and is not passed on.
set -euo pipefail
cd "$(dirname "$0")"
build=build/release edition=OFF
if [ "${1:-}" = full ]; then
  build=build/full edition=ON
  shift
fi
bash .ci/install-deps
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUARNEL_TESTS=OFF \
  -DQUARNEL_FULL_EDITION="$edition" >/dev/null
# Only what the game needs, whatever else the build folder is set up to build.
cmake --build "$build" -j "$(nproc)" --target quarnel sample_data
cd "$build/sample-data"
exec ../main/quarnel "$@"
