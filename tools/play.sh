#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds the game, writes the
# development data into gamedata/ and starts the game on it.
# Any arguments go to the game (for example another install folder).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
bash tools/build.sh release korvanth korvanth_devdata
build/release/tools/korvanth_devdata gamedata
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no display; running in a virtual X server (xvfb-run)"
  exec xvfb-run -a -s "-screen 0 1280x1024x24" build/release/korvanth "$@"
fi
exec build/release/korvanth "$@"
