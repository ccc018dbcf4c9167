#!/usr/bin/env bash
# Shows the C++ files of the tree that differ from .clang-format, with the changes clang-format
# would make. It only reports: the layout is for people, so it never fails a run.
set -uo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
  echo "format check: clang-format not found, layout not checked"
  exit 0
fi
# One clang-format a file, ZJ_JOBS at once (default: every core).
mapfile -t unformatted < <(git ls-files '*.cpp' '*.h' |
  xargs -r -P "${ZJ_JOBS:-$(nproc)}" -I{} sh -c 'clang-format --dry-run -Werror "$1" >/dev/null 2>&1 || echo "$1"' _ {} |
  sort)
if [ ${#unformatted[@]} -eq 0 ]; then
  echo "format check: every C++ file follows .clang-format"
  exit 0
fi
echo "format check: ${#unformatted[@]} file(s) differ from .clang-format (clang-format -i <file> mends them):"
for f in "${unformatted[@]}"; do
  echo "--- $f"
  diff -u "$f" <(clang-format "$f") | tail -n +3 | head -n 40
done
exit 0
