#!/usr/bin/env bash
# Holds the C++ sources to .clang-format, so formatting never reaches a review.
#   scripts/format-check.sh          lists the files that differ and fails when there are any
#   scripts/format-check.sh --fix    formats them in place
set -euo pipefail
cd "$(dirname "$0")/.."

formatter=${CLANG_FORMAT:-}
if [ -z "$formatter" ]; then
  for name in clang-format clang-format-14; do
    if command -v "$name" >/dev/null 2>&1; then formatter=$name; break; fi
  done
fi
if [ -z "$formatter" ]; then
  echo "format-check: clang-format is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi

# The tracked sources where this is a checkout, every source below the tree otherwise.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
  mapfile -t files < <(find app engine game content tests bench fuzz android -name '*.cpp' -o -name '*.h' 2>/dev/null | sort)
fi

if [ "${1:-}" = "--fix" ]; then
  "$formatter" -i --style=file "${files[@]}"
  exit 0
fi

differ=()
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  if ! "$formatter" --style=file --dry-run --Werror "$f" >/dev/null 2>&1; then differ+=("$f"); fi
done
if [ ${#differ[@]} -gt 0 ]; then
  echo "format-check: ${#differ[@]} file(s) differ from .clang-format (scripts/format-check.sh --fix formats them):"
  printf '  %s\n' "${differ[@]}"
  exit 1
fi
echo "format-check: ${#files[@]} files follow .clang-format"
