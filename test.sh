#!/usr/bin/env bash
# Builds everything and runs every test: the normal build, then the same suite under AddressSanitizer
# and UBSan (both with warnings as errors), then the fuzz targets for a bounded time each
# (FUZZ_SECONDS) and the static checks.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/ensure-packages.sh"
jobs="$(nproc)"
for type in RelWithDebInfo Sanitize; do
  dir="$here/build-test-$type"
  echo "== $type build"
  cmake -S "$here" -B "$dir" -DCMAKE_BUILD_TYPE="$type" -DEPROG_WERROR=ON >/dev/null
  cmake --build "$dir" -j"$jobs"
  echo "== $type tests"
  ASAN_OPTIONS=detect_leaks=1 ctest --test-dir "$dir" --output-on-failure -j"$jobs"
done
# 20 rounds, about 2.5 minutes under the sanitizers (100 take about 12); a leak fails the run.
echo "== Long run" && ASAN_OPTIONS=detect_leaks=1 "$here/build-test-Sanitize/long_run" 20
echo "== Fuzzing"
# Ten targets, the two text image readers at half time each: about seven minutes in all.
FUZZ_SECONDS="${FUZZ_SECONDS:-46}" "$here/scripts/fuzz.sh"
echo "== Static checks"
"$here/scripts/lint.sh"
