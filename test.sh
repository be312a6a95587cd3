#!/usr/bin/env bash
# Builds everything and runs the whole test suite, then again under ASan and UBSan.
set -euo pipefail
cd "$(dirname "$0")"
bash .ci/install-deps
jobs=$(nproc)
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
for variant in normal sanitize; do
  dir=build/$variant
  flag=OFF; [ $variant = sanitize ] && flag=ON
  cmake -S . -B "$dir" -G Ninja -DQUARNEL_SANITIZE=$flag -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$dir" -j "$jobs"
  echo "== tests ($variant) =="
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300
done
