#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, then builds and runs the
# whole test suite: a normal build, a build under AddressSanitizer and
# UndefinedBehaviorSanitizer, and each fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
# Every include points down the order of the libraries; checked first, as
# it takes a second and names the file and the rule. Its self-test shows it
# catching an upward include of each form.
bash tools/check_layers.sh --self-test
bash tools/check_layers.sh
bash tools/setup.sh
# The tree keeps .clang-format's layout.
bash tools/check_format.sh

jobs=$(nproc)
# Both installs are written afresh, whatever a filtered run left: the
# repeatability tests compare two runs of the data tool.
export KORVANTH_FRESH_GAMEDATA=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

bash tools/build.sh release
ctest --test-dir build/release --output-on-failure -j"$jobs"
# Each test binary once more as one process, shuffled: no test leans on
# what an earlier one left behind.
bash tools/one_process.sh build/release
# The Windows build and its tests under wine, driven from the release build.
bash tools/test_windows.sh

bash tools/build.sh sanitize
# Under the sanitizers the games played in real time wait on their frames
# more than they compute: twice as many tests as cores keep the cores busy
# (on two cores the step took 9.5 min so; the normal build's tests, which
# compute more, gained nothing from it).
# The data tool already runs once under the sanitizers, to make the install
# the tests play on; that a second run writes the same bytes is checked in
# the normal build only.
ctest --test-dir build/sanitize --output-on-failure -j"$((jobs * 2))" \
  -E '^(devdata_generate_again|PicturesGeneration\.SameBytesOnEveryRun|SoundData\.GenerationIsRepeatable)$'
bash tools/one_process.sh build/sanitize

bash tools/build.sh fuzz
bash tools/run_fuzzers.sh build/fuzz
echo "test: all passed"
