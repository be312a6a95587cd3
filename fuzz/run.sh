#!/usr/bin/env bash
# Runs the libFuzzer programs of a QUARNEL_FUZZ build (see fuzz/README.md).
#
#   fuzz/run.sh replay [options]   every seed and regression input once, each on its own
#   fuzz/run.sh fuzz [options]     fuzzes each target, then prints a table of what it did
#
# Options:
#   --build DIR        the fuzz build (default build/fuzz; made with clang when missing)
#   --seconds N        fuzzing time per target (default 20)
#   --cpu-seconds N    instead, fuzz each target until its process has used N seconds of
#                      processor time (user + system, read from /proc)
#   --parallel N       targets fuzzed at once, one process each (default: half the cores, <= 8)
#   --targets "A B"    only these targets (default: all of DIR/fuzz/targets.txt)
#   --keep DIR         keep what fuzzing found: DIR/corpus/NAME, DIR/artifacts/NAME, logs
#   --extra "FLAGS"    more libFuzzer flags for every run
#
# Per-input limits: 2 s (or the target's TIMEOUT), 2 GB RSS, 256 MB for one allocation, -max_len
# from the target's line in fuzz/CMakeLists.txt. A crash, leak, time-out or memory limit is a finding: the run exits 1
# and names the input that caused it.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-}
[ "$mode" = replay ] || [ "$mode" = fuzz ] || {
  sed -n '2,19p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}
shift
build=build/fuzz
seconds=20
cpu_seconds=""
cores=$(nproc)
parallel=$((cores / 2 > 8 ? 8 : (cores / 2 < 1 ? 1 : cores / 2)))
targets=""
keep=""
extra=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --cpu-seconds) cpu_seconds=$2; shift 2 ;;
    --parallel) parallel=$2; shift 2 ;;
    --targets) targets=$2; shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    --extra) extra=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done

if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUARNEL_FUZZ=ON -DQUARNEL_TESTS=OFF -DQUARNEL_BENCH=OFF >/dev/null
fi
list=$build/fuzz/targets.txt
[ -f "$list" ] || { echo "no $list: is $build a QUARNEL_FUZZ build?" >&2; exit 2; }
[ -n "$targets" ] || targets=$(awk '{print $1}' "$list")
cmake --build "$build" -j "$cores" --target $(for t in $targets; do echo "fuzz_$t"; done) >/dev/null

limits="-rss_limit_mb=2048 -malloc_limit_mb=256"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/.ci/lsan.supp:print_suppressions=0}

# The targets' own files (written per input, some synced to disk) go to memory when it can.
[ -z "${TMPDIR:-}" ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
work=${keep:-$(mktemp -d)}
mkdir -p "$work"
work=$(realpath "$work")  # the targets change their working directory
[ -n "$keep" ] || trap 'rm -rf "$work"' EXIT

field() { awk -v n="$1" -v col="$2" '$1 == n { print $col }' "$list"; }
timeout_of() { local t; t=$(field "$1" 6); echo "-timeout=${t:-2}"; }

# utime + stime of a process in seconds (fields 14 and 15; the name in field 2 may hold spaces).
cpu_of() {
  sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null |
    awk -v hz="$(getconf CLK_TCK)" '{ printf "%d", ($12 + $13) / hz }'
}

replay_one() {
  local name=$1 program corpus regressions
  program=$(field "$name" 2)
  corpus=$(field "$name" 4)
  regressions=$(field "$name" 5)
  local inputs=()
  for dir in "$corpus" "$regressions"; do
    [ -d "$dir" ] && while IFS= read -r -d '' f; do inputs+=("$f"); done \
      < <(find "$dir" -type f -print0 | sort -z)
  done
  if [ ${#inputs[@]} -eq 0 ]; then
    echo "replay $name: no inputs"
    return 0
  fi
  # Files given one by one are run whole, however long.
  if "$program" $limits $(timeout_of "$name") $extra "${inputs[@]}" \
    >"$work/replay-$name.log" 2>&1; then
    echo "replay $name: ${#inputs[@]} inputs passed"
  else
    echo "replay $name: FAILED; the last input named in the log below"
    tail -n 40 "$work/replay-$name.log"
    return 1
  fi
}

fuzz_one() {
  local name=$1 program maxlen corpus regressions
  program=$(field "$name" 2)
  maxlen=$(field "$name" 3)
  corpus=$(field "$name" 4)
  regressions=$(field "$name" 5)
  mkdir -p "$work/corpus/$name" "$work/artifacts/$name"
  local seeds=()
  for dir in "$corpus" "$regressions"; do [ -d "$dir" ] && seeds+=("$dir"); done
  local status=0 time="-max_total_time=$seconds"
  [ -z "$cpu_seconds" ] || time=""
  "$program" $limits $(timeout_of "$name") -max_len="$maxlen" $time -print_final_stats=1 \
    -artifact_prefix="$work/artifacts/$name/" $extra "$work/corpus/$name" "${seeds[@]}" \
    >"$work/fuzz-$name.log" 2>&1 &
  local pid=$! used=0
  if [ -n "$cpu_seconds" ]; then
    # Stopped with SIGINT once its time is used: libFuzzer then prints its statistics.
    while kill -0 "$pid" 2>/dev/null; do
      used=$(cpu_of "$pid")
      if [ "${used:-0}" -ge "$cpu_seconds" ]; then
        echo "$used" >"$work/cpu-$name"
        kill -INT "$pid"
        break
      fi
      sleep 5
    done
  fi
  wait "$pid" || status=$?
  # An interrupted run that found nothing ends with libFuzzer's code 72 or 130.
  if [ -f "$work/cpu-$name" ] && { [ "$status" = 72 ] || [ "$status" = 130 ]; } &&
    ! grep -q "Test unit written" "$work/fuzz-$name.log"; then
    status=0
  fi
  echo "$status" >"$work/status-$name"
}

# One row of the table from a target's log: executions, exec/s, coverage, features, corpus.
summarise() {
  local name=$1 log=$work/fuzz-$1.log status time=$seconds
  status=$(cat "$work/status-$name" 2>/dev/null || echo "?")
  [ -z "$cpu_seconds" ] || time="$(cat "$work/cpu-$name" 2>/dev/null || echo "?") CPU"
  awk -v name="$name" -v status="$status" -v seconds="$time" '
    /stat::number_of_executed_units:/ { runs = $2 }
    /stat::average_exec_per_sec:/ { rate = $2 }
    / cov: / { for (i = 1; i < NF; i++) { if ($i == "cov:") cov = $(i + 1); if ($i == "ft:") ft = $(i + 1);
                                         if ($i == "corp:") corp = $(i + 1) } }
    END { printf "| %s | %s | %s | %s | %s | %s | %s |\n", name, seconds, runs, rate, cov, ft,
                  status == 0 ? "none" : "FINDING (exit " status ")" }' "$log"
}

failed=0
failed_count=0
if [ "$mode" = replay ]; then
  # The whole-game targets run each input twice, as the test suite's replay does.
  export QUARNEL_FUZZ_TWICE=1
  for name in $targets; do replay_one "$name" || { failed=1; failed_count=$((failed_count + 1)); }; done
  count=$(echo $targets | wc -w)
  echo "fuzz replay: $((count - failed_count)) passed, $failed_count failed"
  exit $failed
fi

running=0
for name in $targets; do
  fuzz_one "$name" &
  running=$((running + 1))
  if [ $running -ge "$parallel" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true

echo "| target | seconds | executions | exec/s | coverage (edges) | features | findings |"
echo "|---|---|---|---|---|---|---|"
for name in $targets; do summarise "$name"; done
for name in $targets; do
  if [ "$(cat "$work/status-$name" 2>/dev/null || echo 1)" != 0 ]; then
    failed=1
    failed_count=$((failed_count + 1))
    echo
    echo "== $name: finding; the end of its log =="
    grep -E "ERROR|SUMMARY|runtime error|fuzz: |Test unit written" "$work/fuzz-$name.log" | head -20
    for artifact in "$work/artifacts/$name"/*; do
      [ -f "$artifact" ] || continue
      echo "input ($(wc -c <"$artifact") bytes, base64): $(head -c 3000 "$artifact" | base64 -w0)"
    done
  fi
done
count=$(echo $targets | wc -w)
echo "fuzz: $((count - failed_count)) passed, $failed_count failed"
exit $failed
