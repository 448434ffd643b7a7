#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything and runs every test: the normal build, then the same suite under AddressSanitizer
# and UBSan (both with warnings as errors), the long run, what a user installs (cmake --install,
# the man pages, the Debian package), the screenshot script, the fuzz targets for a bounded time
# each (FUZZ_SECONDS) and the static checks. Prints the time of every stage, and all of them at the
# end, also when a stage fails.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
jobs="$(nproc)"

stage_names=()
stage_seconds=()
current=""
started=0
stage() {
  finish_stage
  current="$1"
  started=$SECONDS
  echo "== $current"
}
finish_stage() {
  if [ -n "$current" ]; then
    stage_names+=("$current")
    stage_seconds+=($((SECONDS - started)))
    echo "-- $current: $((SECONDS - started)) s"
  fi
  current=""
}
summary() {
  local rc=$? i
  [ -z "$current" ] || { [ "$rc" -eq 0 ] || current="$current (failed)"; finish_stage; }
  echo "== stage times ($jobs cores)"
  for i in "${!stage_names[@]}"; do printf '%6d s  %s\n' "${stage_seconds[$i]}" "${stage_names[$i]}"; done
  printf '%6d s  in all\n' "$SECONDS"
  exit "$rc"
}
trap summary EXIT

stage "Packages"
"$here/scripts/ensure-packages.sh"
for type in RelWithDebInfo Sanitize; do
  dir="$here/build-test-$type"
  stage "$type build"
  cmake -S "$here" -B "$dir" -DCMAKE_BUILD_TYPE="$type" -DEPROG_WERROR=ON >/dev/null
  cmake --build "$dir" -j"$jobs"
  stage "$type tests"
  ASAN_OPTIONS=detect_leaks=1 ctest --test-dir "$dir" --output-on-failure -j"$jobs"
done
# 20 rounds, about 2.5 minutes under the sanitizers (100 take about 12); a leak fails the run.
stage "Long run"
ASAN_OPTIONS=detect_leaks=1 "$here/build-test-Sanitize/long_run" 20

stage "Install, man pages and Debian package"
"$here/scripts/install-check.sh" "$here/build-test-RelWithDebInfo"

# The pictures are made again from the program into a folder of their own: each must be there as
# a PNG of its size. A screen that no longer matches the committed picture's text is named, so
# that the pictures can be brought up to date with scripts/screenshots.sh.
stage "Screenshots"
shots="$(mktemp -d)"
EPROG_BUILD="$here/build-test-RelWithDebInfo" "$here/scripts/screenshots.sh" "$shots"
for shot in main-menu:816x491 manufacturer-menu:816x491 auto:816x491 compare:816x491 program-pulse:; do
  name="${shot%%:*}" size="${shot#*:}"
  got="$(identify -format '%m %wx%h' "$shots/$name.png")"
  case "$got" in "PNG $size"*) ;; *)
    echo "screenshots: $name.png is '$got', not a PNG of ${size:-some size}" >&2
    exit 1
    ;;
  esac
  [ ! -f "$shots/$name.txt" ] || cmp -s "$shots/$name.txt" "$here/docs/screenshots/$name.txt" ||
    echo "screenshots: $name differs from docs/screenshots: run scripts/screenshots.sh"
done
rm -rf "$shots"

# Nine slots of time, one after the other (two pairs of small targets share one each): 46 s a
# slot (about seven minutes) on a machine of four or more cores; on a smaller one 23 s, since the
# builds and tests there take most of the time.
stage "Fuzzing"
if [ "$jobs" -ge 4 ]; then fuzz_default=46; else fuzz_default=23; fi
FUZZ_SECONDS="${FUZZ_SECONDS:-$fuzz_default}" "$here/scripts/fuzz.sh"

stage "Static checks"
"$here/scripts/lint.sh"
"$here/scripts/spdx.sh" --check
finish_stage
