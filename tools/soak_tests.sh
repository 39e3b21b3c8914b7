#!/usr/bin/env bash
# soak_tests.sh [N]: a flake check to run by hand. Runs the end-to-end tests
# of the normal build (the games and duels played in processes of their own,
# the window, audio and music runs) N times over (default 5) while one busy
# loop per core keeps the machine loaded, and names every test that failed
# at least once. Needs build/release, as tools/test.sh or
# `tools/build.sh release` leave it; each round's log is in build/release/soak.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
build=build/release
pattern='Run\.|^DuelAiortc\.|EndToEnd\.|^TitleOn|^PlatformTest\.|^Screenshot\.|^Splash\.|^RtcGstLink\.|^DuelOverTcp\.'
out=$build/soak
rm -rf "$out"
mkdir -p "$out"
: >"$out/failed"

busy=()
trap 'kill "${busy[@]}" 2>/dev/null || true' EXIT
for _ in $(seq "$(nproc)"); do
  (while :; do :; done) &
  busy+=($!)
done

for round in $(seq "$rounds"); do
  log=$out/round$round.log
  if ctest --test-dir "$build" -R "$pattern" -j"$(nproc)" --output-on-failure >"$log" 2>&1; then
    echo "soak: round $round of $rounds passed ($(grep -c ' Passed ' "$log") tests)"
  else
    echo "soak: round $round of $rounds had failures; see $log"
    # ctest's summary lists each as "<number> - <name> (<reason>)".
    awk '/The following tests FAILED:/ {list = 1; next}
         list && / - / {sub(/^[ \t]*[0-9]+ - /, ""); print}' "$log" >>"$out/failed"
  fi
done

if [ -s "$out/failed" ]; then
  echo "soak: tests that failed at least once (times failed, name):"
  sort "$out/failed" | uniq -c | sort -rn
  exit 1
fi
echo "soak: no test failed in $rounds rounds"
