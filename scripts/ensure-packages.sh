#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build and the tests need, when they are missing. As root it runs
# apt-get itself; otherwise it names what to install and stops.
set -euo pipefail
need=(cmake g++ make pkg-config libncurses-dev libcli11-dev nlohmann-json3-dev libgtest-dev libgmock-dev tmux clang libclang-rt-14-dev hexedit clang-tidy
      mandoc groff dpkg-dev file lintian imagemagick fonts-dejavu-core srecord)
[ "${1:-}" = "--run-only" ] && need=(cmake g++ make pkg-config libncurses-dev libcli11-dev nlohmann-json3-dev libgtest-dev libgmock-dev hexedit)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
else
  echo "Please install these Debian packages first:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
