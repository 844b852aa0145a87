#!/usr/bin/env bash
# Fails when a C++ file drifts from the committed .clang-format, naming each file that does.
# ./scripts/check_format.sh [--fix]   (--fix rewrites the files in place instead)
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.inl')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
mapfile -t drifted < <(printf '%s\0' "${files[@]}" |
  xargs -0 -P "$(nproc)" -n 20 clang-format --dry-run 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning:.*/\1/p' | sort -u)
if [ ${#drifted[@]} -gt 0 ]; then
  echo "Not formatted with .clang-format (run scripts/check_format.sh --fix):"
  printf '  %s\n' "${drifted[@]}"
  exit 1
fi
