#!/usr/bin/env bash
# Fails when one namespace is opened in two or more folders of src/: a
# namespace names its component, and a reader finds a component in one
# folder. Reads every header and source of src/<folder>/ for
# `namespace X {` and `namespace X::Y {` (anonymous namespaces and aliases
# do not count; `namespace X::Y {` opens X as well as X::Y) and prints each
# namespace found in more than one folder with those folders.
# --self-test runs the check on a scratch tree with one namespace in two
# folders, one opened in one folder plainly and in another only through a
# nested name, and one in a single folder, and fails unless it names the
# first two and passes once they are gone.
# KORVANTH_NAMESPACES_ROOT names the tree to check (the repository by default).
set -euo pipefail
self=$(realpath "$0")

if [ "${1:-}" = "--self-test" ]; then
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  mkdir -p "$tmp/src/flow" "$tmp/src/play" "$tmp/src/frontend"
  printf 'namespace Shared {\nvoid a();\n}\nnamespace Lone::Inner {\n}\nnamespace Outer {\n}\n' > "$tmp/src/flow/a.h"
  printf 'namespace {\n}\n  namespace Shared {\nvoid b();\n}\n' > "$tmp/src/play/b.cpp"
  printf 'namespace Outer::Nested {\nvoid c();\n}\n' > "$tmp/src/frontend/c.cpp"
  if out=$(KORVANTH_NAMESPACES_ROOT=$tmp bash "$self" 2>&1); then
    echo "namespaces: self-test: the check passed a namespace opened in two folders" >&2
    exit 1
  fi
  if ! grep -qF 'namespace Shared is opened in 2 folders: flow play' <<< "$out"; then
    echo "namespaces: self-test: the check did not name Shared and its folders:" >&2
    echo "$out" >&2
    exit 1
  fi
  if ! grep -qF 'namespace Outer is opened in 2 folders: flow frontend' <<< "$out"; then
    echo "namespaces: self-test: the check missed Outer opened through Outer::Nested in another folder:" >&2
    echo "$out" >&2
    exit 1
  fi
  if grep -qF 'Lone' <<< "$out" || grep -qF 'Outer::Nested' <<< "$out"; then
    echo "namespaces: self-test: the check named a namespace of one folder:" >&2
    echo "$out" >&2
    exit 1
  fi
  printf 'namespace Play {\n}\n' > "$tmp/src/play/b.cpp"
  printf 'namespace Front::Nested {\n}\n' > "$tmp/src/frontend/c.cpp"
  if ! out=$(KORVANTH_NAMESPACES_ROOT=$tmp bash "$self" 2>&1); then
    echo "namespaces: self-test: the check failed a tree whose namespaces each keep one folder:" >&2
    echo "$out" >&2
    exit 1
  fi
  echo "namespaces: self-test: a namespace in two folders, plain or nested, is named, one in one folder passes"
  exit 0
fi

cd "${KORVANTH_NAMESPACES_ROOT:-$(dirname "$self")/..}"
# One line "name folder" for each folder a namespace is opened in.
pairs=$(find src -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) -print0 |
  xargs -0 grep -HoE '^[[:space:]]*namespace[[:space:]]+[A-Za-z_][A-Za-z0-9_:]*[[:space:]]*\{' |
  sed -E 's#^src/([^/]+)/[^:]*:[[:space:]]*namespace[[:space:]]+([A-Za-z0-9_:]+).*#\2 \1#' |
  awk '{ n = split($1, part, "::"); name = part[1]; print name, $2
         for (i = 2; i <= n; i++) { name = name "::" part[i]; print name, $2 } }' |
  sort -u)
shared=$(awk '{ folders[$1] = folders[$1] " " $2; count[$1]++ }
  END { for (name in count) if (count[name] > 1) print "namespaces: namespace " name " is opened in " count[name] " folders:" folders[name] }' <<< "$pairs" | sort)
if [ -n "$shared" ]; then
  echo "$shared" >&2
  echo "namespaces: $(wc -l <<< "$shared") namespaces are opened in more than one folder; give each one folder" >&2
  exit 1
fi
echo "namespaces: each namespace is opened in one folder"
