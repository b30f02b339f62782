// The adapter model's headers compile on their own and together, and the descriptor callbacks
// edit the fields their descriptors name.
#include <gtest/gtest.h>

#include "params/hba_param_table.h"
#include "params/param_descriptors.h"
#include "ports/capabilities.h"
#include "ports/port_record.h"
#include "ports/port_table.h"
#include "ports/version_gates.h"

namespace {

paramEntry_t rows[3];

constexpr OptionBit<FW, DeviceInfo> kNagle{
    {rows, 0}, &DeviceInfo::TCPOptions, 0x20, Sense::kInverted};
constexpr auto TCPNtoIFW = writeOptionBit<kNagle>;
constexpr auto getTCPN = readOptionBit<kNagle>;

TEST(PortHeaders, OptionBitDescriptorEditsItsWord) {
  FW image{};
  image.DeviceInfo.TCPOptions = 0x21;
  int32_t on = kValueOn;
  rows[0].value = &on;
  EXPECT_EQ(TCPNtoIFW(&image, 0), kParamOk);
  EXPECT_EQ(image.DeviceInfo.TCPOptions, 0x01);
  EXPECT_EQ(getTCPN(&image, nullptr), 1u);
  rows[0].value = nullptr;
  EXPECT_EQ(TCPNtoIFW(&image, 0), kParamInvalid);
}

}  // namespace
