#!/usr/bin/env bash
# Measures the time from exec to the first presented frame: a preloaded shim ends the game at
# its first SDL_UpdateWindowSurface or SDL_GL_SwapWindow and prints the time, which is taken
# against the time just before exec. Rounds alternate the renderers; prints each round and the
# median per renderer.
#
#   tools/first_frame.sh [--build DIR] [--rounds N]
#
# Runs under xvfb-run when no display is set.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/normal
rounds=9
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    *) echo "usage: $0 [--build DIR] [--rounds N]" >&2; exit 2 ;;
  esac
done
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" --build "$build" --rounds "$rounds"
fi

game=$(realpath "$build/main/quarnel")
data=$(realpath "$build/sample-data")
[ -x "$game" ] || { echo "no game at $game" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O2 -shared -fPIC -o "$work/shim.so" tools/first_frame_shim.c
cp -r "$data" "$work/data"

round() {
  local renderer=$1
  (cd "$work/data" && start=$(date +%s%N) &&
    out=$(SDL_AUDIODRIVER=dummy LD_PRELOAD="$work/shim.so" "$game" "$renderer" 2>&1 |
      sed -n 's/^first-present //p') &&
    [ -n "$out" ] && echo $(((out - start) / 100000)) | sed 's/.$/.&/')
}

declare -A times
for ((i = 0; i < rounds; ++i)); do
  for renderer in sw gl; do
    t=$(round "$renderer") || t=failed
    echo "$renderer round $i: $t ms"
    times[$renderer]+="$t "
  done
done
for renderer in sw gl; do
  echo "$renderer median: $(echo ${times[$renderer]} | tr ' ' '\n' | sort -n |
    awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }') ms"
done
