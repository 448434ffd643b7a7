#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's pictures, made from the real program so that they can be made again after a change:
# eprog runs on the simulated programmer in a tmux window of 80x25, the script types keys as a
# user would, waits for each screen and captures the pane as text, and ImageMagick draws the text
# with DejaVu Sans Mono (it has the box characters), grey on black as on the PC.
#
#   main-menu.png          the main menu with an Intel 27010 chosen for eight sockets
#   manufacturer-menu.png  the MANUFACTURER menu
#   auto.png               AUTO of the 27010 in eight sockets, socket 6 with a cell that never programs
#   compare.png            COMPARE's listing after a LOAD of an image that differs in 24 bytes
#   program-pulse.png      one program pulse of a 27256 from the port trace (EPROG_TRACE)
#
#   scripts/screenshots.sh [OUT_DIR]    default docs/screenshots; the .txt beside each .png is
#                                       the captured screen
# EPROG_BUILD names the build folder (default build/; built when it has no eprog).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$here/docs/screenshots}"
# Absolute: eprog starts in a folder of its own.
build="$(realpath -m -- "${EPROG_BUILD:-$here/build}")"
font=/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
[ -f "$font" ] || { echo "screenshots: $font is missing (Debian package fonts-dejavu-core)" >&2; exit 1; }
if [ ! -x "$build/eprog" ]; then
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j"$(nproc)" --target eprog >/dev/null
fi
eprog="$build/eprog"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

work="$(mktemp -d)"
socket="eprog-screenshots-$$"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
printf 'set -g status off\nset -g escape-time 0\nset -g history-limit 0\nset -g remain-on-exit on\n' >"$work/tmux.conf"
t() { tmux -L "$socket" -f "$work/tmux.conf" "$@"; }

# Starts eprog in folder $1 with the environment settings that follow; the pane's shell writes
# the exit status to $1/.status.
start() {
  local dir="$1"
  shift
  t new-session -d -s main -x 80 -y 25 -c "$dir" \
    sh -c 'f=$1; shift; "$@"; echo $? >"$f"' sh "$dir/.status" env LC_ALL=C.UTF-8 TERM=screen-256color "$@" "$eprog"
}
screen() { t capture-pane -p -t main; }
# Waits (up to a minute: CI machines are small) until the screen matches the extended regex $1.
wait_for() {
  local i
  for i in $(seq 600); do
    screen | grep -qE -- "$1" && return 0
    sleep 0.1
  done
  echo "screenshots: the screen never showed /$1/; it shows:" >&2
  screen >&2
  exit 1
}
keys() { t send-keys -t main -l -- "$1"; }
key() {
  t send-keys -t main "$1"
  # A key right after ESC would read as Alt+key.
  [ "$1" != Escape ] || sleep 0.15
}
wait_exit() {
  local i
  for i in $(seq 600); do
    [ -s "$1/.status" ] && { t kill-server 2>/dev/null || true; return 0; }
    sleep 0.1
  done
  echo "screenshots: eprog did not end" >&2
  exit 1
}

# Draws an 80x25 text screen: one text per row at a fixed place, so the cells stay on their grid
# whatever the font's line spacing; blanks become no-break spaces, which ImageMagick keeps at the
# start of a row. Percent signs and backslashes are ImageMagick's escapes.
render_text() {
  local text="$1" png="$2" row=0 line args=()
  local nbsp=$'\u00a0'
  while IFS= read -r line || [ -n "$line" ]; do
    line="${line//\\/\\\\}"
    line="${line//%/%%}"
    line="${line// /$nbsp}"
    [ "${line:0:1}" != "@" ] || line="\\$line"
    # The font at 16 px has cells of 10 x 19 pixels, its ascent 15.
    args+=(-annotate "+8+$((8 + 15 + row * 19))" "$line")
    row=$((row + 1))
  done <"$text"
  LC_ALL=C.UTF-8 convert -size 816x491 xc:black -font "$font" -pointsize 16 -fill '#c0c0c0' \
    "${args[@]}" -depth 8 -define png:exclude-chunks=date,time "$png"
}
shot() {
  screen >"$out/$1.txt"
  render_text "$out/$1.txt" "$out/$1.png"
  echo "screenshots: $out/$1.png"
}

# A 128 KiB image with no FFh bytes (so that every cell is programmed), the same on every run;
# the second differs from it at 24 addresses.
make_image() {
  # Decimal constants: mawk, the awk of a Debian base system, reads 0x5a as 0.
  LC_ALL=C awk -v patch="$2" 'BEGIN {
    for (a = 0; a < 131072; a++) {
      v = (a * 37 + int(a / 256) * 11 + 90) % 255
      if (patch && a % 5461 == 17) v = (v + 32) % 255
      printf "%c", v
    }
  }' >"$1"
}

# --- The menus, AUTO and COMPARE: an Intel 27010 (a 27C010, quick-pulse) in eight sockets.
run="$work/run"
mkdir -p "$run/sim"
printf 'Intel\r\n27010\r\n271000\r\n12.75V\r\n8 sockets\r\nquick-pulse\r\n6.25V\r\n128K\r\n\032' >"$run/epp.dat"
printf '# a cell that never takes a charge\nsocket 6 fault never 0x0123\n' >"$run/sim/sockets.conf"
make_image "$run/rom.bin" 0
make_image "$run/patched.bin" 1
start "$run" EPROG_SIM_DIR="$run/sim"
wait_for 'SELECT WHICH NUMBER \?'
shot main-menu
key M
wait_for 'SELECT NUMBER \?'
shot manufacturer-menu
key Escape
wait_for 'SELECT WHICH NUMBER \?$'

load() {
  key 2
  wait_for 'Enter file name to be loaded :'
  keys "$1"$'\r0\r'
  wait_for 'Press any key to continue'
  key Space
  wait_for 'Enter file name to be loaded :'
  key Escape
  wait_for 'SELECT WHICH NUMBER \?$'
}
load rom.bin
key A
wait_for 'Ready \(Yes/Even/Odd/C/<ESC>\)\?'
key Y
wait_for ' NO\.8 -- (OK|Error)'
shot auto
key Escape
wait_for 'SELECT WHICH NUMBER \?$'

load patched.bin
key C
wait_for 'Ready'
key Y
wait_for 'Press any key to back to main menu'
shot compare
key Space
wait_for 'SELECT WHICH NUMBER \?'
key Q
wait_exit "$run"

# --- One program pulse: PROGRAM of two bytes of an Intel 27256 (intelligent, 12.5 V) in one
# socket, with the port trace on.
pulse="$work/pulse"
mkdir -p "$pulse/sim"
printf 'Intel\r\n27256\r\n27256\r\n12.5V\r\n1 socket\r\nintelligent\r\n6.0V\r\n64K\r\n\032' >"$pulse/epp.dat"
printf '\132\245' >"$pulse/two.bin"
start "$pulse" EPROG_SIM_DIR="$pulse/sim" EPROG_TRACE="$pulse/ports.vcd"
wait_for 'SELECT WHICH NUMBER \?'
load two.bin
key P
wait_for 'Ready \(Yes/Even/Odd/C/<ESC>\)\?'
key C
wait_for '│CHIP  STARTING  ADR:'
keys $'0\r1\r0\r'
wait_for 'CHIP    END     ADR: 0001'
wait_for 'Ready \(Yes/Even/Odd/C/<ESC>\)\? +│'
key Y
wait_for ' NO\.1 -- (OK|Error)'
key Escape
wait_for 'SELECT WHICH NUMBER \?$'
key Q
wait_exit "$pulse"
awk -v width=1000 -v font="$font" \
  -v title='One program pulse: Intel 27256, intelligent algorithm, 12.5 V, on the simulated card' \
  -f "$here/scripts/draw_pulse.awk" "$pulse/ports.vcd" >"$work/pulse.mvg"
convert mvg:"$work/pulse.mvg" -depth 8 -define png:exclude-chunks=date,time "$out/program-pulse.png"
echo "screenshots: $out/program-pulse.png"
