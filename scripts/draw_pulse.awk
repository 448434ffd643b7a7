# SPDX-License-Identifier: GPL-3.0-or-later
# Reads an eprog port trace (a Value Change Dump, EPROG_TRACE) and writes ImageMagick drawing
# commands (MVG) of its first program pulse: the supply, data and select registers as buses, and
# the two timebase bits of the status register as the driver sampled them while it counted the
# pulse. A pulse is a value of base5_select that holds for 100 us to 60 ms while the status
# register is polled (its timebase bits change at least three times): the verify reads between
# pulses do not poll it, the settle holds after a write last only 20 us, the longest pulse is the
# 50 ms algorithm's and the power-up waits, which poll it too, take 250 ms.
#
#   awk -v width=960 -v title="..." -f draw_pulse.awk ports.vcd > pulse.mvg
#   convert mvg:pulse.mvg pulse.png

function value_of(bits,   v, i, c) {
  if (bits ~ /[xXzZ]/) return -1
  v = 0
  for (i = 1; i <= length(bits); i++) {
    c = substr(bits, i, 1)
    v = v * 2 + (c == "1")
  }
  return v
}
function hex2(v) { return v < 0 ? "xx" : sprintf("%02X", v) }
function xpos(t) { return left + (t - from) * plotWidth / (to - from) }

# A bus row: the value's hex digits between two lines, a cross where it changes.
function draw_bus(sig, y, label,   i, a, b, v, xa, xb, d, h) {
  h = 9
  d = 3
  print "fill black stroke none"
  printf "text 10,%d '%s'\n", y + 4, label
  print "fill none stroke black"
  for (i = 0; i <= count[sig]; i++) {
    a = (i == 0) ? from : T[sig, i]
    b = (i == count[sig]) ? to : T[sig, i + 1]
    v = (i == 0) ? before[sig] : V[sig, i]
    if (b <= from || a >= to) continue
    if (a < from) a = from
    if (b > to) b = to
    xa = xpos(a)
    xb = xpos(b)
    if (xb - xa < 2 * d) {
      printf "line %.1f,%d %.1f,%d\n", xa, y - h, xa, y + h
      continue
    }
    if (v < 0) {
      print "fill #d0d0d0"
      printf "rectangle %.1f,%d %.1f,%d\n", xa + d, y - h, xb - d, y + h
      print "fill none"
    }
    printf "line %.1f,%d %.1f,%d\n", xa + d, y - h, xb - d, y - h
    printf "line %.1f,%d %.1f,%d\n", xa + d, y + h, xb - d, y + h
    printf "line %.1f,%d %.1f,%d\n", xa, y, xa + d, y - h
    printf "line %.1f,%d %.1f,%d\n", xa, y, xa + d, y + h
    printf "line %.1f,%d %.1f,%d\n", xb - d, y - h, xb, y
    printf "line %.1f,%d %.1f,%d\n", xb - d, y + h, xb, y
    if (xb - xa > 26) {
      print "fill black stroke none"
      printf "text %.1f,%d '%s'\n", (xa + xb) / 2 - 8, y + 4, hex2(v)
      print "fill none stroke black"
    }
  }
}

# A bit of the status register, from its first to its last sample in the window; outside that
# the driver did not read it and its level is unknown.
function draw_bit(bit, y, label,   i, t, v, x, lastX, lastLevel, first, last, h, level) {
  h = 9
  print "fill black stroke none"
  printf "text 10,%d '%s'\n", y + 4, label
  print "fill none stroke black"
  first = -1
  for (i = 1; i <= count["status"]; i++) {
    t = T["status", i]
    if (t < from || t > to) continue
    v = V["status", i]
    if (v < 0) continue
    level = (int(v / 2 ^ bit) % 2) ? y - h : y + h
    x = xpos(t)
    if (first < 0) {
      first = x
    } else {
      printf "line %.1f,%d %.1f,%d\n", lastX, lastLevel, x, lastLevel
      if (level != lastLevel) printf "line %.1f,%d %.1f,%d\n", x, lastLevel, x, level
    }
    lastX = x
    lastLevel = level
  }
  if (first < 0) return
  print "stroke #909090 stroke-dasharray 3 3"
  printf "line %d,%d %.1f,%d\n", left, y, first, y
  printf "line %.1f,%d %d,%d\n", lastX, y, left + plotWidth, y
  print "stroke black stroke-dasharray none"
}

/^\$var/ { code[$4] = $5; next }
/^#/ { now = substr($0, 2) + 0; next }
/^b/ {
  name = code[$2]
  if (name == "base6_status") name = "status"
  count[name]++
  T[name, count[name]] = now
  V[name, count[name]] = value_of(substr($1, 2))
  next
}

END {
  if (width == "") width = 960
  sel = "base5_select"
  s = 1
  found = 0
  for (i = 1; i < count[sel] && !found; i++) {
    a = T[sel, i]
    b = T[sel, i + 1]
    if (V[sel, i] < 0 || b - a < 100000 || b - a > 60000000) continue
    while (s <= count["status"] && T["status", s] <= a) s++
    polls = 0
    for (j = s; j <= count["status"] && T["status", j] < b; j++) polls++
    if (polls >= 3) {
      found = 1
      start = a
      stop = b
    }
  }
  if (!found) {
    print "draw_pulse: no program pulse in the trace" > "/dev/stderr"
    exit 1
  }
  margin = (stop - start) / 4
  from = start - margin
  to = stop + margin
  # The value each register held when the window opens.
  n = split("base4_supply base0_data base5_select", shown, " ")
  for (k = 1; k <= n; k++) {
    before[shown[k]] = -1
    for (i = 1; i <= count[shown[k]] && T[shown[k], i] <= from; i++) before[shown[k]] = V[shown[k], i]
    # Events before the window are left out of the drawing.
    first = i
    m = 0
    for (i = first; i <= count[shown[k]]; i++) {
      m++
      T[shown[k], m] = T[shown[k], i]
      V[shown[k], m] = V[shown[k], i]
    }
    count[shown[k]] = m
  }

  left = 300
  plotWidth = width - left - 30
  rowGap = 46
  top = 86
  height = top + 4 * rowGap + 62
  printf "viewbox 0 0 %d %d\n", width, height
  print "fill white stroke none"
  printf "rectangle 0,0 %d,%d\n", width, height
  if (font != "") printf "font '%s'\n", font
  print "font-size 13"
  print "fill black stroke none"
  printf "text 10,22 '%s'\n", title
  printf "text 10,42 'pulse: %d us from the write to base5 that starts it to the one that ends it;'\n", (stop - start) / 1000
  print "text 10,58 'the timebase levels are those the driver read while it counted the pulse'"
  draw_bus("base4_supply", top, "base4 supply (Vpp, Vcc)")
  draw_bus("base0_data", top + rowGap, "base0 data")
  draw_bus("base5_select", top + 2 * rowGap, "base5 select (the pulse)")
  draw_bit(6, top + 3 * rowGap, "timebase 1.25 ms (status bit 6)")
  draw_bit(7, top + 4 * rowGap, "timebase 0.1 ms (status bit 7)")

  # Time axis in microseconds from the start of the pulse, a tick every 100 us.
  axis = top + 4 * rowGap + 28
  print "stroke black fill none"
  printf "line %d,%d %d,%d\n", left, axis, left + plotWidth, axis
  print "stroke #b0b0b0 stroke-dasharray 2 4"
  printf "line %.1f,%d %.1f,%d\n", xpos(start), top - 16, xpos(start), axis
  printf "line %.1f,%d %.1f,%d\n", xpos(stop), top - 16, xpos(stop), axis
  print "stroke black stroke-dasharray none"
  tick = 100000
  for (t = int((from - start) / tick) * tick; start + t <= to; t += tick) {
    if (start + t < from) continue
    x = xpos(start + t)
    print "stroke black fill none"
    printf "line %.1f,%d %.1f,%d\n", x, axis, x, axis + 5
    print "fill black stroke none"
    printf "text %.1f,%d '%d'\n", x - 10, axis + 19, t / 1000
  }
  print "fill black stroke none"
  printf "text %d,%d 'us'\n", left + plotWidth + 4, axis + 19
}
