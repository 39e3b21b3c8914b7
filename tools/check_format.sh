#!/usr/bin/env bash
# The tree keeps the layout of .clang-format; names the files that do not.
# clang-format comes with the packages tools/setup.sh installs.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c')
report=$(mktemp)
trap 'rm -f "$report"' EXIT
if ! clang-format --dry-run --Werror "${files[@]}" 2>"$report"; then
  grep -E '^[^ ].*(warning|error):' "$report" | cut -d: -f1 | sort -u | sed 's/^/format: /' >&2
  echo "format: run clang-format -i on the files above" >&2
  exit 1
fi
echo "format: every file keeps .clang-format's layout"
