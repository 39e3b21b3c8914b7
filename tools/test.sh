#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, then builds and runs the
# whole test suite: a normal build, a build under AddressSanitizer and
# UndefinedBehaviorSanitizer, and each fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
step() { echo "test: $1 ($(( SECONDS - started )) s so far)"; }
# Every include points down the order of the libraries; checked first, as
# it takes a second and names the file and the rule. Its self-test shows it
# catching an upward include of each form.
bash tools/check_layers.sh --self-test
bash tools/check_layers.sh
# Each namespace is opened in one folder of src/, so its name says where
# it lives; the self-test shows a namespace of two folders named.
bash tools/check_namespaces.sh --self-test
bash tools/check_namespaces.sh
bash tools/setup.sh
# The tree keeps .clang-format's layout.
bash tools/check_format.sh
step "set up"

jobs=$(nproc)
# Both installs are written afresh, whatever a filtered run left: the
# repeatability tests compare two runs of the data tool.
export KORVANTH_FRESH_GAMEDATA=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

bash tools/build.sh release
step "normal build made"
ctest --test-dir build/release --output-on-failure -j"$jobs"
step "normal tests passed"
# Each test binary once more as one process, shuffled: no test leans on
# what an earlier one left behind.
bash tools/one_process.sh build/release
step "normal tests passed as one process a program"
# The Windows build and its tests under wine, driven from the release build.
bash tools/test_windows.sh
step "Windows tests passed"

bash tools/build.sh sanitize
step "sanitizer build made"
# The games play on the frame clock and compute rather than wait, but for
# the few whose subject is real time: twice as many tests as cores keep the
# cores busy while those wait.
# The data tool already runs once under the sanitizers, to make the install
# the tests play on; that a second run writes the same bytes is checked in
# the normal build only, as is that a scripted run gives the same captures
# on a machine kept busy (four games, two of them under a busy loop a core).
ctest --test-dir build/sanitize --output-on-failure -j"$((jobs * 2))" \
  -E '^(devdata_generate_again|PicturesGeneration\.SameBytesOnEveryRun|SoundData\.GenerationIsRepeatable|FrameClockRun\..*)$'
step "sanitizer tests passed"
bash tools/one_process.sh build/sanitize
step "sanitizer tests passed as one process a program"

bash tools/build.sh fuzz
step "fuzz build made"
bash tools/run_fuzzers.sh build/fuzz
step "all passed"
