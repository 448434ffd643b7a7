#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The licence line at the top of every source file: C++ sources and headers, shell, awk and Python
# scripts, CMake and YAML files and man pages, in the comment form of each. A script keeps its #!
# line first, with the licence line right below it.
#
#   scripts/spdx.sh --check [ROOT]   names every file without the line; fails when there is one
#   scripts/spdx.sh --add [ROOT]     puts the line into every file that lacks it (never twice)
#
# ROOT is the source tree (default: the one this script is in), every folder of it, committed or
# not. Build folders (build*), .git, .cache and the fuzz seeds are not sources. A file that already
# names another licence, or has the line somewhere below the top, is reported and left alone: that
# needs a person.
set -euo pipefail
licence="GPL-3.0-or-later"
mode="${1:-}"
root="${2:-$(cd "$(dirname "$0")/.." && pwd)}"
case "$mode" in
  --check | --add) ;;
  *)
    echo "usage: $0 --check|--add [ROOT]" >&2
    exit 2
    ;;
esac
cd "$root"

# The comment that carries the line, by file name; empty for a file that is not a source.
comment_for() {
  case "$1" in
    *.cpp | *.cc | *.h | *.hpp | *.h.in) echo "//" ;;
    *.sh | */CMakeLists.txt | CMakeLists.txt | *.cmake | *.awk | *.py | *.yaml | *.yml) echo "#" ;;
    *.[1-8]) echo '.\"' ;;
    *) echo "" ;;
  esac
}

missing=()
added=()
misplaced=()
while IFS= read -r -d '' f; do
  f="${f#./}"
  comment="$(comment_for "$f")"
  [ -n "$comment" ] || continue
  line="$comment SPDX-License-Identifier: $licence"
  first="$(head -n 1 -- "$f")"
  # The line goes below a #! line, which must stay first for the kernel to run the script.
  at=1
  case "$first" in '#!'*) at=2 ;; esac
  [ "$(sed -n "${at}p" -- "$f")" = "$line" ] && continue
  if head -n 10 -- "$f" | grep -q 'SPDX-License-Identifier:'; then
    misplaced+=("$f")
    continue
  fi
  if [ "$mode" = --check ]; then
    missing+=("$f")
    continue
  fi
  # Written back into the same file (not renamed over it), so its mode and links stay as they are.
  tmp="$(mktemp)"
  if [ "$at" -eq 2 ]; then
    { printf '%s\n%s\n' "$first" "$line"; tail -n +2 -- "$f"; } >"$tmp"
  else
    { printf '%s\n' "$line"; cat -- "$f"; } >"$tmp"
  fi
  cat -- "$tmp" >"$f"
  rm -f -- "$tmp"
  added+=("$f")
done < <(find . \( -name .git -o -path './build*' -o -path ./.cache -o -path ./fuzz/corpus \) -prune -o -type f -print0 | sort -z)

for f in "${misplaced[@]}"; do
  echo "spdx: $f: an SPDX-License-Identifier line that is not '$licence' at the top; left as it is" >&2
done
if [ "$mode" = --add ]; then
  echo "spdx: added the licence line to ${#added[@]} files"
  [ ${#misplaced[@]} -eq 0 ]
  exit
fi
for f in "${missing[@]}"; do echo "spdx: $f: no licence line at the top" >&2; done
if [ ${#missing[@]} -ne 0 ] || [ ${#misplaced[@]} -ne 0 ]; then
  echo "spdx: $((${#missing[@]} + ${#misplaced[@]})) files without '$licence' at the top (scripts/spdx.sh --add puts it in)" >&2
  exit 1
fi
echo "spdx: every source file carries the licence line"
