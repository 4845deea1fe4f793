#!/usr/bin/env bash
# Checks that the C++ sources follow .clang-format. The generated picture data is left out.
# With --fix, formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -v -e '^tests/corpus/' -e 'builtin_images_data\.cpp$')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
else
  clang-format --dry-run -Werror "${files[@]}"
  echo "format: ok (${#files[@]} files)"
fi
