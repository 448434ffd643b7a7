// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/trace_ports.h"

#include <cerrno>
#include <cstring>

namespace {
struct TraceSignal {
  const char* name;
  char code;       // the dump's one-character identifier of the value
  char eventCode;  // and of its access event
};

// Signals 0 to 7 are the output registers base+0 to base+7; 8 to 10 the sampled inputs.
constexpr TraceSignal traceSignals[11] = {
    {"base0_data", '!', ','},      {"base1_addr_lo", '"', '-'}, {"base2_addr_hi", '#', '.'},
    {"base3_ppi1_mode", '$', '/'}, {"base4_supply", '%', '0'},  {"base5_select", '&', '1'},
    {"base6_routing", '\'', '2'},  {"base7_ppi2_mode", '(', '3'}, {"base0_in", ')', '4'},
    {"base6_status", '*', '5'},    {"base8_id", '+', '6'},
};
constexpr int unknownValue = -1;

int input_signal(int offset) {
  switch (offset) {
    case 0: return 8;
    case 6: return 9;
    case 8: return 10;
    default: return -1;
  }
}
}  // namespace

TracePorts::TracePorts(PortIo& inner, FILE* out, uint16_t base, std::string name)
    : inner_(inner), out_(out), base_(base), name_(std::move(name)) {
  start_ns_ = inner_.clock_ns();
  std::fputs("$version eprog adapter port trace $end\n$timescale 1ns $end\n$scope module adapter $end\n", out_);
  for (const TraceSignal& signal : traceSignals) {
    std::fprintf(out_, "$var wire 8 %c %s $end\n", signal.code, signal.name);
    std::fprintf(out_, "$var event 1 %c %s_access $end\n", signal.eventCode, signal.name);
  }
  std::fputs("$upscope $end\n$enddefinitions $end\n#0\n$dumpvars\n", out_);
  for (int i = 0; i < signalCount; ++i) {
    std::fprintf(out_, "bxxxxxxxx %c\n", traceSignals[i].code);
    last_[i] = unknownValue;
  }
  std::fputs("$end\n", out_);
  stamped_ = true;
  note_failure();
}

TracePorts::~TracePorts() {
  std::string ignored;
  finish(ignored);
}

void TracePorts::note_failure() {
  if (failedErrno_ == 0 && std::ferror(out_)) failedErrno_ = errno != 0 ? errno : EIO;
}

bool TracePorts::finish(std::string& error) {
  if (!finished_) {
    finished_ = true;
    if (std::fflush(out_) != 0) note_failure();
    if (ownsFile_ && std::fclose(out_) != 0 && failedErrno_ == 0) failedErrno_ = errno != 0 ? errno : EIO;
  }
  if (failedErrno_ == 0) return true;
  error = name_ + " is incomplete: " + std::strerror(failedErrno_);
  return false;
}

void TracePorts::access(int signal, uint8_t value, uint64_t clock_ns) {
  if (failedErrno_ != 0 || finished_) return;
  const uint64_t now_ns = clock_ns - start_ns_;
  if (!stamped_ || now_ns > lastStamp_ns_) {
    std::fprintf(out_, "#%llu\n", static_cast<unsigned long long>(now_ns));
    lastStamp_ns_ = now_ns;
    stamped_ = true;
  }
  if (last_[signal] != value) {
    last_[signal] = value;
    char bits[9];
    for (int i = 0; i < 8; ++i) bits[i] = (value & (0x80 >> i)) ? '1' : '0';
    bits[8] = '\0';
    std::fprintf(out_, "b%s %c\n", bits, traceSignals[signal].code);
  }
  std::fprintf(out_, "1%c\n", traceSignals[signal].eventCode);
  note_failure();
}

void TracePorts::port_out(uint16_t port, uint8_t value) {
  const int offset = port - base_;
  if (offset >= 0 && offset < 8) access(offset, value, inner_.clock_ns());
  inner_.port_out(port, value);
}

uint8_t TracePorts::port_in(uint16_t port) {
  const uint64_t sampled_ns = inner_.clock_ns();
  const uint8_t value = inner_.port_in(port);
  const int signal = input_signal(port - base_);
  if (signal >= 0) access(signal, value, sampled_ns);
  return value;
}

std::unique_ptr<TracePorts> wrap_with_trace(PortIo& inner, uint16_t base, const std::string& path, std::string& error) {
  FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) {
    error = "cannot write the port trace " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  auto trace = std::make_unique<TracePorts>(inner, file, base, "the port trace " + path);
  trace->own_file();
  return trace;
}
