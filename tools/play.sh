#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds the game, writes the
# development data into gamedata/ and starts the game on it.
# Any arguments go to the game (for example another install folder), except
# --site: it starts the local stand-in of the game's web site (tools/site/)
# on 127.0.0.1 first and points the game's site, hall-of-fame and news
# addresses at it; the stand-in ends with the game, and its log of requests
# is build/release/site-log.jsonl.
#
# A second start reuses what is up to date: each step leaves a stamp of its
# inputs and is skipped while the stamp matches. The set-up's stamp is the
# set-up script itself, the build's the list of source files with their sizes
# and times, the data's the data tool's binary and the outside programs it
# runs (the tool writes the same bytes from the same inputs).
set -euo pipefail
cd "$(dirname "$0")/.."
site=0
game_args=()
for arg in "$@"; do
  if [ "$arg" = --site ]; then site=1; else game_args+=("$arg"); fi
done
stamps=build/release/play-stamps
mkdir -p "$stamps"

# True when the stamp file $1 holds the text $2.
stamp_matches() { [ -f "$1" ] && [ "$(cat "$1")" = "$2" ]; }

setup_inputs() {
  sha256sum tools/setup.sh
  readlink -f /opt/korvanth-sdl3/current /opt/korvanth-stb/current 2>/dev/null || true
}

build_inputs() {
  find CMakeLists.txt cmake src tools/CMakeLists.txt tools/devdata tests/CMakeLists.txt \
       bench/CMakeLists.txt -type f -printf '%p %s %T@\n' 2>/dev/null | LC_ALL=C sort
  ls -l build/release/korvanth build/release/tools/korvanth_devdata 2>/dev/null || true
}

data_inputs() {
  sha256sum build/release/tools/korvanth_devdata
  dpkg-query -W -f='${Package} ${Version}\n' espeak-ng lame vorbis-tools fonts-dejavu-core 2>/dev/null || true
  if [ -f gamedata/data/korvanth.pac ]; then echo "pack present"; fi
}

state=$(setup_inputs)
if ! stamp_matches "$stamps/setup" "$state"; then
  bash tools/setup.sh
  setup_inputs > "$stamps/setup"
fi

state=$(build_inputs | sha256sum)
if ! stamp_matches "$stamps/build" "$state"; then
  bash tools/build.sh release korvanth korvanth_devdata
  build_inputs | sha256sum > "$stamps/build"
fi

state=$(data_inputs | sha256sum)
if ! stamp_matches gamedata/devdata.stamp "$state"; then
  rm -f gamedata/devdata.stamp
  build/release/tools/korvanth_devdata gamedata
  data_inputs | sha256sum > gamedata/devdata.stamp
fi

run_game() {
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "play: no display; running in a virtual X server (xvfb-run)"
    xvfb-run -a -s "-screen 0 1280x1024x24" build/release/korvanth "$@"
  else
    build/release/korvanth "$@"
  fi
}

if [ "$site" = 0 ]; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "play: no display; running in a virtual X server (xvfb-run)"
    exec xvfb-run -a -s "-screen 0 1280x1024x24" build/release/korvanth "${game_args[@]}"
  fi
  exec build/release/korvanth "${game_args[@]}"
fi

# The stand-in takes the hall-of-fame key this build was made with, and the
# development data's news and wave sets when the data has them.
site_args=(--hof-key-file build/release/hof_key.txt --log build/release/site-log.jsonl)
if [ -f tools/site/news.py ] && [ -f gamedata/site/news.txt ]; then
  site_args+=(--news gamedata/site/news.txt)
fi
if [ -f tools/site/wavesets.py ] && [ -d gamedata/site/wavesets ]; then
  site_args+=(--wavesets gamedata/site/wavesets)
fi
coproc SITE { exec python3 tools/site/site.py "${site_args[@]}"; }
if ! read -r port <&"${SITE[0]}" || [ -z "$port" ]; then
  echo "play: the stand-in site did not start" >&2
  exit 1
fi
export KORVANTH_SITE_URL="http://127.0.0.1:$port"
export KORVANTH_HOF_URL="$KORVANTH_SITE_URL/api/hof.php"
export KORVANTH_NEWS_URL="$KORVANTH_SITE_URL/api/news.php"
export KORVANTH_ALLOW_LOOPBACK_HTTP=1
echo "play: the stand-in site serves $KORVANTH_SITE_URL (its log: build/release/site-log.jsonl)"
site_in=${SITE[1]}
site_pid=$SITE_PID
status=0
run_game "${game_args[@]}" {site_in}>&- || status=$?
# Its stdin closed, the stand-in ends.
exec {site_in}>&-
wait "$site_pid" 2>/dev/null || true
exit "$status"
