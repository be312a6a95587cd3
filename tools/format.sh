#!/usr/bin/env bash
# Formats the project's C/C++ sources with the pinned clang-format 14 and the root
# .clang-format: every file git tracks or would track (new files not ignored), the generated
# script parser excepted.
#   tools/format.sh            formats them in place
#   tools/format.sh --check    changes nothing; lists the files that differ and exits 1 if any
set -euo pipefail
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format-14}
"$format" --version | grep -q ' 14\.' || { echo "format: $format is not version 14" >&2; exit 2; }
mapfile -t files < <(git ls-files --cached --others --exclude-standard \
                       '*.h' '*.hpp' '*.c' '*.cc' '*.cpp' |
                     grep -v '^main/script/script_parser\.cpp$' | while IFS= read -r f; do
                       [ -f "$f" ] && echo "$f"; done)
case "${1:-}" in
  "")
    printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" "$format" -i
    echo "format: ${#files[@]} files formatted"
    ;;
  --check)
    mapfile -t differ < <(printf '%s\0' "${files[@]}" |
      xargs -0 -P "$(nproc)" -I{} sh -c '"$0" "$1" | cmp -s - "$1" || echo "$1"' "$format" {} |
      sort)
    if [ ${#differ[@]} -gt 0 ]; then
      printf 'format: differs: %s\n' "${differ[@]}"
      echo "format: ${#differ[@]} of ${#files[@]} files differ; run tools/format.sh"
      exit 1
    fi
    echo "format: ${#files[@]} files match .clang-format"
    ;;
  *) sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2 ;;
esac
