#!/usr/bin/env bash
# Checks that every C++ source and header is formatted as .clang-format says; lists the files that
# are not and exits 1. Fix them with: clang-format -i FILE...
set -euo pipefail
cd "$(dirname "$0")/.."
unformatted=()
while IFS= read -r -d '' file; do
  clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done < <(git ls-files -z -- '*.cpp' '*.h')
if [[ ${#unformatted[@]} -gt 0 ]]; then
  echo "Not formatted with clang-format (${#unformatted[@]} files):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
