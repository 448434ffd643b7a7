#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/spdx.sh on a small tree of its own: --check names what lacks the line, --add puts it
# in once, in each file's comment form and below a #! line, and touches nothing else.
set -euo pipefail
script="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
cd "$tree"
mkdir -p shell scripts build/x man tools/new
printf 'int main() {}\n' >shell/main.cpp
printf '#pragma once\n' >shell/a.h
: >shell/empty.h
printf '#!/bin/sh\necho hi\n' >scripts/run.sh
chmod 750 scripts/run.sh
printf 'project(x)\n' >CMakeLists.txt
printf '.TH X 1\n' >man/x.1
printf '#!/usr/bin/awk -f\n{ print }\n' >tools/new/filter.awk
printf 'int y;\n' >build/x/generated.cpp
printf '// SPDX-License-Identifier: MIT\nint z;\n' >shell/other.cpp
printf 'notes\n' >README.md

fail() { echo "FAIL: $*" >&2; exit 1; }
line() { sed -n "$2p" "$1"; }

out="$("$script" --check "$tree" 2>&1)" && fail "--check passed a tree without the line"
for f in shell/main.cpp shell/a.h shell/empty.h scripts/run.sh CMakeLists.txt man/x.1 tools/new/filter.awk \
         shell/other.cpp; do
  grep -q "$f" <<<"$out" || fail "--check did not name $f: $out"
done
grep -q 'build/x' <<<"$out" && fail "--check looked into a build folder"
grep -q README <<<"$out" && fail "--check asked for the line in README.md"

# The file with another licence is left for a person, so --add fails but does the rest.
"$script" --add "$tree" >/dev/null 2>&1 && fail "--add hid the file with another licence"
"$script" --add "$tree" >/dev/null 2>&1 || true
[ "$(line shell/main.cpp 1)" = "// SPDX-License-Identifier: GPL-3.0-or-later" ] || fail "C++ line"
[ "$(line shell/main.cpp 2)" = "int main() {}" ] || fail "C++ body moved"
[ "$(line shell/empty.h 1)" = "// SPDX-License-Identifier: GPL-3.0-or-later" ] || fail "empty header"
[ "$(line scripts/run.sh 1)" = "#!/bin/sh" ] || fail "the #! line is no longer first"
[ "$(line scripts/run.sh 2)" = "# SPDX-License-Identifier: GPL-3.0-or-later" ] || fail "shell line"
[ "$(stat -c %a scripts/run.sh)" = 750 ] || fail "the script lost its mode"
[ "$(line CMakeLists.txt 1)" = "# SPDX-License-Identifier: GPL-3.0-or-later" ] || fail "CMake line"
[ "$(line tools/new/filter.awk 2)" = "# SPDX-License-Identifier: GPL-3.0-or-later" ] || fail "awk line"
[ "$(line man/x.1 1)" = '.\" SPDX-License-Identifier: GPL-3.0-or-later' ] || fail "man page line"
[ "$(cat build/x/generated.cpp)" = "int y;" ] || fail "a build folder was changed"
[ "$(cat README.md)" = "notes" ] || fail "README.md was changed"
[ "$(grep -c SPDX shell/other.cpp)" = 1 ] || fail "a second licence line went into other.cpp"
for f in shell/main.cpp scripts/run.sh man/x.1; do
  [ "$(grep -c SPDX "$f")" = 1 ] || fail "the line is in $f more than once"
done

rm shell/other.cpp
"$script" --check "$tree" >/dev/null || fail "--check fails after --add"
echo "spdx.sh: ok"
