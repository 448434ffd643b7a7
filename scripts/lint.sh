#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Static checks of the program sources, each failing on any finding:
#  0. the layers: a folder includes only its own headers and those of the folders below it;
#  1. no command interpreter anywhere: nothing the user types (a DIR pattern, a file name, the
#     debugger's arguments) can reach a shell, because the program has no call that starts one;
#     the one place that starts a program (platform/run_program.cpp) passes an argument vector;
#  2. clang-tidy with the checks of scripts/clang-tidy.yaml.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$here/build-lint"
# The program's folders, lowest first; cli (the command-line front end) sits on top. A folder not
# in the tree yet is left out.
layers=(platform console catalogue adapter sim operations buffer shell setup cli)
cd "$here"
folders=()
for d in "${layers[@]}"; do [ -d "$d" ] && folders+=("$d"); done

sources=()
while IFS= read -r f; do sources+=("$f"); done < <(find "${folders[@]}" -name '*.cpp' -o -name '*.h' | sort)

echo "== includes follow the layers (${folders[*]})"
declare -A rank
for i in "${!folders[@]}"; do rank[${folders[$i]}]=$i; done
upward=0
for f in "${sources[@]}"; do
  own=${f%%/*}
  while IFS=: read -r line target; do
    to=${target%%/*}
    if [ -z "${rank[$to]+set}" ]; then
      echo "$f:$line: includes \"$target\", which is no folder of the program"
      upward=1
    elif [ "${rank[$to]}" -gt "${rank[$own]}" ]; then
      echo "$f:$line: includes \"$target\" from $to/, which sits above $own/"
      upward=1
    fi
  done < <(awk '/^[ \t]*#[ \t]*include[ \t]*"[^"]*\/[^"]*"/ { s = $0; sub(/^[^"]*"/, "", s); sub(/".*/, "", s); print FNR ":" s }' "$f")
done
if [ "$upward" -ne 0 ]; then
  echo "lint: the includes above run against the layer order" >&2
  exit 1
fi

echo "== no shell in the program (${#sources[@]} files)"
# Comments are taken off first: a comment may name what the code avoids.
shell_calls='\b(system|popen|wordexp|execl|execle|execlp|execv|execve|execvp|execvpe|fexecve|fork|vfork)[[:space:]]*\(|"/bin/(ba)?sh"|"(ba)?sh"|COMSPEC|"-c"'
found=0
for f in "${sources[@]}"; do
  if sed 's|//.*||' "$f" | grep -nE "$shell_calls" | sed "s|^|$f:|" | grep .; then found=1; fi
  if [ "$f" != platform/run_program.cpp ] && sed 's|//.*||' "$f" | grep -nE '\bposix_spawnp?[[:space:]]*\(' | sed "s|^|$f:|" | grep .; then
    echo "$f: programs are started only through run_program_wait (platform/run_program.cpp)"
    found=1
  fi
done
if [ "$found" -ne 0 ]; then
  echo "lint: the lines above could hand text to a command interpreter" >&2
  exit 1
fi

echo "== clang-tidy"
cmake -S "$here" -B "$build" -DEPROG_WERROR=ON >/dev/null
cpps=()
for f in "${sources[@]}"; do
  case "$f" in *.cpp) cpps+=("$here/$f") ;; esac
done
if ! printf '%s\n' "${cpps[@]}" |
    xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet --config-file="$here/scripts/clang-tidy.yaml" 2>/dev/null; then
  echo "lint: clang-tidy findings above" >&2
  exit 1
fi
echo "lint: clean"
