#!/usr/bin/env bash
# Measures the CPU the idle game uses: starts quarnel on a copy of the sample data with each
# renderer and vsync setting, at the title and in the sample courtyard, reads utime+stime from
# /proc/<pid>/stat over a few seconds, closes the game (SIGTERM, which it takes as the window's
# close) and prints a markdown table.
#
#   tools/idle_cpu.sh [--build DIR] [--seconds N] [--driver x11|offscreen] [--where LIST]
#                     [--renderers LIST] [--vsync LIST]
#
# --where takes "title", "courtyard" or both (the default, "title courtyard"). The courtyard is
# the menu's new game: Enter is pressed in the window with xdotool, so it needs the x11 driver.
# --renderers takes "sw", "gl" or both (the default), --vsync "0", "1" or both (the default).
#
# Without --build it builds the game as ./run.sh does (build/release). The x11 driver runs under
# xvfb-run when no display is set; offscreen needs no X server.
set -euo pipefail
cd "$(dirname "$0")/.."

build=""
seconds=5
warmup=2
driver=x11
where="title courtyard"
renderers="sw gl"
vsyncs="0 1"
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --driver) driver=$2; shift 2 ;;
    --where) where=$2; shift 2 ;;
    --renderers) renderers=$2; shift 2 ;;
    --vsync) vsyncs=$2; shift 2 ;;
    *) echo "usage: $0 [--build DIR] [--seconds N] [--driver x11|offscreen] [--where LIST]" \
         "[--renderers LIST] [--vsync LIST]" >&2
       exit 2 ;;
  esac
done

if [ "$driver" = x11 ] && [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" ${build:+--build "$build"} \
    --seconds "$seconds" --driver x11 --where "$where" --renderers "$renderers" --vsync "$vsyncs"
fi
if [ "$driver" != x11 ] && [[ " $where " == *" courtyard "* ]]; then
  echo "the courtyard needs the x11 driver (Enter is sent with xdotool)" >&2
  exit 2
fi

if [ -z "$build" ]; then
  build=build/release
  bash .ci/install-deps
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUARNEL_TESTS=OFF >/dev/null
  cmake --build "$build" -j "$(nproc)" >/dev/null
fi
game=$(realpath "$build/main/quarnel")
data=$(realpath "$build/sample-data")
[ -x "$game" ] || { echo "no game at $game" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ticks_per_second=$(getconf CLK_TCK)

# utime + stime in clock ticks (fields 14 and 15; the name in field 2 may hold spaces).
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }
now() { date +%s.%N; }

# The menu's first item, new game, loads the courtyard; the load and its fade-in end within the
# wait after the key.
enter_courtyard() {
  local pid=$1 window
  window=$(xdotool search --sync --pid "$pid" 2>/dev/null | head -n 1)
  xdotool windowfocus --sync "$window" key --clearmodifiers Return
  sleep 4
}

measure() {
  local place=$1 renderer=$2 vsync=$3 run="$work/$1-$2-$3"
  cp -r "$data" "$run"
  # The start-up movies would fill the warm-up; the idle game is measured.
  rm -rf "$run/avi"
  sed -i "s/^vsync=.*/vsync=$vsync/" "$run/settings.ini"
  (cd "$run" && SDL_VIDEODRIVER=$driver SDL_AUDIODRIVER=dummy exec "$game" "$renderer" \
    >"$run/out.txt" 2>&1) &
  local pid=$!
  sleep "$warmup"
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "| $place | $renderer | $vsync | the game ended early: $(tr '\n' ' ' <"$run/out.txt") | | | |"
    return
  fi
  [ "$place" = title ] || enter_courtyard "$pid"
  local t0 c0 t1 c1
  t0=$(now); c0=$(cpu_ticks "$pid")
  sleep "$seconds"
  t1=$(now); c1=$(cpu_ticks "$pid")
  local threads llvmpipe
  threads=$(ls "/proc/$pid/task" | wc -l)
  llvmpipe=$(cat /proc/"$pid"/task/*/comm | grep -c '^llvmpipe' || true)
  kill -TERM "$pid"
  local code=0
  wait "$pid" || code=$?
  awk -v p="$place" -v r="$renderer" -v v="$vsync" -v d=$((c1 - c0)) -v hz="$ticks_per_second" \
    -v t0="$t0" -v t1="$t1" -v n="$threads" -v l="$llvmpipe" -v code="$code" \
    'BEGIN { printf "| %s | %s | %s | %.1f | %d | %d | %s |\n", p, r, v, 100 * d / hz / (t1 - t0), n, l, code }'
}

echo "Driver: $driver, $seconds s measured after $warmup s, game: $game"
echo
echo "| where | renderer | vsync | CPU, % of one core | threads | of them llvmpipe | exit code |"
echo "|---|---|---|---|---|---|---|"
for place in $where; do
  for renderer in $renderers; do
    for vsync in $vsyncs; do
      measure "$place" "$renderer" "$vsync"
    done
  done
done
