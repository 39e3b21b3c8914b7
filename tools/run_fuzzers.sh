#!/usr/bin/env bash
# run_fuzzers.sh <build dir> [seconds]: runs every fuzz target of the build
# for the time given (default 20 s, or KORVANTH_FUZZ_SECONDS), on its saved
# corpus and its seeds under tests/fuzz/seeds, the targets side by side, one
# per core. A finding is kept under the build folder and its log is shown.
set -euo pipefail
cd "$(dirname "$0")/.."
build="$1"
seconds=${2:-${KORVANTH_FUZZ_SECONDS:-20}}
find "$build/tests/fuzz" -maxdepth 1 -name 'fuzz_*' -type f -perm -u+x -printf '%f\n' | sort |
  xargs -P "$(nproc)" -I{} sh -c '
    name=$1 build=$2 seconds=$3
    corpus="$build/corpus/$name" seeds="tests/fuzz/seeds/${name#fuzz_}" log="$build/$name.log"
    mkdir -p "$corpus"
    if [ -d "$seeds" ]; then set -- "$corpus" "$seeds"; else set -- "$corpus"; fi
    if ! "$build/tests/fuzz/$name" -max_total_time="$seconds" -print_final_stats=1 \
         -artifact_prefix="$build/" "$@" > "$log" 2>&1; then
      tail -n 40 "$log" >&2
      echo "fuzz: $name failed" >&2
      exit 1
    fi
    echo "fuzz: $name ran ${seconds}s, $(sed -n "s/^stat::number_of_executed_units: *//p" "$log") inputs"' \
    _ {} "$build" "$seconds"
