#!/usr/bin/env bash
# Checks that every tracked C++ file is formatted as .clang-format says; exits 1 naming the files that are not.
#
#   tools/check_format.sh          check (what CI runs)
#   tools/check_format.sh --fix    reformat those files in place
#
# Formatting differs between clang-format releases: use the one tools/setup.sh installs.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null; then
  echo "check_format: clang-format is missing (bash tools/setup.sh installs it)" >&2
  exit 1
fi

files=$(mktemp)
diags=$(mktemp)
trap 'rm -f "$files" "$diags"' EXIT
git ls-files -z -- '*.h' '*.hh' '*.hpp' '*.hxx' '*.inl' '*.ipp' '*.c' '*.cc' '*.cpp' '*.cxx' >"$files"

if [ "${1:-}" = "--fix" ]; then
  xargs -0 -r -n 50 -P "$(nproc)" clang-format -i <"$files"
  echo "check_format: formatted $(tr -cd '\0' <"$files" | wc -c) files"
  exit 0
fi

if xargs -0 -r -n 50 -P "$(nproc)" clang-format --dry-run -Werror <"$files" 2>"$diags"; then
  echo "check_format: $(tr -cd '\0' <"$files" | wc -c) files formatted"
  exit 0
fi
# Each finding reads "file:line:col: error: code should be clang-formatted"; show a few, name every file.
head -n 30 "$diags" >&2
echo "check_format: not formatted (bash tools/check_format.sh --fix formats them):" >&2
grep -oE '^[^: ]+:[0-9]+:[0-9]+: error' "$diags" | cut -d: -f1 | sort -u | sed 's/^/  /' >&2
exit 1
