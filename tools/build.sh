#!/usr/bin/env bash
# build.sh <kind> [targets...]: configures and builds build/<kind>.
# Kinds: release (the game, tools, tests, benchmark), sanitize (ASan+UBSan
# tests), fuzz (libFuzzer targets, clang), windows (korvanth.exe, the test
# programs that run under wine and korvanth-win64.zip, cross-built with
# mingw-w64; the data tool comes from build/release and is built there first).
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}; shift || true
case "$kind" in
  release)  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  sanitize) flags=(-DCMAKE_BUILD_TYPE=Debug -DKORVANTH_SANITIZE=ON) ;;
  fuzz)     flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANTH_FUZZ=ON
                   -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  windows)  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
            cmake --build build/release -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target korvanth_devdata
            flags=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake"
                   -DKORVANTH_HOST_DEVDATA="$PWD/build/release/tools/korvanth_devdata") ;;
  *) echo "build.sh: unknown kind $kind" >&2; exit 2 ;;
esac
cmake -S . -B "build/$kind" -G Ninja "${flags[@]}" >/dev/null
if [ $# -gt 0 ]; then
  cmake --build "build/$kind" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target "$@"
else
  cmake --build "build/$kind" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
fi
