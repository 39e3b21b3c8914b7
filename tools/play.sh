#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds the game, writes the
# development data into gamedata/ and starts the game on it.
# Any arguments go to the game (for example another install folder).
#
# A second start reuses what is up to date: each step leaves a stamp of its
# inputs and is skipped while the stamp matches. The set-up's stamp is the
# set-up script itself, the build's the list of source files with their sizes
# and times, the data's the data tool's binary and the outside programs it
# runs (the tool writes the same bytes from the same inputs).
set -euo pipefail
cd "$(dirname "$0")/.."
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

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no display; running in a virtual X server (xvfb-run)"
  exec xvfb-run -a -s "-screen 0 1280x1024x24" build/release/korvanth "$@"
fi
exec build/release/korvanth "$@"
