#!/usr/bin/env bash
# build.sh <kind> [targets...]: configures and builds build/<kind>.
# Kinds: release (the game, tools, tests, benchmark), sanitize (ASan+UBSan
# tests), fuzz (libFuzzer targets, clang).
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}; shift || true
case "$kind" in
  release)  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  sanitize) flags=(-DCMAKE_BUILD_TYPE=Debug -DKORVANTH_SANITIZE=ON) ;;
  fuzz)     flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANTH_FUZZ=ON
                   -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  *) echo "build.sh: unknown kind $kind" >&2; exit 2 ;;
esac
cmake -S . -B "build/$kind" -G Ninja "${flags[@]}" >/dev/null
if [ $# -gt 0 ]; then
  cmake --build "build/$kind" -j"$(nproc)" --target "$@"
else
  cmake --build "build/$kind" -j"$(nproc)"
fi
