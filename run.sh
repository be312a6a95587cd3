#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it on the sample data.
set -euo pipefail
cd "$(dirname "$0")"
bash .ci/install-deps
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUARNEL_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)"
if [ ! -x build/release/main/quarnel ]; then
  echo "Everything is built; the game itself is not yet runnable."
  exit 0
fi
cd build/release/sample-data
exec ../main/quarnel "$@"
