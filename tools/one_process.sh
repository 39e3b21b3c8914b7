#!/usr/bin/env bash
# one_process.sh <build dir> [seed...]: runs each test binary of the build as
# a single process, shuffled with each seed (default 1215), the binaries side
# by side. A test that leaves global state behind makes a later one fail
# here, where ctest gives every test a fresh process. Run ctest on the build
# first: it generates the install the end-to-end tests play on. The
# end-to-end runs (suites named *Run) are left out: each plays the game in a
# child process of its own, so they cannot leak state into this one, and
# running them a second time would only double the slowest part of the suite.
# So are the data tool's repeat checks and the duels against the aiortc
# peer, which only drive child processes, and test_wine, which plays the
# Windows build under wine as tools/test_windows.sh sets it up.
set -euo pipefail
dir="$1/tests"
shift
seeds=("${@:-1215}")
jobs=$(nproc)
status=0
# The slowest programs first (under the sanitizers test_tools alone takes
# two minutes): started last, one of them would run alone at the end while
# the other cores wait.
slowest=(test_tools test_frontend test_flow test_online test_app)
programs() {
  local p
  for p in "${slowest[@]}"; do [ -x "$dir/$p" ] && echo "$p"; done
  find "$dir" -maxdepth 1 -name 'test_*' ! -name test_wine -type f -perm -u+x -printf '%f\n' | sort |
    grep -vxF "${slowest[@]/#/-e}"
}
for seed in "${seeds[@]}"; do
  programs |
    xargs -P "$jobs" -I{} sh -c '
      log="$1.one-process-$3.log"
      if ! (cd "$2" && "./$1" --gtest_shuffle --gtest_random_seed="$3" --gtest_brief=1 --gtest_filter="-*Run.*:PicturesGeneration.SameBytesOnEveryRun:SoundData.GenerationIsRepeatable:DuelAiortc.*") > "$2/$log" 2>&1; then
        tail -n 60 "$2/$log" >&2
        echo "one process: $1 failed with seed $3 (log: $2/$log)" >&2
        exit 1
      fi
      echo "one process: $1 passed with seed $3"' _ {} "$dir" "$seed" || status=1
done
exit $status
