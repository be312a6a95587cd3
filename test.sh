#!/usr/bin/env bash
# Builds everything and runs the whole test suite, then again under ASan and UBSan. Each test
# case runs in its own process (CTest), and every test program once more as one process, so
# the subsystems' resets are proven too.
set -euo pipefail
cd "$(dirname "$0")"
bash .ci/install-deps
jobs=$(nproc)
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# Leak detection is on, so a leak of our own objects fails the suite (.ci/lsan.supp: what
# libraries keep). intercept_tls_get_addr=0: this toolchain's LeakSanitizer takes a library's
# thread-local block that malloc placed 16 bytes into a page (LLVM's, under Mesa's llvmpipe) for
# an old glibc layout, reads a bogus range from the heap header before it and crashes ("Tracer
# caught signal 11"). Those blocks are plain heap blocks that glibc's thread vector points to,
# so the scan still reaches them and what they hold.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:intercept_tls_get_addr=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/.ci/lsan.supp:print_suppressions=0}

run_programs_whole() {
  local dir=$1 failed=0 pids=() names=()
  for program in "$dir"/tests/test_*; do
    [[ -x $program && $program != *.cmake ]] || continue
    "$program" --gtest_brief=1 >"$program.whole.log" 2>&1 &
    pids+=($!) names+=("$program")
  done
  for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
      echo "FAILED as one process: ${names[$i]} (log: ${names[$i]}.whole.log)"
      tail -n 40 "${names[$i]}.whole.log"
      failed=1
    fi
  done
  return $failed
}

for variant in normal sanitize; do
  dir=build/$variant
  flag=OFF; [ $variant = sanitize ] && flag=ON
  cmake -S . -B "$dir" -G Ninja -DQUARNEL_SANITIZE=$flag -DQUARNEL_WERROR=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$dir" -j "$jobs"
  echo "== tests ($variant) =="
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300
  echo "== test programs as one process ($variant) =="
  run_programs_whole "$dir"
done
