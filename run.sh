#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds eprog and setup and starts eprog (on the simulated programmer unless EPROG_ADAPTER says
# otherwise) in the current directory.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/ensure-packages.sh" --run-only
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" -j"$(nproc)" --target eprog setup >/dev/null
exec "$here/build/eprog" "$@"
