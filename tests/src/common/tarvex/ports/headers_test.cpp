// The adapter model's headers compile together, the descriptor callbacks edit exactly the fields
// and bits their descriptors name, and the records own their lists.
#include <gtest/gtest.h>

#include <cstring>

#include "adapter/adapter_params.h"
#include "adapter/boot_code.h"
#include "adapter/clone_filter.h"
#include "adapter/commit.h"
#include "adapter/dcbx_settings.h"
#include "adapter/device_library.h"
#include "adapter/dump_files.h"
#include "adapter/factory_defaults.h"
#include "adapter/firmware_update.h"
#include "adapter/refresh.h"
#include "adapter/reset.h"
#include "adapter/save_actions.h"
#include "commands/command_frame.h"
#include "commands/port_config_switches.h"
#include "dumps/adapter_record_dumps.h"
#include "dumps/dump_lines.h"
#include "menus/main_menu.h"
#include "params/group_editor.h"
#include "params/hba_param_callbacks.h"
#include "params/hba_param_table.h"
#include "params/option_bits.h"
#include "params/param_descriptors.h"
#include "params/suphba_table.h"
#include "ports/capabilities.h"
#include "ports/port_record.h"
#include "ports/port_table.h"
#include "ports/version_gates.h"
#include "screens/adapter_info.h"
#include "screens/dcbx_tlv_display.h"
#include "screens/network_display.h"
#include "screens/settings_display.h"
#include "tarv/tarv.h"

namespace {

// Runs descriptor callbacks against small local records, then checks list release and lookups in
// an empty port table. Each descriptor pairs an entry of this shared table with a field of a
// record. A test points the entry's value at a fixture member, calls the write callback, and
// compares the whole field so that stray bits show up. The read callbacks go the other way, from
// record to result.
paramEntry_t rows[4];

// Inverted sense means that on clears bit 0x20 and off sets it.
constexpr OptionBit<FW, DeviceInfo> kNagle{
    {rows, 0}, &DeviceInfo::TCPOptions, 0x20, Sense::kInverted};
constexpr auto TCPNtoIFW = writeOptionBit<kNagle>;
constexpr auto getTCPN = readOptionBit<kNagle>;
// The same setting of a target entry, through the same template.
constexpr OptionBit<DEVICEENTRYISCSI, DeviceInfo> kTargetNagle{
    {rows, 0}, &DeviceInfo::TCPOptions, 0x20, Sense::kInverted};
// The value is limited to 0x7, shifted left by 1, and replaces the bits under 0xE.
constexpr WordBits<FW, DeviceInfo> kTimerScale{{rows, 1}, &DeviceInfo::TCPOptions, 0x7, 1, 0xE};
// The cleared range 0x1FFF is one bit wider than the value mask 0xFFF, so writing an ID also
// clears bit 12.
constexpr WordBits<FW> kVlanId{{rows, 1}, &FW::TCI, 0xFFF, 0, 0x1FFF};
constexpr TextField<FW, uint8_t[32]> kAlias{{rows, 2}, &FW::Alias, 32};
constexpr TextField<FW, uint8_t[256]> kName{{rows, 2}, &FW::iSCSIName, 224};
constexpr AddressField<FW> kRoutable0{{rows, 3}, &FW::IPv6Address0, AddressForm::kIPv6};
constexpr LinkBits kAutoNeg{{rows, 0}, 0xB000, 0xB000, 0x2000, 0x8000};

class Descriptors : public ::testing::Test {
 protected:
  // The table outlives the fixture, whose members the rows point at, so the pointers are dropped
  // before those members are destroyed.
  void TearDown() override {
    for (auto& row : rows) row.value = nullptr;
  }
  int32_t number = 0;
  char text[128] = {};
  uint8_t address[16] = {0x20, 0x01, 0x0d, 0xb8};
};

TEST_F(Descriptors, OptionBitSetsOnlyItsMaskByItsSense) {
  FW image{};
  image.DeviceInfo.TCPOptions = 0x21;
  rows[0].value = &number;
  const struct {
    int32_t value;
    uint32_t result;
    uint16_t word;
  } cases[] = {{kValueOn, kParamOk, 0x01}, {kValueOff, kParamOk, 0x21}, {0, kParamInvalid, 0x21}};
  // The image is not reset between cases: the word goes from 0x21 to 0x01, back to 0x21, and stays
  // there when 0 is refused, so the order of the cases matters.
  for (const auto& c : cases) {
    number = c.value;
    EXPECT_EQ(TCPNtoIFW(&image, 0), c.result) << c.value;
    EXPECT_EQ(image.DeviceInfo.TCPOptions, c.word) << c.value;
  }
  // The state comes back as the return value, so no text buffer is passed; the set bit reads as 0,
  // which is off.
  EXPECT_EQ(getTCPN(&image, nullptr), 0u);
  // A row without a value is refused, just like a value that is neither on nor off.
  rows[0].value = nullptr;
  EXPECT_EQ(TCPNtoIFW(&image, 0), kParamInvalid);

  DEVICEENTRYISCSI entry{};
  rows[0].value = &number;
  number = kValueOff;
  EXPECT_EQ(writeOptionBit<kTargetNagle>(&entry, 0), kParamOk);
  EXPECT_EQ(entry.DeviceInfo.TCPOptions, 0x20);
}

TEST_F(Descriptors, WordBitsReplaceTheirRangeAlone) {
  FW image{};
  image.DeviceInfo.TCPOptions = 0x800E;
  rows[1].value = &number;
  number = 5;
  EXPECT_EQ(writeWordBits<kTimerScale>(&image, 0), kParamOk);
  // Clearing 0xE leaves 0x8000, and 5 shifted left by 1 adds 0xA; bit 15 is untouched.
  EXPECT_EQ(image.DeviceInfo.TCPOptions, 0x800A);
  EXPECT_EQ(readWordBits<kTimerScale>(&image, nullptr), 5u);

  image.TCI = 0xB000 | 0x1000 | 0x123;  // priority 5, bit 12, another ID
  number = 100;
  EXPECT_EQ(writeWordBits<kVlanId>(&image, 0), kParamOk);
  // Only the top three bits, priority 5 or 0xA000, survive beside the new ID.
  EXPECT_EQ(image.TCI, 0xA000 | 100);
}

TEST_F(Descriptors, TextsStayInsideTheirFields) {
  FW image{};
  memset(text, 'a', 100);
  rows[2].value = text;
  EXPECT_EQ(writeText<kAlias>(&image, 0), kParamOk);
  // A text as long as the field fills its last byte and leaves no terminator there, so the reader
  // has to add one in its own larger buffer.
  EXPECT_EQ(image.Alias[31], 'a');
  EXPECT_EQ(image.iSCSIName[0], 0) << "the alias ran past its field";
  char shown[kParamGetTextSize];
  EXPECT_EQ(readText<kAlias>(&image, shown), kParamOk);
  EXPECT_EQ(strlen(shown), 32u);

  memset(text, 'n', 127);
  EXPECT_EQ(writeText<kName>(&image, 0), kParamOk);
  // The text's last byte is still zero and ends the name at 127 characters, well within the 224
  // allowed.
  EXPECT_EQ(strlen(reinterpret_cast<const char*>(image.iSCSIName)), 127u);
}

TEST_F(Descriptors, IPv6AddressSetsTheTypeWord) {
  FW image{};
  rows[3].value = address;
  EXPECT_EQ(writeAddress<kRoutable0>(&image, 0), kParamOk);
  EXPECT_EQ(image.IPv6Address0.Type, kAddressIPv6);
  EXPECT_EQ(memcmp(image.IPv6Address0.IPAddress, address, 16), 0);
}

TEST_F(Descriptors, LinkWordOffKeepsSpeedAndFlowControl) {
  hbaEntry_t hba{};
  hba.portConfigParams.linkConfig = 0x8000 | 0x4000 | 0x3000 | kLinkSpeed1000;
  rows[0].value = &number;
  number = kValueOff;
  EXPECT_EQ(writeLinkBits<kAutoNeg>(&hba, 0), kParamOk);
  // Off clears 0xB000 and puts in 0x2000; 0x4000 and the speed lie outside that mask and stay.
  EXPECT_EQ(hba.portConfigParams.linkConfig, 0x4000 | 0x2000 | kLinkSpeed1000);
  EXPECT_EQ(hba.portConfigParams.linkConfigModified, 1u);
  EXPECT_EQ(readLinkBits<kAutoNeg>(&hba, nullptr), 0u);
}

TEST(PortRecord, ListsReleaseEveryNodeWithoutRecursing) {
  auto head = std::make_unique<sendTarget_t>();
  sendTarget_t* tail = head.get();
  for (int i = 0; i < 200000; ++i) {
    tail->next = std::make_unique<sendTarget_t>();
    tail->next->previous = tail;
    tail = tail->next.get();
  }
  // The back pointers own nothing, so linking the head to the tail creates no ownership cycle;
  // each node is owned through next alone.
  head->previous = tail;
  head.reset();  // a recursive release of 200000 nodes would overflow the stack under ASan
  SUCCEED();
}

TEST(PortTable, EmptySlotsHaveNoRecordAndNoDevice) {
  // Both ends of the index range are tested just outside it, then slot 0, which is in range but
  // empty.
  EXPECT_EQ(HBA_getHBA(-1), nullptr);
  EXPECT_EQ(HBA_getHBA(kMaxPorts), nullptr);
  EXPECT_EQ(HBA_getHBA(0), nullptr);
  EXPECT_EQ(HBA_GetDevice(0), 0u);
  EXPECT_EQ(HBA_getCurrentHBA(), nullptr);
}

}  // namespace
