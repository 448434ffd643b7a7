#!/usr/bin/env bash
# Builds everything and runs every test: the normal build, then the same suite under AddressSanitizer
# and UBSan.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/ensure-packages.sh"
jobs="$(nproc)"
for type in RelWithDebInfo Sanitize; do
  dir="$here/build-test-$type"
  echo "== $type build"
  cmake -S "$here" -B "$dir" -DCMAKE_BUILD_TYPE="$type" >/dev/null
  cmake --build "$dir" -j"$jobs"
  echo "== $type tests"
  ASAN_OPTIONS=detect_leaks=1 ctest --test-dir "$dir" --output-on-failure -j"$jobs"
done
