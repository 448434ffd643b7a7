#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets of fuzz/ with clang in build-fuzz and runs each for a bounded time
# (FUZZ_SECONDS, default 60), starting from its committed seeds in fuzz/corpus/<target>. Two pairs
# of small readers share one such slot each (half of it a target): edit_line and key_decoder of
# typed input, intel_hex and s_record of image text; none needs long to cover its grammar. Prints
# the executions of every target and fails when one of them finds a crash, a sanitizer report, a
# timeout or a memory blow-up; the input that did it is kept in build-fuzz/artifacts/<target>/ and
# replays with ./build-fuzz/fuzz_<target> <that file>.
#
#   scripts/fuzz.sh                      every target
#   FUZZ_SECONDS=10 scripts/fuzz.sh load_image eprog_keys
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$here/build-fuzz"
seconds="${FUZZ_SECONDS:-60}"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$here"/fuzz/*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

cmake -S "$here" -B "$build" -DEPROG_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

failed=()
summary=()
for t in "${targets[@]}"; do
  work="$build/corpus/$t"
  artifacts="$build/artifacts/$t"
  log="$build/logs/$t.log"
  mkdir -p "$work" "$artifacts" "$(dirname "$log")"
  # New inputs go to the working corpus in the build folder; the committed seeds are only read.
  # A single input that runs for 30 s is a hang.
  # The sockets.conf reader must stay within a few MiB whatever the file holds: no allocation of
  # its own may reach 16 MiB (the 1 MiB file, its copy and the chips' cells stay far below). Nor
  # may the image text readers, which hold one line and a copy of the 128 KiB buffer.
  extra=()
  case "$t" in sim_config | intel_hex | s_record) extra=(-malloc_limit_mb=16) ;; esac
  budget=$seconds
  case "$t" in edit_line | key_decoder | intel_hex | s_record) budget=$(((seconds + 1) / 2)) ;; esac
  echo "== fuzz_$t for ${budget} s"
  rc=0
  start=$SECONDS
  "$build/fuzz_$t" -max_total_time="$budget" -timeout=30 -rss_limit_mb=4096 "${extra[@]}" -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$work" "$here/fuzz/corpus/$t" >"$log" 2>&1 || rc=$?
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  line="fuzz_$t: ${runs:-?} executions in $((SECONDS - start)) s, corpus $(find "$work" -type f | wc -l) files"
  summary+=("$line")
  echo "$line"
  if [ "$rc" -ne 0 ]; then
    failed+=("$t")
    grep -E '^(==[0-9]+==|SUMMARY|.*runtime error|artifact_prefix|Test unit written)' "$log" | head -20 || true
    echo "fuzz_$t failed (exit $rc); full log: $log"
  fi
done

echo "== fuzz summary"
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: failed: ${failed[*]}" >&2
  exit 1
fi
