// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "adapter/identification.h"
#include "support/port_script.h"

namespace {
// The card's counter as the steps expect it, on top of the recorder: base+5 bit 2 ENABLE, bit 3
// CLOCK; a rising CLOCK clears while ENABLE is low and counts while it is high; base+8 answers
// high nibble XOR low nibble XOR Ah. The answer of one chosen read can be spoiled, and bits 4 to 7
// carry noise.
class CounterCard : public RecordingPorts {
 public:
  int spoiledRead = -1;
  uint8_t highNibbleNoise = 0x00;
  uint8_t counter = 0;
  int pulsesSinceClear = 0;
  int idReads = 0;

  void port_out(uint16_t port, uint8_t value) override {
    RecordingPorts::port_out(port, value);
    if (port != testBase + 5) return;
    const bool rising = (value & 0x08) && !(lines_ & 0x08);
    if (rising && (value & 0x04)) {
      ++counter;
      ++pulsesSinceClear;
    } else if (rising) {
      counter = 0;
      pulsesSinceClear = 0;
    }
    lines_ = value;
  }
  uint8_t port_in(uint16_t port) override {
    const uint8_t answer = static_cast<uint8_t>(((counter >> 4) ^ (counter & 0x0f) ^ 0x0a) | highNibbleNoise);
    set_default_read(idReads++ == spoiledRead ? answer ^ 0x01 : answer);
    return RecordingPorts::port_in(port);
  }

 private:
  uint8_t lines_ = 0;
};

struct Identification : ::testing::Test {
  CounterCard card;
  AdapterDriver driver{card};
  void SetUp() override {
    driver.adapter_set_ports(testBase);
    driver.adapter_init();
  }
};

TEST_F(Identification, CardAnswersAllEightSteps) {
  card.highNibbleNoise = 0xf0;  // bits 4 to 7 are not driven by the card
  EXPECT_TRUE(adapter_identify(driver));
  EXPECT_EQ(card.idReads, 8);
  // The step leaves ENABLE high and CLOCK low.
  EXPECT_EQ(card.last_write(testBase + 5) & 0x0c, 0x04);
}

TEST_F(Identification, FirstMismatchEndsTheHandshake) {
  card.spoiledRead = 7;
  EXPECT_FALSE(adapter_identify(driver));
  EXPECT_EQ(card.idReads, 8);

  CounterCard early;
  early.spoiledRead = 0;
  AdapterDriver other(early);
  other.adapter_set_ports(testBase);
  EXPECT_FALSE(adapter_identify(other));
  EXPECT_EQ(early.idReads, 1);
}

TEST_F(Identification, CountZeroIsTwoHundredFiftySixPulses) {
  EXPECT_TRUE(driver.adapter_identify_step(0, 0x0a));
  EXPECT_EQ(card.pulsesSinceClear, 256);
  EXPECT_TRUE(driver.adapter_identify_step(0x47, 0x09));
  EXPECT_EQ(card.pulsesSinceClear, 0x47);
}

TEST_F(Identification, StepWritesStraightToTheSelectPort) {
  driver.images().selectImage = 0xff;
  card.clear_log();
  driver.adapter_identify_step(2, 0x08);
  expect_sequence(card.log_text(), expand({"put 5 f3", "put 5 fb", "put 5 f3", "put 5 f7", "put 5 ff", "put 5 f7",
                                           "put 5 ff", "put 5 f7", "in 8 08"}));
  EXPECT_EQ(driver.images().selectImage, 0xf7);
}

// No card: an open bus reads all ones, a shorted one all zeros; neither passes the first step.
TEST(IdentificationWithoutCard, FloatingAndDeadBusFailAtStepOne) {
  for (const uint8_t bus : {uint8_t{0xff}, uint8_t{0x00}}) {
    RecordingPorts ports;
    ports.set_default_read(bus);
    AdapterDriver driver(ports);
    driver.adapter_set_ports(testBase);
    EXPECT_FALSE(adapter_identify(driver));
    EXPECT_EQ(ports.reads_of(testBase + 8), 1);
  }
}
}  // namespace
