// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The card's schematic in words: which card line reaches each of the 32 positions of a socket.
//
// The programmer's sockets are 32-pin ZIF sockets. Their pin drivers carry the names that the pin
// test prints: "pin 1" to "pin 28" are the positions of a 28-pin part placed at the bottom of the
// socket (name n = position n + 2), and the four top corners are "pin 30" (position 1, the Vpp
// supply output), "pin 29" (position 2), "pin 31" and "pin 32". A 24-pin part sits at the bottom
// too (its pin n on position n + 4, that is on "pin n+2"), a JEDEC 32-pin part fills the socket.
// So the 28-pin pin-out decides the names and the 1-Mbit parts reach their extra pins A16, PGM,
// Vpp and Vcc through the corners.
#include <cstdint>

inline constexpr int socketPositions = 32;
inline constexpr int socketCount = 8;

inline constexpr uint32_t position_bit(int position) { return 1u << (position - 1); }

// Where a chip pin lands: a part is placed at the bottom of the socket.
inline constexpr int socket_position(int pinCount, int pin) { return pin + (socketPositions - pinCount) / 2; }

enum class LineSource : uint8_t {
  ground,
  dataBit,                 // base+0 bit n: the data bus, driven by the card while port A is an output
  addressLowBit,           // base+1 bit n
  addressHighBit,          // base+2 bit n
  addressHighBitInverted,  // base+2 bit n through an inverter
  supplyLineBit,           // base+4 bit n: the logic lines "pin 29", "pin 22" and "pin 31"
  selectLine,              // base+5 bit k: the select line of socket k+1
  vppSupply,               // the programming-voltage supply output
  vccSupply,               // the chip supply output
};

// One position of the socket. A position behind a routing switch of base+6 carries `routed` while
// that bit of base+6 is at routedLevel, and its logic line (source, bit) otherwise.
struct PositionWiring {
  uint8_t position;
  const char* name;  // as the pin test prints it
  LineSource source;
  uint8_t bit;
  int8_t routingBit;  // -1: no switch
  uint8_t routedLevel;
  LineSource routed;
};

extern const PositionWiring socketWiring[socketPositions];

// What the card puts on its output lines: the 8255 outputs (or their pull-ups while a port is an
// input) and the two supplies.
struct CardLines {
  uint8_t data = 0xff;
  bool dataDriven = false;
  uint8_t addressLow = 0xff;
  uint8_t addressHigh = 0xff;
  uint8_t supplyLines = 0xff;
  uint8_t select = 0xff;
  uint8_t routing = 0x0f;
  uint16_t vpp_mv = 0;
  uint16_t vcc_mv = 0;
  bool operator==(const CardLines&) const = default;
};

// The latest level changes on the card's lines, so that a chip can hold the card to its set-up,
// hold and access times without watching every line: one entry per port write that moved a line,
// in time order, all later than 0. An access takes a microsecond, so the entries kept reach much further back than
// the longest datasheet figure (a few microseconds).
struct LineChange {
  uint64_t at_ns = 0;
  uint32_t positions = 0;  // common positions that changed their level
  uint32_t high = 0;       // the common positions at a logic high after the change
  uint8_t selects = 0;     // select lines that changed, bit s for socket s
  uint8_t selectHigh = 0;  // the select lines at a high level after the change
};

class LineHistory {
 public:
  static constexpr unsigned depth = 32;

  // at_ns is later than the latest entry's; a change at the same instant merges into it. high and
  // selectHigh are the levels after the change.
  void record(uint64_t at_ns, uint32_t positions, uint32_t high, uint8_t selects, uint8_t selectHigh) {
    if (next_ && entries_[(next_ - 1) % depth].at_ns == at_ns) {
      LineChange& e = entries_[(next_ - 1) % depth];
      e.positions |= positions, e.selects |= selects;
      e.high = high, e.selectHigh = selectHigh;
      return;
    }
    entries_[next_++ % depth] = {at_ns, positions, high, selects, selectHigh};
  }
  uint64_t latest_ns() const { return next_ ? entries_[(next_ - 1) % depth].at_ns : 0; }
  // Entries ever recorded; entry i is kept while i + depth > count().
  unsigned count() const { return next_; }
  unsigned size() const { return next_ < depth ? next_ : depth; }
  const LineChange& entry(unsigned i) const { return entries_[i % depth]; }
  // The i-th latest entry (0: the latest), i < size().
  const LineChange& latest(unsigned i) const { return entries_[(next_ - 1 - i) % depth]; }

 private:
  LineChange entries_[depth] = {};
  unsigned next_ = 0;
};

// Which socket looks at the history, and where its select line lands.
struct SocketView {
  const LineHistory* history = nullptr;  // nullptr: nothing has changed yet
  uint32_t selectPositions = 0;
  uint8_t socketBit = 0;
};

// One socket's view of the history: its own select line in place of the others'. It holds only a
// pointer to the view, which lives as long as the socket, so that the pins handed to a chip on
// every change stay small.
struct LineTimes {
  static constexpr SocketView none{};
  const SocketView* view = &none;

  uint64_t latest_ns() const { return view->history ? view->history->latest_ns() : 0; }
  // The positions of this socket that a change moved.
  uint32_t moved(const LineChange& c) const { return c.positions | ((c.selects & view->socketBit) ? view->selectPositions : 0); }
  // The levels on this socket's positions right after a change.
  uint32_t levels(const LineChange& c) const { return c.high | ((c.selectHigh & view->socketBit) ? view->selectPositions : 0); }
  // Calls f(at_ns, positions moved) for each change later than after_ns, the latest first, until
  // f returns false.
  template <class F>
  void changes_after(uint64_t after_ns, F f) const {
    const LineHistory* history = view->history;
    if (!history) return;
    for (unsigned i = 0, n = history->size(); i < n; ++i) {
      const LineChange& c = history->latest(i);
      if (c.at_ns <= after_ns || !f(c.at_ns, moved(c))) return;
    }
  }
  // Calls f(at_ns, positions moved, levels after) for each change recorded since mark (a count()
  // of the history), oldest first, while f returns true; then moves mark to the present. Changes
  // that no longer are in the history are skipped: entries are at least one port access (1 us)
  // apart, so the depth reaches far beyond any hold time.
  template <class F>
  void changes_since(unsigned& mark, F f) const {
    const LineHistory* history = view->history;
    if (!history) return;
    const unsigned end = history->count();
    for (unsigned i = end - mark > LineHistory::depth ? end - LineHistory::depth : mark; i < end; ++i) {
      const LineChange& c = history->entry(i);
      if (!f(c.at_ns, moved(c), levels(c))) break;
    }
    mark = end;
  }
  // The mark of the change at now_ns, or of the next one when there is none.
  unsigned mark_at(uint64_t now_ns) const {
    const LineHistory* history = view->history;
    if (!history) return 0;
    return history->count() - (history->count() && history->latest_ns() == now_ns ? 1 : 0);
  }
  // The latest change of a line in mask later than after_ns: false when there was none.
  bool latest_change_after(uint32_t mask, uint64_t after_ns, uint64_t& at_ns) const {
    bool found = false;
    changes_after(after_ns, [&](uint64_t at, uint32_t positions) {
      if (!(positions & mask)) return true;
      at_ns = at;
      found = true;
      return false;
    });
    return found;
  }
  // True when a line in mask changed less than figure_ns before now_ns.
  bool changed_within(uint32_t mask, uint64_t now_ns, uint64_t figure_ns) const {
    uint64_t at_ns = 0;
    return figure_ns && latest_change_after(mask, now_ns > figure_ns ? now_ns - figure_ns : 0, at_ns);
  }
};

// The levels on the 32 positions of one socket, as a chip sees them.
struct SocketPins {
  static constexpr uint16_t logicHigh_mv = 4'500;
  static constexpr uint16_t logicThreshold_mv = 2'000;

  uint32_t high = 0;          // positions at a logic high
  uint32_t vppPositions = 0;  // positions that carry the Vpp supply output
  uint32_t vccPositions = 0;  // positions that carry the Vcc supply output
  uint16_t vpp_mv = 0;
  uint16_t vcc_mv = 0;
  LineTimes times{};

  bool is_high(int position) const { return position != 0 && (high & position_bit(position)) != 0; }
  uint16_t mv(int position) const { return position == 0 ? 0 : mv_at(position_bit(position)); }
  uint16_t mv_at(uint32_t b) const {
    if (vppPositions & b) return vpp_mv;
    if (vccPositions & b) return vcc_mv;
    return (high & b) ? logicHigh_mv : 0;
  }
  bool same_supplies(const SocketPins& o) const {
    return vppPositions == o.vppPositions && vccPositions == o.vccPositions && vpp_mv == o.vpp_mv && vcc_mv == o.vcc_mv;
  }
};

// The table compiled into lookups, so that a register write costs a handful of table reads.
class SocketWiring {
 public:
  SocketWiring();

  // Every position but the select line, which differs from socket to socket. floatingValue is the
  // level that data lines take while nothing drives them.
  SocketPins common_pins(const CardLines& lines, uint8_t floatingValue) const;
  SocketPins socket_pins(const SocketPins& common, uint8_t select, int socket) const {
    SocketPins p = common;
    if (select & (1u << socket)) p.high |= selectPositions_;
    return p;
  }
  uint32_t select_positions() const { return selectPositions_; }
  // The positions at a high level from one register alone, for the change that one write makes.
  uint32_t data_levels(uint8_t v) const { return fromData_[v]; }
  uint32_t address_low_levels(uint8_t v) const { return fromAddressLow_[v]; }
  uint32_t address_high_levels(uint8_t v) const { return fromAddressHigh_[v]; }
  uint32_t supply_line_levels(uint8_t v) const { return fromSupplyLines_[v & 0x07]; }

  uint32_t data_positions() const { return dataPositions_; }
  // The byte on the data bus from position levels.
  uint8_t data_byte(uint32_t positionsHigh) const;
  // Human-readable description of what position carries under the given lines.
  static const char* carrier(int position, const CardLines& lines);

 private:
  uint32_t fromData_[256] = {};
  uint32_t fromAddressLow_[256] = {};
  uint32_t fromAddressHigh_[256] = {};
  uint32_t fromSupplyLines_[8] = {};
  uint32_t vppRouted_[16] = {};
  uint32_t vccRouted_[16] = {};
  uint32_t dataPositions_ = 0;
  uint32_t selectPositions_ = 0;
  uint8_t dataFrom_[4][256] = {};
};
