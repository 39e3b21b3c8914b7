#!/usr/bin/env bash
# wine_http_test.sh <test program .exe> [its arguments...]: runs the Windows
# build's HTTP tests under wine against the servers they need, which a
# Windows program under wine cannot start itself: the HTTP test server, the
# same behind its self-signed certificate, and the stand-in of the site (the
# arguments tests/platform/http_test.cpp gives them on Linux). Each port goes
# to the program in KORVANTH_TEST_<NAME>_PORT; the servers end with this
# script. The program runs in its own folder, so that wine's current drive is
# the one that holds this tree and the program reaches the tree's files by
# their Linux paths.
# Environment: WINEPREFIX (default: wine-prefix beside the program, made on
# first use), KORVANTH_HOF_KEY_FILE (default: hof_key.txt beside the program).
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 <test program .exe> [arguments...]" >&2; exit 2; }
tree=$(cd "$(dirname "$0")/.." && pwd)
exe=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
shift
here=$(dirname "$exe")
wine=${WINE:-$(command -v wine64 || echo /usr/lib/wine/wine64)}
export WINEPREFIX=${WINEPREFIX:-$here/wine-prefix} WINEDEBUG=${WINEDEBUG:--all}
key=${KORVANTH_HOF_KEY_FILE:-$here/hof_key.txt}
python=/usr/bin/python3
[ -x "$python" ] || python=python3

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$wine" wineboot -i >/dev/null 2>&1
fi

# start_server NAME ARGS...: the server's port in KORVANTH_TEST_NAME_PORT; its
# stdin is a pipe held open by this script, so it ends when the script does.
pids=()
cleanup() {
  for fd in "${fds[@]:-}"; do [ -n "$fd" ] && exec {fd}>&- || true; done
  for pid in "${pids[@]:-}"; do [ -n "$pid" ] && wait "$pid" 2>/dev/null || true; done
}
fds=()
trap cleanup EXIT
start_server() {
  local name=$1 dir fifo_in fifo_out fd port
  shift
  dir=$(mktemp -d)
  mkfifo "$dir/in" "$dir/out"
  "$python" "$@" <"$dir/in" >"$dir/out" 2>/dev/null &
  pids+=($!)
  exec {fd}>"$dir/in"
  fds+=("$fd")
  read -r port <"$dir/out"
  rm -rf "$dir"
  [ -n "$port" ] || { echo "wine_http_test: the $name server did not start" >&2; exit 1; }
  export "KORVANTH_TEST_${name}_PORT=$port"
}
start_server HTTP "$tree/tests/platform/http_server.py"
start_server HTTPS "$tree/tests/platform/http_server.py" --tls "$tree/tests/platform/fixtures/self_signed.pem"
start_server SITE "$tree/tools/site/site.py" --hof-key-file "$key" \
  --wavesets "$tree/tests/platform/fixtures/wavesets"

cd "$here"
"$wine" "$exe" "$@"
