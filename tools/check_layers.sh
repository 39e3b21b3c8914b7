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
# With --count it prints the number of upward includes per folder pair
# instead and always succeeds.
set -euo pipefail
cd "$(dirname "$0")/.."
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
    to=${header%%/*}
    [ -n "${rank[$to]+x}" ] || continue
    if [ "${rank[$to]}" -gt "${rank[$from]}" ]; then
      count=$((count + 1))
      pairs["$from -> $to"]=$(( ${pairs["$from -> $to"]:-0} + 1 ))
      if [ "${1:-}" != "--count" ]; then
        echo "layers: $file:$line includes \"$header\": $from/ comes before $to/ in the order (${order[*]}), so $from/ may include only its own layer and the folders before it; let $to/ install a hook instead" >&2
      fi
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/[^"]+"' "$file" |
           sed -E 's/^([0-9]+):[^"]*"([^"]+)".*/\1:\2/')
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
