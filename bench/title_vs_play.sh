#!/usr/bin/env bash
# title_vs_play.sh [renderer]: the title and play at once, each game under an
# X server of its own at 800x600 and on two cores of its own, and the CPU
# seconds each game process spends a minute, measured over 40 s once both
# have run 15 s. The renderer is SDL's name for it (opengl, software, ...);
# without one SDL picks as it does for a player. Where Xvfb has no GPU,
# OpenGL runs on the processor (Mesa's llvmpipe).
#
# Each game starts on a fresh data folder with --prael: Escape closes the
# presets offer, and the play game then presses Space. A capture of each at
# frame 3000 shows what was measured: look at them.
# Needs build/release/korvanth, build/release/gamedata (tools/play.sh or
# the test command make both), Xvfb and four cores; TITLE_CORES and
# PLAY_CORES (0,1 and 2,3) name others.
set -euo pipefail
cd "$(dirname "$0")/.."
renderer=${1:-}
game=$PWD/build/release/korvanth
data=$PWD/build/release/gamedata
out=$PWD/build/release/title-vs-play
rm -rf "$out"
mkdir -p "$out"
servers=()
declare -A games
trap 'kill "${games[@]}" "${servers[@]}" 2>/dev/null || true' EXIT

# start NAME CORES KEYS: an X server on a display it picks itself among the
# free ones, then the game on it once the server takes connections.
start() {
  mkdir -p "$out/$1/data" "$out/$1/run"
  local number="$out/$1/display"
  : >"$number"
  # Xvfb writes its display number to fd 3 once it is ready.
  Xvfb -displayfd 3 -screen 0 1024x768x24 3>"$number" >"$out/$1/xvfb.log" 2>&1 &
  local server=$!
  servers+=($server)
  local display=""
  for _ in $(seq 100); do
    display=$(tr -d '\n' <"$number")
    [ -n "$display" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$display" ]; then
    echo "title_vs_play: the X server for the $1 game did not start; see $out/$1/xvfb.log" >&2
    exit 1
  fi
  local env=(DISPLAY=":$display" SDL_VIDEO_DRIVER=x11 SDL_AUDIO_DRIVER=dummy KORVANTH_DATA="$out/$1/data"
             KORVANTH_KEYS="$3" KORVANTH_SHOTS=3000)
  [ -n "$renderer" ] && env+=(SDL_RENDER_DRIVER="$renderer")
  # exec all the way down: $! is the game's own process.
  (cd "$out/$1/run" && exec env "${env[@]}" taskset -c "$2" "$game" "$data" --prael >"$out/$1/log" 2>&1) &
  games[$1]=$!
}

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

start title "${TITLE_CORES:-0,1}" "280-285:24"
start play "${PLAY_CORES:-2,3}" "280-285:24,420-425:4"
sleep 15
declare -A before
for name in title play; do before[$name]=$(ticks "${games[$name]}"); done
sleep 40
hz=$(getconf CLK_TCK)
for name in title play; do
  awk -v n="$name" -v a="${before[$name]}" -v b="$(ticks "${games[$name]}")" -v hz="$hz" \
    'BEGIN { printf "%-5s %5.1f CPU s/min\n", n, (b - a) / hz * 60 / 40 }'
done
echo "captures: $out/title/run/shot_03000.bmp, $out/play/run/shot_03000.bmp"
