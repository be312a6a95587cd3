#!/usr/bin/env bash
# Builds everything and runs the whole test suite, then again under ASan and UBSan. Each test
# case runs in its own process (CTest), and every test program once more as one process, so
# the subsystems' resets are proven too. Each phase says when it starts; the build's output goes
# to a log shown when it fails; the last line counts the whole run: "N passed, M failed".
set -uo pipefail
cd "$(dirname "$0")"
bash .ci/install-deps tests || exit 1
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

passed=0 failed=0

finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ] && [ "${1:-0}" -eq 0 ]
  exit $?
}

# Runs a step with its output in a log; on failure shows the log's end and ends the run.
quietly() {
  local what=$1 log=$2
  shift 2
  mkdir -p "$(dirname "$log")"
  if ! "$@" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "FAILED: $what (log: $log)"
    finish 1
  fi
}

configure() {
  local dir=$1 sanitize=$2
  quietly "configure $dir" "$dir.configure.log" cmake -S . -B "$dir" -G Ninja \
    -DQUARNEL_SANITIZE="$sanitize" -DQUARNEL_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
}

build() {
  local dir=$1
  quietly "build $dir" "$dir/build.log" cmake --build "$dir" -j "$jobs"
}

# CTest's summary line ("97% tests passed, 3 tests failed out of 100") adds to the counts.
run_tests() {
  local dir=$1 log=$1/ctest.log
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300 2>&1 | tee "$log"
  local summary total bad
  summary=$(grep -E "tests passed, [0-9]+ tests? failed out of [0-9]+" "$log" | tail -n 1)
  if [ -z "$summary" ]; then
    echo "FAILED: no test summary from ctest in $dir"
    failed=$((failed + 1))
  else
    bad=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$summary")
    total=$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$summary")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
  fi
  echo "test programs as one process ($dir)"
  run_programs_whole "$dir"
}

run_programs_whole() {
  local dir=$1 pids=() names=()
  for program in "$dir"/tests/test_*; do
    [[ -x $program && $program != *.cmake ]] || continue
    "$program" --gtest_brief=1 >"$program.whole.log" 2>&1 &
    pids+=($!) names+=("$program")
  done
  for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then
      passed=$((passed + 1))
    else
      echo "FAILED as one process: ${names[$i]} (log: ${names[$i]}.whole.log)"
      tail -n 40 "${names[$i]}.whole.log"
      failed=$((failed + 1))
    fi
  done
}

echo "== configure =="
configure build/normal OFF
echo "== build =="
build build/normal
echo "== tests =="
run_tests build/normal
echo "== sanitizer build =="
configure build/sanitize ON
build build/sanitize
echo "== sanitizer tests =="
run_tests build/sanitize
finish 0
