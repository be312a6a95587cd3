#!/usr/bin/env bash
# A soak of the running game: the scripted game (tests/programs/scripted_game.cpp) of a
# sanitizer build plays a seeded random input on a copy of the sample data, in debug mode on the
# software renderer with SDL's dummy drivers: keys, clicks, console commands from a list, level
# changes between the sample locations "01_port" and "02__arena", quick saves (Ctrl+S) and quick
# loads (Ctrl+L). It passes when the game ends by itself with code 0, the sanitizers reported
# nothing (leaks included), game.log holds no error, and the resident memory's median over the
# last minute is less than 5 % above its median over the first minute after the warm-up.
#
#   tools/soak.sh [--build DIR] [--seed N] [--seconds N] [--warmup N] [--keep DIR]
#
#   --build DIR   a build with the tests and QUARNEL_SANITIZE (default build/sanitize, made and
#                 built when missing)
#   --seed N      the random input's seed (default 1); the same seed plays the same input
#   --seconds N   the input's length (default 600)
#   --warmup N    resident memory is measured from here on (default: 60, or a third of a
#                 shorter run, and at least 10 s after the warm-up's own steps)
#   --keep DIR    keeps the game folder (game.log, the input, the memory samples) there
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/sanitize
seed=1
seconds=600
warmup=""
keep=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --warmup) warmup=$2; shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    *) sed -n '2,20p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2 ;;
  esac
done
warmup_given=$warmup
[ -n "$warmup" ] || warmup=$((seconds >= 180 ? 60 : seconds / 3))

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DQUARNEL_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j 4 --target quarnel_scripted_game sample_data >/dev/null
game=$(realpath "$build/tests/quarnel_scripted_game")
data=$(realpath "$build/sample-data")

if [ -n "$keep" ]; then
  rm -rf "$keep"
  mkdir -p "$keep"
  folder=$(realpath "$keep")
else
  folder=$(mktemp -d)
  trap 'rm -rf "$folder"' EXIT
fi
cp -r "$data/." "$folder/"
sed -i 's/^vsync=.*/vsync=0/' "$folder/settings.ini"

# The input: a step list for the scripted game, drawn from the seed. Each step's time is
# counted as the scripted game takes it (a key 160 ms, text 80 ms, a click 200 ms, a load about
# half a second), and the steps go on until the length is reached. The warm-up visits both
# locations and saves and loads in each before the random part.
input=$(awk -v seed="$seed" -v length_ms=$((seconds * 1000)) '
  function pick(n) { return int(rand() * n) }
  function step(text, ms) { steps = steps ";" text; total += ms }
  function key(raw) { step("key " raw, 160) }
  function console(line) { key("0x4b"); step("text " line, 80); key("0x44"); key("0x4b") }
  # The console closes once the location has loaded and faded in: keys pressed during a load or
  # a transition are dropped, and a dropped F11 would leave the console open for every later
  # key (the log line comes before the fade-in, which takes well under the wait after it).
  function level(name) {
    key("0x4b"); step("text level " name, 80); step("mark", 0); key("0x44")
    step("log TxtMan - cleanup", 400); step("sleep 1500", 1500); key("0x4b")
  }
  function ctrl(raw) { step("down 0x66", 80); key(raw); step("up 0x66", 80) }
  function quicksave() { ctrl("0x21"); step("sleep 300", 300) }
  # Keys pressed during the load are dropped too: the next step waits until it has ended.
  function quickload() {
    step("mark", 0); ctrl("0x28"); step("log Loading level objects", 600); step("sleep 2000", 2000)
  }
  BEGIN {
    srand(seed)
    # Arrows, space, Tab, Esc, Enter, Backspace, letters, digits, F1-F6 and F9-F10.
    nkeys = split("0x4c 0x4d 0x4e 0x4f 0x40 0x42 0x45 0x44 0x41 0x20 0x21 0x22 0x23 0x24 " \
                  "0x25 0x26 0x27 0x28 0x10 0x11 0x12 0x13 0x14 0x15 0x16 0x17 0x18 0x19 " \
                  "0x31 0x32 0x33 0x34 0x35 0x36 0x01 0x02 0x03 0x04 0x05 0x50 0x51 0x52 " \
                  "0x53 0x54 0x55 0x58 0x59", keys, " ")
    ncommands = split("help|list|index|heal|gamma|gamma 1.2|gamma 1.0|LogicRateF 30|" \
                      "LogicRateF 60|vid_describemodes|invalltex|show_bounding_boxes 1|" \
                      "show_bounding_boxes 0|disable_animations 1|disable_animations 0|" \
                      "grid_mode 1|grid_mode 0|no_sound|actor_shadow_size 1.5|" \
                      "actor_shadow_size 1.0", commands, "|")
    nlevels = split("01_port 02__arena", levels, " ")
    steps = "log Main loop started;sleep 500"
    total = 500
    # Within the warm-up, each location, a save and a load of each once. The game opens on the
    # menu, whose first item, new game, starts the courtyard and closes it.
    step("mark", 0); key("0x44"); step("log TxtMan - cleanup", 400); step("sleep 1500", 1500)
    quicksave(); level("02__arena"); quicksave(); quickload()
    level("01_port"); quicksave(); quickload()
    warm = total
    while (total < length_ms) {
      r = pick(100)
      if (r < 40) key(keys[1 + pick(nkeys)])
      else if (r < 70) step("click " pick(640) " " pick(480) " " (pick(4) == 0 ? 3 : 1), 200)
      else if (r < 80) console(commands[1 + pick(ncommands)])
      else if (r < 85) level(levels[1 + pick(nlevels)])
      else if (r < 90) quicksave()
      else if (r < 94) quickload()
      else { ms = 50 + pick(400); step("sleep " ms, ms) }
    }
    print int(warm / 1000) + 1
    print steps ";quit"
  }')
# The first line: how long the warm-up's own steps take; by default memory is measured from 10 s
# after them at the earliest.
warm_steps=$(head -n 1 <<<"$input")
input=$(tail -n +2 <<<"$input")
[ -n "$warmup_given" ] || [ "$warmup" -ge $((warm_steps + 10)) ] || warmup=$((warm_steps + 10))
echo "$input" >"$folder/soak-input.txt"

export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# A small quarantine, so that the sanitizer's own memory (what it holds of freed blocks) settles
# within the warm-up.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:intercept_tls_get_addr=0:quarantine_size_mb=4}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/.ci/lsan.supp:print_suppressions=0}

start=$(date +%s)
(cd "$folder" && QUARNEL_SCRIPTED_INPUT="$input" exec "$game" sw tolb318459 \
  >"$folder/stdout.txt" 2>"$folder/stderr.txt") &
pid=$!
# Resident memory (kB) every 2 s: seconds since the start, VmRSS, its anonymous part (the heap
# and the sanitizers' own, without the program's and libraries' pages), then how many lines
# game.log holds, which ties a rise to what the game was doing (which location, a save).
: >"$folder/rss.txt"
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS:/ { r = $2 } /^RssAnon:/ { a = $2 } END { if (r != "") print r, a + 0 }' \
    "/proc/$pid/status" 2>/dev/null || true)
  lines=$( (wc -l <"$folder/game.log") 2>/dev/null || echo 0)
  [ -z "$rss" ] || echo "$(($(date +%s) - start)) $rss $lines" >>"$folder/rss.txt"
  sleep 2
done
code=0
wait "$pid" || code=$?
elapsed=$(($(date +%s) - start))

failed=0
fail() { echo "soak: $*"; failed=1; }
[ "$code" = 0 ] || fail "the game ended with code $code"
if grep -qE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: " \
  "$folder/stderr.txt"; then
  fail "the sanitizers reported:"
  grep -E "ERROR|runtime error|SUMMARY" "$folder/stderr.txt" | head -20
fi
# What the game logs when something failed: fatal errors and assertions, failed loads and
# saves, script errors and refused lines.
errors=$(grep -ciE "error|assert|fail|currupt|corrupt|could not|unable" "$folder/game.log" || true)
if [ "$errors" != 0 ]; then
  fail "game.log holds $errors error line(s):"
  grep -iE "error|assert|fail|currupt|corrupt|could not|unable" "$folder/game.log" | head -20
fi
# Memory after the warm-up: the median of its first window (a minute, or a third of a shorter
# rest) against the median of the last one, so that a level change's or a load's passing peak
# (ASan's quarantine holds what was freed) is not counted as growth; a leak moves the median.
read -r base peak last < <(awk -v from="$warmup" '$1 >= from { t[n + 0] = $1; m[n + 0] = $2; n++ }
  function median(lo, hi,   k, i, j, v, x) {
    k = 0
    for (i = 0; i < n; i++) if (t[i] >= lo && t[i] <= hi) v[k++] = m[i]
    for (i = 1; i < k; i++) { x = v[i]; for (j = i - 1; j >= 0 && v[j] > x; j--) v[j + 1] = v[j]; v[j + 1] = x }
    return k == 0 ? 0 : v[int(k / 2)]
  }
  END {
    if (n == 0) { print 0, 0, 0; exit }
    w = (t[n - 1] - t[0]) / 3; if (w > 60) w = 60
    peak = 0; for (i = 0; i < n; i++) if (m[i] > peak) peak = m[i]
    print median(t[0], t[0] + w), peak, median(t[n - 1] - w, t[n - 1])
  }' "$folder/rss.txt")
growth=$(awk -v b="$base" -v l="$last" 'BEGIN { printf "%.1f", (b > 0 ? 100 * (l - b) / b : 0) }')
[ "$base" != 0 ] || fail "no memory sample after the warm-up of $warmup s"
awk -v g="$growth" 'BEGIN { exit !(g >= 5) }' && fail "resident memory grew by $growth % after the warm-up"
steps=$(tr ';' '\n' <<<"$input" | wc -l)

echo "soak: seed $seed, $seconds s of input ($steps steps) in $elapsed s, exit code $code;" \
  "resident memory (medians) after the warm-up of $warmup s $((base / 1024)) MB, at the end" \
  "$((last / 1024)) MB, highest $((peak / 1024)) MB: growth $growth %; game.log: $(wc -l <"$folder/game.log")" \
  "lines, $errors errors"
exit $failed
