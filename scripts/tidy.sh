#!/usr/bin/env bash
# Runs clang-tidy with the committed .clang-tidy over every C++ source file of the tree and prints
# each function over a size or complexity limit, then how many there are.
# ./scripts/tidy.sh [--ratchet] [build dir with compile_commands.json, default build/test]
# --ratchet (CI): fails when more functions are over the limits than scripts/tidy_ratchet allows,
# so the count can only go down; it says so when the count fell and the file can be lowered.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
ratchet=false
if [ "${1:-}" = "--ratchet" ]; then
  ratchet=true
  shift
fi
build=${1:-build/test}
if [ ! -f "$build/compile_commands.json" ]; then
  echo "No $build/compile_commands.json: configure first (cmake --preset test)" >&2
  exit 1
fi
tidy=$(command -v clang-tidy-14 || command -v clang-tidy)
mapfile -t files < <(git ls-files '*.cpp')
# The compile commands are GCC's: clang ignores the warning flags it does not know.
report=$(printf '%s\0' "${files[@]}" |
  xargs -0 -P "${SIEGE_TIDY_JOBS:-$(siege_jobs)}" -n 8 "$tidy" -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option \
    2>/dev/null | grep -E 'warning: .*\[readability-function-(size|cognitive-complexity)\]' | sort -u || true)
if [ -n "$report" ]; then
  printf '%s\n' "$report"
fi
functions=$(printf '%s\n' "$report" | grep -c . || true)
distinct=$(printf '%s\n' "$report" | sed -n 's/^\([^:]*:[0-9]*\):.*/\1/p' | sort -u | grep -c . || true)
echo "clang-tidy: $functions reports on $distinct functions over the limits in .clang-tidy"
if [ "$ratchet" = true ]; then
  allowed=$(grep -v '^#' scripts/tidy_ratchet | grep -m1 -E '^[0-9]+$')
  if [ "$distinct" -gt "$allowed" ]; then
    echo "clang-tidy: $distinct functions are over the limits, more than the $allowed scripts/tidy_ratchet allows:" >&2
    echo "split the new ones (listed above) rather than raising the number" >&2
    exit 1
  fi
  if [ "$distinct" -lt "$allowed" ]; then
    echo "clang-tidy: $distinct functions over the limits, fewer than the $allowed allowed: lower scripts/tidy_ratchet to $distinct"
  fi
fi
