#!/usr/bin/env bash
# Fails when a file of src/ includes a header of a folder that comes after
# its own layer in the order of the libraries (the top-level CMakeLists.txt;
# the folders of one layer, joined there by a +, include each other freely):
# a lower layer reaches a higher one through a hook the higher one installs,
# never through an include. Prints each offending include and the rule.
# The tests of tests/<folder>/ keep the same order, since their program
# links only that folder's library and those below it; so does the test
# support of one folder (tests/support/state_<folder>.cpp). The rest of
# tests/ (the folder-free support, the fuzz targets, the tools' tests)
# belongs to no folder of the order.
# Every form of include counts: "folder/x.h", <folder/x.h>, a path
# relative to the file ("../folder/x.h") and a path through another folder
# ("play/../folder/x.h", found from src/), which compile alike.
# With --count it prints the number of upward includes per folder pair
# instead and always succeeds. --self-test runs the check on a scratch tree
# with one include of each form pointing up and fails unless it names each.
# KORVANTH_LAYERS_ROOT names the tree to check (the repository by default).
set -euo pipefail
self=$(realpath "$0")

if [ "${1:-}" = "--self-test" ]; then
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  mkdir -p "$tmp/src/flow" "$tmp/src/frontend" "$tmp/src/play"
  echo 'set(korvanth_folders platform play+flow frontend)' > "$tmp/CMakeLists.txt"
  cat > "$tmp/src/flow/steps.cpp" <<'SRC'
#include "frontend/quoted.h"
#include <frontend/angled.h>
#  include "../frontend/relative.h"
#include "play/../frontend/through.h"
#include "play/same_layer.h"
#include <play/same_layer_angled.h>
#include "../play/same_layer_relative.h"
#include "steps.h"
#include <SDL3/SDL.h>
SRC
  if out=$(KORVANTH_LAYERS_ROOT=$tmp bash "$self" 2>&1); then
    echo "layers: self-test: the check passed a tree with four upward includes" >&2
    exit 1
  fi
  for header in frontend/quoted.h frontend/angled.h ../frontend/relative.h play/../frontend/through.h; do
    if ! grep -qF "includes \"$header\"" <<< "$out"; then
      echo "layers: self-test: the check missed #include of $header" >&2
      exit 1
    fi
  done
  if ! grep -q '^layers: 4 includes point up the order$' <<< "$out"; then
    echo "layers: self-test: the check counted other than the four upward includes:" >&2
    echo "$out" >&2
    exit 1
  fi
  echo "layers: self-test: every form of upward include is named"
  exit 0
fi

cd "${KORVANTH_LAYERS_ROOT:-$(dirname "$self")/..}"
# The order is the one list of the top-level CMakeLists.txt.
read -r -a order < <(sed -nE 's/^set\(korvanth_folders ([a-z +]+)\)$/\1/p' CMakeLists.txt)
[ "${#order[@]}" -gt 0 ] || { echo "layers: no korvanth_folders list in CMakeLists.txt" >&2; exit 1; }

# A folder's rank is its layer's place in the order.
declare -A rank
for i in "${!order[@]}"; do
  IFS=+ read -r -a members <<< "${order[$i]}"
  for folder in "${members[@]}"; do rank[$folder]=$i; done
done

count=0
declare -A pairs
while IFS= read -r file; do
  case $file in
    src/*)
      from=${file#src/}
      from=${from%%/*}
      [ -n "${rank[$from]+x}" ] || { echo "layers: $file lies in src/$from/, a folder outside the order" >&2; count=$((count + 1)); continue; }
      ;;
    tests/support/state_*)
      from=${file#tests/support/state_}
      from=${from%.*}
      [ -n "${rank[$from]+x}" ] || { echo "layers: $file is the support of $from/, a folder outside the order" >&2; count=$((count + 1)); continue; }
      ;;
    tests/*)
      from=${file#tests/}
      from=${from%%/*}
      [ -n "${rank[$from]+x}" ] || continue
      ;;
  esac
  while IFS=: read -r line header; do
    case $header in
      ./* | ../* | */./* | */../*)
        # The folder is the one the path lands in: from the file for a path
        # that starts with a dot, else from src/, where the build finds it.
        case $header in
          ./* | ../*) resolved=$(realpath -m --relative-to=. "$(dirname "$file")/$header") ;;
          *) resolved=$(realpath -m --relative-to=. "src/$header") ;;
        esac
        case $resolved in
          src/* | tests/*) to=${resolved#*/} ;;
          *) continue ;;
        esac
        to=${to%%/*}
        ;;
      *) to=${header%%/*} ;;
    esac
    [ -n "${rank[$to]+x}" ] || continue
    if [ "${rank[$to]}" -gt "${rank[$from]}" ]; then
      count=$((count + 1))
      pairs["$from -> $to"]=$(( ${pairs["$from -> $to"]:-0} + 1 ))
      if [ "${1:-}" != "--count" ]; then
        echo "layers: $file:$line includes \"$header\": $from/ comes before $to/ in the order (${order[*]}), so $from/ may include only its own layer and the folders before it; let $to/ install a hook instead" >&2
      fi
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]+[">]' "$file" |
           sed -E 's/^([0-9]+):[^"<]*["<]([^">]+)[">].*/\1:\2/')
done < <(find src tests -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) | sort)

if [ "${1:-}" = "--count" ]; then
  for p in "${!pairs[@]}"; do echo "${pairs[$p]} $p"; done | sort -k2
  echo "$count includes point up"
  exit 0
fi
if [ "$count" -gt 0 ]; then
  echo "layers: $count includes point up the order" >&2
  exit 1
fi
echo "layers: every include points down the order"
