#!/usr/bin/env bash
# test_windows.sh: builds build/windows (korvanth.exe, the test programs that
# run under wine, korvanth-win64.zip) and runs the Windows tests under wine,
# headless: the records' and resources' file tests, the game played to game
# over, and duels of the Windows game with the Linux one (tests/wine, driven
# from the Linux build, which the test command has built before). The wine
# prefix is made once per build folder and kept; one wineserver stays up for
# every run and is stopped at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
step() { echo "test_windows: $1 ($(( SECONDS - started ))s so far)"; }
started=$SECONDS

bash tools/build.sh windows
# The Linux game of the tests that compare or duel with the Windows one
# plays on the release build's install, which its ctest run makes.
[ -f build/release/gamedata/data/korvanth.pac ] ||
  build/release/tools/korvanth_devdata build/release/gamedata
step "built"

export WINEPREFIX="$root/build/windows/wine-prefix"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export SDL_VIDEO_DRIVER=offscreen SDL_RENDER_DRIVER=software SDL_AUDIO_DRIVER=dummy
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
export KORVANTH_WINE="$wine"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$wine" wineboot -i </dev/null >/dev/null 2>&1
  step "wine prefix made"
fi
# Refused when a wineserver already serves the prefix: that one is used.
"$wineserver" -p 2>/dev/null || true
trap '"$wineserver" -k 2>/dev/null || true' EXIT
# The first program of a wineserver's session starts wine's services
# (services.exe, winedevice, plugplay, rpcss), which keep its standard error
# for as long as the server lives: a test program started first would leave
# ctest, or a test reading the output of a game under wine, waiting on a pipe
# that never ends. They start here, on /dev/null, before any test.
"$wine" wineboot </dev/null >/dev/null 2>&1
step "wine's services started"

ctest --test-dir build/windows --output-on-failure -L wine
step "file tests and the pion backend's tests passed under wine"

(cd build/windows/tests &&
  KORVANTH_HOF_KEY_FILE="$root/build/windows/hof_key.txt" WINE="$wine" \
    bash "$root/tools/wine_http_test.sh" ./test_http.exe)
step "HTTP tests passed under wine"

export KORVANTH_WINDOWS_BUILD="$root/build/windows"
build/release/tests/test_wine --gtest_filter='WindowsGame.*'
step "game under wine passed"
build/release/tests/test_wine --gtest_filter='WindowsDuel.*'
step "duels of the Windows and the Linux game passed"
