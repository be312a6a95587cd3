#!/usr/bin/env bash
# Installs what is missing, builds the game and its sample data, and starts the game on them.
# The words given are the game's: "gl" or "sw" for the renderer, the debug word.
set -euo pipefail
cd "$(dirname "$0")"
bash .ci/install-deps
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUARNEL_TESTS=OFF >/dev/null
# Only what the game needs, whatever else the build folder is set up to build.
cmake --build build/release -j "$(nproc)" --target quarnel sample_data
cd build/release/sample-data
exec ../main/quarnel "$@"
