// The capability tests: each switch test reads its own switch, the operating-system letter rule,
// the commanded mask texts, the family and address tests of ports built by hand, the port forms
// of the switches and the driver-feature bits.
#include "ports/capabilities.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/ids.h"
#include "common/framework/console_fixture.h"
#include "core/config.h"
#include "ports/port_table.h"

namespace {

// Switches are set through the shared trace configuration, ports are built by hand in
// HBA_hbaTable, and the capability functions are then asked for their answers. Those functions
// read global state: the configuration, the port table, the current port and the driver feature
// mask. A test therefore sets the state first and calls second, and TearDown clears the ports and
// the mask. Some answers depend on a switch alone, some on the port's model or device ID, and the
// port forms on both.
class Capabilities : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    // This points at the configuration the tested functions read, so a write through it takes
    // effect at their next call. One test runs cfg_init_trace_cfg_values() again and goes on using
    // the same pointer.
    settings = cfg_get_trace_cfg_values();
  }
  void TearDown() override {
    for (auto& slot : HBA_hbaTable) slot.reset();
    currentHBAInstance = kNoCurrentPort;
    g_DriverMaskActive = 0;
    g_OPXAPIFeatures = {};
    ConsoleTest::TearDown();
  }

  static void setSwitch(CfgSwitch& field, const char* text) {
    field.active = 1;
    // The last byte of the field is never written. strncpy fills the rest of the copied range with
    // zeros, so a short text leaves nothing of a longer earlier one.
    strncpy(field.text, text, sizeof field.text - 1);
  }
  static void setMask(CfgNumber& field, int32_t value) {
    field.active = 1;
    field.value = value;
  }
  /// A port in `slot` of `model` with a chip of `deviceId`.
  static hbaEntry_t& port(int32_t slot, int32_t model, uint16_t deviceId) {
    HBA_hbaTable[slot] = std::make_unique<hbaEntry_t>();
    hbaEntry_t& hba = *HBA_hbaTable[slot];
    hba.tableInst = slot;
    hba.hbaModel = static_cast<uint32_t>(model);
    // Model and device ID are separate arguments because some family tests go by one and some by
    // the other; a case can make them disagree.
    hba.chipInfo.DeviceID = deviceId;
    hba.IFW = std::make_unique<hbaIFW_t>();
    return hba;
  }

  trace_config_values* settings = nullptr;
};

using SwitchTest = int32_t (*)();
struct LetterCase {
  // A pointer to member names the switch without an object; settings->*field then picks it out of
  // the live configuration.
  CfgSwitch trace_config_values::*field;
  SwitchTest test;
};
// The number is pasted into the member name: LETTER_CASE(5, f) yields the address of
// iscsi_cli_trace_config_5_code paired with f.
#define LETTER_CASE(n, fn) \
  LetterCase { &trace_config_values::iscsi_cli_trace_config_##n##_code, fn }
// Keys 5 to 26 without a gap. A new letter switch needs a row here, or the cross-check below does
// not cover it.
const LetterCase kLetterSwitches[] = {
    LETTER_CASE(5, hba_suppress_RetrieveFWCoreDumpRecord),
    LETTER_CASE(6, hba_suppress_iSCSIBeaconingTest),
    LETTER_CASE(7, hba_suppress_DisplayARPTable),
    LETTER_CASE(8, hba_suppress_ResetWhileFlashing),
    LETTER_CASE(9, hba_suppress_internal_loopback_test_for_Brisa),
    LETTER_CASE(10, hba_suppress_external_loopback_test_for_Brisa),
    LETTER_CASE(11, HBA_ignore_rvx_non_zero_ret_codes),
    LETTER_CASE(12, hba_suppress_SetAlternativeVendorID_For_K7K),
    LETTER_CASE(13, hba_suppress_SetAlternativeVendorID_For_Brisa),
    LETTER_CASE(14, hba_suppress_InteractiveSendTargets_For_oPXAPI),
    LETTER_CASE(15, hba_suppress_iSCSIDCBxFunctionality),
    LETTER_CASE(16, hba_suppress_internal_loopback_test_for_Corra),
    LETTER_CASE(17, hba_suppress_external_loopback_test_for_Corra),
    LETTER_CASE(18, hba_suppress_flashupdate_for_K7K),
    LETTER_CASE(19, hba_suppress_flashupdate_for_Brisa),
    LETTER_CASE(20, hba_suppress_flashupdate_for_Corra),
    LETTER_CASE(21, hba_suppress_internal_loopback_for_K7K_Jorl_Fennic),
    LETTER_CASE(22, hba_suppress_external_loopback_for_K7K_Jorl_Fennic),
    LETTER_CASE(23, hba_extra_display_for_targets),
    LETTER_CASE(24, hba_suppress_iSCSI_IEEE_DCBxFunctionality),
    LETTER_CASE(25, hba_suppress_iSCSIBeaconingTestForK7K),
    LETTER_CASE(26, hba_suppress_iSCSIDCBxSetFunctionality_K7KOrBrisa),
};

TEST_F(Capabilities, EachLetterSwitchTestReadsItsOwnSwitch) {
  for (const LetterCase& on : kLetterSwitches) {
    // Starting from defaults each round leaves just one switch on. Without it, the switches of
    // earlier rounds would stay active and their tests would return 1 as well.
    cfg_init_trace_cfg_values();
    setSwitch(settings->*on.field, "l");
    for (const LetterCase& other : kLetterSwitches) {
      // Each of the 22 tests is called with each of the 22 switches on, so a function that reads a
      // neighbour's key fails twice: silent on its own key, and answering to another.
      EXPECT_EQ(other.test(), other.test == on.test ? 1 : 0) << (settings->*on.field).text;
    }
  }
}

TEST_F(Capabilities, OnlyTheBuildsLetterInEitherCaseSwitchesOff) {
  const struct {
    const char* text;
    uint32_t active;
    // The letter may stand anywhere in the text, as in "0l", and in either case. Affirmative words
    // without it, such as "1" or "yes", do not count, and "l" itself does nothing while the key is
    // inactive.
    int32_t on;
  } cases[] = {{"lw", 1, 1}, {"L", 1, 1},   {"linux", 1, 1}, {"0l", 1, 1}, {"1", 1, 0},
               {"on", 1, 0}, {"yes", 1, 0}, {"w", 1, 0},     {"l", 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(getiSCSIFuntionalitySuppressionCode(c.text, c.active), c.on) << c.text;
  }
  EXPECT_EQ(getiSCSIFuntionalitySuppressionCode(nullptr, 1), 0);
}

TEST_F(Capabilities, LetterSwitchTracesNameTheSwitchAndItsWord) {
  // Both settings are needed for the trace text to reach printed(): the level lets the lines
  // through and the console output shows them.
  settings->iscsi_cli_trace_level.value = TraceLevel::Trace;
  settings->iscsi_cli_trace_output_console.value = 1;
  setSwitch(settings->iscsi_cli_trace_config_9_code, "L");
  setSwitch(settings->iscsi_cli_trace_config_6_code, "1");
  // Three different states are traced: key 9 holds the letter, key 6 is present without it, and
  // key 8 was never set.
  EXPECT_EQ(hba_suppress_internal_loopback_test_for_Brisa(), 1);
  EXPECT_EQ(hba_suppress_iSCSIBeaconingTest(), 0);
  EXPECT_EQ(hba_suppress_ResetWhileFlashing(), 0);
  const std::string text = printed();
  EXPECT_NE(text.find("iscsi_cli_trace_config_9_code config flag suppress=1"), std::string::npos);
  EXPECT_NE(text.find("iscsi_cli_trace_config_6_code config flag suppressiSCSIBeaconing=0"),
            std::string::npos);
  EXPECT_NE(text.find("iscsi_cli_trace_config_8_code config flag suppressResetWhileFlashing=0"),
            std::string::npos);
  // An inactive key says so; a present key without the letter says nothing.
  EXPECT_NE(text.find(" Not Suppressing iSCSI Functionality denoted by Configuration Param"),
            std::string::npos);
  EXPECT_EQ(text.find("Configuration Param 1 "), std::string::npos);
}

TEST_F(Capabilities, BitMaskSwitchesTestTheirBits) {
  setMask(settings->iscsi_cli_trace_config_0_code, 3);
  EXPECT_EQ(hba_suppressInternalLoopbackTest_for_K7K(), 1);
  EXPECT_EQ(hba_suppressExternalLoopbackTest_for_K7K(), 1);
  EXPECT_EQ(hba_suppressInternalExternalLoopbackTest_for_K7K(), 1);
  // 7 is 3 plus one more bit. The two single tests still see their bits, but the combined test
  // turns to 0, so having both bits set is not enough for it.
  setMask(settings->iscsi_cli_trace_config_0_code, 7);
  EXPECT_EQ(hba_suppressInternalLoopbackTest_for_K7K(), 1);
  EXPECT_EQ(hba_suppressExternalLoopbackTest_for_K7K(), 1);
  EXPECT_EQ(hba_suppressInternalExternalLoopbackTest_for_K7K(), 0);

  // 12 is 4 + 8, which switches off the Y5xx and Y6xx groups and leaves the two broader groups
  // alone.
  setMask(settings->iscsi_cli_trace_config_1_code, 12);
  EXPECT_EQ(hba_suppress_hbas_Jxxx(), 0);
  EXPECT_EQ(hba_suppress_hbas_Yxxx(), 0);
  EXPECT_EQ(hba_suppress_hbas_Y5xx(), 1);
  EXPECT_EQ(hba_suppress_hbas_Y6xx(), 1);

  setMask(settings->iscsi_cli_trace_config_3_code, 1);
  EXPECT_EQ(hba_suppress_RetrieveFWFlashAndNVSRAMRecord(), 1);
  EXPECT_EQ(hba_suppress_LowLevelRefresh(), 0);
  EXPECT_EQ(hba_suppress_IPv6_for_K7K(), 0);
}

// The value is a number and not a yes or no: "2" comes back as 2, while an unset key and a text
// without leading digits both give 0.
TEST_F(Capabilities, NewArrangementIsTheLeadingNumber) {
  EXPECT_EQ(hba_use_new_FW_arrangement(), 0);
  setSwitch(settings->iscsi_cli_trace_config_27_code, "2");
  EXPECT_EQ(hba_use_new_FW_arrangement(), 2);
  setSwitch(settings->iscsi_cli_trace_config_27_code, "on");
  EXPECT_EQ(hba_use_new_FW_arrangement(), 0);
}

TEST_F(Capabilities, MaskTextIsZeroXAndExactlyEightDigits) {
  // Eight characters must follow the prefix, and an inner space counts as one. "000 00ff" has
  // eight and gives 0xFF; " 0000ff" has seven and is refused. An empty text is no error and means
  // mask 0.
  const struct {
    const char* text;
    uint32_t value;
    uint32_t error;
  } cases[] = {
      {"0x000000ff", 0xFF, kHexMaskOk},
      {"0X1234ABCD", 0x1234ABCD, kHexMaskOk},
      {"0xff", 0, kHexMaskNotEightDigits},
      {"0x000 00ff", 0xFF, kHexMaskOk},
      {"0x 0000ff", 0, kHexMaskNotEightDigits},
      {"0x0000 0fg", 0, kHexMaskNotHex},
      {"", 0, kHexMaskOk},
      {"0x", 0, kHexMaskTooShort},
      {"0x000000001", 0, kHexMaskTooLong},
      {"1x00000001", 0, kHexMaskNoPrefix},
  };
  for (const auto& c : cases) {
    // 99 is a marker: it shows that the function writes the error code on success too.
    uint32_t error = 99;
    EXPECT_EQ(hba_get_value_from_hex_str(c.text, &error), c.value) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  uint32_t error = 0;
  EXPECT_EQ(hba_get_value_from_hex_str(nullptr, &error), 0u);
  EXPECT_EQ(error, static_cast<uint32_t>(kHexMaskNullText));
  // A valid mask still gives 0 when there is nowhere to put the error code.
  EXPECT_EQ(hba_get_value_from_hex_str("0x000000ff", nullptr), 0u);

  EXPECT_EQ(hba_get_irvxapi_bit_mask_1(), 0u);
  setSwitch(settings->iscsi_cli_trace_irvx_1_code, "0x00000030");
  // Four digits short of a full mask would be readable as a number, but this text is refused and
  // the mask becomes 0. The init flag below is laxer and takes the leading 1 of "1 yes".
  setSwitch(settings->iscsi_cli_trace_irvx_2_code, "0x30");
  setSwitch(settings->iscsi_cli_trace_irvx_0_code, "1 yes");
  EXPECT_EQ(hba_get_irvxapi_bit_mask_1(), 0x30u);
  EXPECT_EQ(hba_get_irvxapi_bit_mask_2(), 0u);
  EXPECT_EQ(hba_get_rvx_init_flag(), 1u);

  EXPECT_EQ(hba_str_contains_only_hex_char("09afAF"), 1);
  EXPECT_EQ(hba_str_contains_only_hex_char("0x1"), 0);
  EXPECT_EQ(hba_str_contains_only_hex_char(""), 0);
}

TEST_F(Capabilities, FamiliesByModelAndByDeviceId) {
  EXPECT_EQ(hba_isBrisaAdapter(kCurrentPortInstance), 0);  // no port selected yet
  // One above the first ID tests the inside of the Brisa range, and the last K7K ID used below
  // tests that the upper bound is included.
  port(0, kModelY623, kDeviceIdsBrisa.first + 1);
  port(1, kModelY512, 0x6199);  // a converged model of an unlisted device ID
  hbaEntry_t& j315 = port(2, kModelJ315, kModelJ315);
  hbaEntry_t& board = port(3, kModelY512, kDeviceIdsK7K.last);
  EXPECT_EQ(hba_isK7K(0), 1);
  EXPECT_EQ(hba_isBrisaAdapter(0), 1);
  EXPECT_EQ(hba_isK7Kdapter(0), 0);
  // hba_isK7K goes by the model, so port 1 passes despite its unlisted ID. The three adapter tests
  // go by device ID, and none of them claims it.
  EXPECT_EQ(hba_isK7K(1), 1);
  EXPECT_EQ(hba_isK7Kdapter(1) + hba_isBrisaAdapter(1) + hba_isCorraAdapter(1), 0);
  EXPECT_EQ(hba_isK7K(2), 0);
  EXPECT_EQ(hba_isK7Kdapter(3), 1);
  EXPECT_EQ(hba_isK7K(7), 0);  // an empty slot

  currentHBAInstance = 2;
  EXPECT_EQ(isJ315Model(2), 1);
  // The current port is the J315, yet the answer is 0: this function does not resolve
  // kCurrentPortInstance, whereas hba_isBrisaAdapter below does.
  EXPECT_EQ(isJ315Model(kCurrentPortInstance), 0);
  currentHBAInstance = 0;
  EXPECT_EQ(hba_isBrisaAdapter(kCurrentPortInstance), 1);

  j315.BootcodeInfo.BootcodeData.Flags = 0x80;
  EXPECT_EQ(isUXTCard(&j315), 1);
  EXPECT_EQ(isUXTCard(&board), 0);
  EXPECT_EQ(isUXTCard(nullptr), 0);

  board.chipInfo.SubVendorID = kVendorId;
  board.chipInfo.SubSystemID = 0x4A12;
  EXPECT_EQ(hba_isJorlFennicAdapter(3), 1);
  // The subsystem ID is unchanged, so the lost match shows that the subsystem vendor must fit too.
  board.chipInfo.SubVendorID = kVendorId + 1;
  EXPECT_EQ(hba_isJorlFennicAdapter(3), 0);
}

TEST_F(Capabilities, IPv6SuppressionOnlyForConvergedPorts) {
  hbaEntry_t& converged = port(0, kModelY734, kDeviceIdsCorra.first);
  hbaEntry_t& j339 = port(1, kModelJ339, kModelJ339);
  // Both ports get identical address options, so any difference after the switch is set comes from
  // their family.
  for (hbaEntry_t* hba : {&converged, &j339}) {
    hba->IPv6Supported = 1;
    hba->IFW->IFW_image.DeviceInfo.IPv6Options = 0x8000;
    hba->IFW->IFW_image.DeviceInfo.IPOptions = 0x8000;
  }
  EXPECT_EQ(HBA_isIPv6Supported(0), 1);
  EXPECT_EQ(HBA_isIPv6Enabled(0), 1);
  // The switch overrides what the port itself reports: IPv6 is then neither supported nor enabled
  // on the converged port, while IPv4 stays on.
  setMask(settings->iscsi_cli_trace_config_2_code, 1);
  EXPECT_EQ(HBA_isIPv6Supported(0), 0);
  EXPECT_EQ(HBA_isIPv6Enabled(0), 0);
  EXPECT_EQ(HBA_isIPv4Enabled(0), 1);
  EXPECT_EQ(hba_suppress_IPv6(&j339), 0);
  EXPECT_EQ(HBA_isIPv6Enabled(1), 1);
  // A null port counts as suppressed. An empty slot likewise reports no IPv6, so a missing port
  // never appears to have it.
  EXPECT_EQ(hba_suppress_IPv6(nullptr), 1);
  EXPECT_EQ(HBA_isIPv6Supported(5), 0);
  EXPECT_EQ(HBA_isIPv4Enabled(5), 0);

  // The field is negative: 0 means supported, which is why the untouched J339 passes.
  converged.IFW->iSNSInfo.iSNSNotSupported = 1;
  EXPECT_EQ(HBA_iSNSSupported(&converged), 0);
  EXPECT_EQ(HBA_iSNSSupported(&j339), 1);
  EXPECT_EQ(HBA_printAddressState(1, 9), 0);
  EXPECT_EQ(HBA_printAddressState(6, 0), 100);
}

TEST_F(Capabilities, PortFormsNeedTheSwitchAndTheFamily) {
  port(0, kModelJ339, kModelJ339);
  port(1, kModelY623, kDeviceIdsBrisa.first);
  port(2, kModelY512, kDeviceIdsK7K.first);
  // Port 1 is of the right family for both switches, but family alone gives 0 while the switch is
  // unset.
  EXPECT_EQ(hba_suppress_DisplayARPTable_forInstance(1), 0);
  EXPECT_EQ(hba_suppress_ResetWhileFlashingForBrisa(1), 0);
  setSwitch(settings->iscsi_cli_trace_config_7_code, "l");
  setSwitch(settings->iscsi_cli_trace_config_8_code, "l");
  setSwitch(settings->iscsi_cli_trace_config_25_code, "l");
  setSwitch(settings->iscsi_cli_trace_config_26_code, "l");
  // With all four switches on, the family decides. Switch 8 covers Brisa but not K7K, switch 25
  // the reverse, and switch 26 both; none of those tried on the J339 applies to it.
  EXPECT_EQ(hba_suppress_DisplayARPTable_forInstance(0), 0);
  EXPECT_EQ(hba_suppress_DisplayARPTable_forInstance(1), 1);
  EXPECT_EQ(hba_suppress_ResetWhileFlashingForBrisa(1), 1);
  EXPECT_EQ(hba_suppress_ResetWhileFlashingForBrisa(2), 0);
  EXPECT_EQ(hba_suppress_iSCSIBeaconingTestForK7K_forInstance(2), 1);
  EXPECT_EQ(hba_suppress_iSCSIBeaconingTestForK7K_forInstance(1), 0);
  EXPECT_EQ(hba_suppress_iSCSIDCBxSetFunctionality_K7KOrBrisaforInstance(1), 1);
  EXPECT_EQ(hba_suppress_iSCSIDCBxSetFunctionality_K7KOrBrisaforInstance(2), 1);
  EXPECT_EQ(hba_suppress_iSCSIDCBxSetFunctionality_K7KOrBrisaforInstance(0), 0);
}

TEST_F(Capabilities, DriverFeaturesTestTheirBitOnlyWhileTheMaskIsActive) {
  const struct {
    RVXGT_STATUS (*test)();
    uint32_t bit;
  } features[] = {
      {hba_isAdapterDiscoveryFeatureSupportedAtOPXAPILevel, 0x1},
      {hba_isFlashMgmtFeatureSupportedAtOPXAPILevel, 0x2},
      {hba_isGetNetworkFeatureSupportedAtOPXAPILevel, 0x4},
      {hba_isSetNetworkFeatureSupportedAtOPXAPILevel, 0x8},
      {hba_isGetTargetFeatureSupportedAtOPXAPILevel, 0x10},
      {hba_isSetTargetFeatureSupportedAtOPXAPILevel, 0x20},
      {hba_isConnectionErrorLogFeatureSupportedAtOPXAPILevel, 0x40},
      {hba_isGetDetailedInfoFeatureSupportedAtOPXAPILevel, 0x80},
      {hba_isPingFeatureSupportedAtOPXAPILevel, 0x100},
      {hba_isStatisticsFeatureSupportedAtOPXAPILevel, 0x200},
      {hba_isIPv6LogsFeatureSupportedAtOPXAPILevel, 0x400},
      {hba_isDiagnosticsFeatureSupportedAtOPXAPILevel, 0x1000},
      {hba_isISNSFeatureSupportedAtOPXAPILevel, 0x2000},
      {hba_isGetDCBXFeatureSupportedAtOPXAPILevel, 0x4000},
      {hba_isGetCoreDumpFeatureSupportedAtOPXAPILevel, 0x20000},
  };
  for (const auto& feature : features) {
    // With the mask inactive, even an empty feature word counts as supported.
    g_DriverMaskActive = 0;
    g_OPXAPIFeatures.DriverSupported1 = 0;
    EXPECT_EQ(feature.test(), RVXGT_NONE) << feature.bit;
    g_DriverMaskActive = 1;
    // Every bit but the feature's own is set. A function testing a wrong bit would report support
    // here, and would fail the opposite check two lines on.
    g_OPXAPIFeatures.DriverSupported1 = ~feature.bit;
    EXPECT_EQ(feature.test(), RVXGT_COMMAND_NOT_SUPPORTED) << feature.bit;
    g_OPXAPIFeatures.DriverSupported1 = feature.bit;
    EXPECT_EQ(feature.test(), RVXGT_NONE) << feature.bit;
  }
}

TEST_F(Capabilities, DriverFeatureTracesKeepTheirWording) {
  settings->iscsi_cli_trace_level.value = TraceLevel::Trace;
  settings->iscsi_cli_trace_output_console.value = 1;
  g_DriverMaskActive = 1;
  g_OPXAPIFeatures.DriverSupported1 = 0;
  hba_isGetTargetFeatureSupportedAtOPXAPILevel();
  hba_isGetDetailedInfoFeatureSupportedAtOPXAPILevel();
  // 0x8 is the bit of the network-setting feature, so this third trace reports rc=0x0 after two
  // refusals.
  g_OPXAPIFeatures.DriverSupported1 = 0x8;
  hba_isSetNetworkFeatureSupportedAtOPXAPILevel();
  const std::string text = printed();
  // The whole line is compared, spacing included. Only this trace of the three is expected to
  // carry its function name.
  EXPECT_NE(text.find("OPXAPI RELATED:hba_isGetTargetFeatureSupportedAtOPXAPILevel "
                      "rc=0x20000066,  Not Supported Feature, mask=0x0"),
            std::string::npos);
  EXPECT_NE(text.find("OPXAPI RELATED: rc=0x20000066, Not Supported Feature, mask=0x0"),
            std::string::npos);
  EXPECT_NE(text.find("OPXAPI RELATED: rc=0x0,   Supported Feature, mask=0x8"), std::string::npos);
}

}  // namespace
