// Reading, parsing and checking the port settings: the enforced limits, the address parsers and
// validators, the model-gated rows and the IPv6 rows offered by the choices pending beside them.
#include <cstring>

#include "core/config.h"
#include "params/hba_param_callbacks.h"
#include "settings_fixture.h"

namespace {

using SettingChecks = SettingsRows;

// The cases come mostly in pairs on both sides of a limit, the last text taken and the first
// refused: VLANID takes 4094 and refuses 4095, IPV6NDRT refuses 29999 and takes 30000. The last
// cases feed text that is no valid number or choice at all, such as "3x", where a parser that
// stopped at the first bad character would wrongly keep the 3.
TEST_F(SettingChecks, LimitsAreThoseOfTheChecks) {
  addPort(0, kModelJ339);
  const struct {
    const char* name;
    const char* text;
    uint32_t result;
  } cases[] = {
      {"FB", "32767", kParamOk},
      {"FB", "32768", kParamInvalid},
      {"VLANID", "4094", kParamOk},
      {"VLANID", "4095", kParamInvalid},
      {"IPV6VLANID", "4095", kParamInvalid},
      {"IPV6NDRT", "29999", kParamInvalid},
      {"IPV6NDRT", "30000", kParamOk},
      {"IPV6STO", "59999", kParamInvalid},
      {"IPV6STO", "60000", kParamOk},
      {"IPV6NDRET", "0", kParamOk},
      {"IPV6NDRET", "4294967295", kParamOk},
      {"MBL", "0", kParamInvalid},
      {"MBL", "65535", kParamOk},
      {"MOR2T", "65536", kParamInvalid},
      {"KATO", "65536", kParamInvalid},
      {"TMTO", "65535", kParamOk},
      {"TMTO", "65536", kParamInvalid},
      {"IPV4TTL", "255", kParamOk},
      {"IPV4TTL", "256", kParamInvalid},
      {"IPV6HL", "256", kParamInvalid},
      {"IPV6DAD", "255", kParamOk},
      {"WINSCALE", "14", kParamOk},
      {"WINSCALE", "15", kParamInvalid},
      {"IPV6TCPWS", "15", kParamInvalid},
      {"ZIO", "1", kParamInvalid},
      {"ZIO", "2", kParamOk},
      {"ZIO", "16", kParamOk},
      {"ZIO", "17", kParamInvalid},
      {"802.1p", "7", kParamOk},
      {"802.1p", "8", kParamInvalid},
      {"IPV6VLANUP", "8", kParamInvalid},
      {"ET", "65535", kParamOk},
      {"ET", "65536", kParamInvalid},
      {"LNKSPD", "9", kParamOk},
      {"KATO", "-1", kParamInvalid},
      {"KATO", "3x", kParamInvalid},
      {"IHD", "maybe", kParamInvalid},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FW_searchSetParam(HBAParam, c.name, c.text), c.result) << c.name << " " << c.text;
    // Several names recur from case to case, so the pending value is dropped after each one; every
    // result then depends on its own text and not on a value left by the case before.
    HBAParam_clearAll();
  }
}

// A refused on/off text still leaves a zero in the row, and check() passes that zero. This pins
// down the second barrier: toRecord() has to refuse the leftover, or a mistyped word could reach
// the port as a setting.
TEST_F(SettingChecks, AnOnOffTextOtherThanOnOrOffIsRefusedWhenApplied) {
  addPort(0, kModelJ339);
  EXPECT_EQ(HBAParam[PAR_iSCSI_Header_Digests].set("maybe"), kParamInvalid);
  EXPECT_EQ(HBAParam[PAR_iSCSI_Header_Digests].check(), kParamOk);  // the zero left behind
  FW image{};
  EXPECT_EQ(HBAParam[PAR_iSCSI_Header_Digests].toRecord(&image, 0), kParamInvalid);
  // The image began as all zeros, so a zero option word here means the refused apply set no bit in
  // it.
  EXPECT_EQ(image.DeviceInfo.iSCSIOptions, 0);
}

TEST_F(SettingChecks, IPv4RowsRefuseIPv6Text) {
  addPort(0, kModelJ339);
  const uint32_t rows[] = {PAR_IP_Address, PAR_IP_Subnet_Mask, PAR_IP_Gateway};
  for (const uint32_t row : rows) {
    EXPECT_EQ(HBAParam[row].set("2001:db8::1"), 136u) << row;
    EXPECT_EQ(HBAParam[row].set("::"), 136u) << row;
    // This must stand before the valid address is set further down: it shows that neither refused
    // IPv6 text left anything in the row.
    EXPECT_EQ(HBA_PARAM_VALUE(row), nullptr) << row;
    EXPECT_NE(HBAParam[row].set("192.0.2.300"), kParamOk) << row;
    EXPECT_EQ(HBAParam[row].set(nullptr), kParamInvalid) << row;
    EXPECT_EQ(HBAParam[row].set("192.0.2.7"), kParamOk) << row;
    const auto* bytes = static_cast<const uint8_t*>(HBA_PARAM_VALUE(row));
    ASSERT_NE(bytes, nullptr);
    // The initializer names four bytes and the language zeroes the other twelve, so the comparison
    // covers the four octets in written order and also the empty tail of the 16-byte address.
    const uint8_t expected[16] = {192, 0, 2, 7};
    EXPECT_EQ(memcmp(bytes, expected, sizeof expected), 0) << row;
  }
  // The text-kind rows hold the address followed by zeros.
  const auto* mask = static_cast<const uint8_t*>(HBA_PARAM_VALUE(PAR_IP_Subnet_Mask));
  for (uint32_t i = 16; i <= kParamTextChars; ++i) EXPECT_EQ(mask[i], 0) << i;
  // Other address rows take either protocol.
  EXPECT_EQ(HBAParam[PAR_Primary_DNS].set("2001:db8::53"), kParamOk);
  EXPECT_EQ(HBAParam[PAR_SLP_Address].set("192.0.2.9"), kParamOk);
  EXPECT_EQ(HBAParam[PAR_SLP_Address].set(nullptr), kParamInvalid);
}

// Three kinds of row apply three rules. A link-local row takes "::" or an address whose first
// eight bytes are fe80 followed by zeros, the routable rows refuse whatever shares the ten-bit
// link-local prefix, and the default router takes either sort of IPv6 address but no IPv4 text.
TEST_F(SettingChecks, IPv6AddressesAreValidatedByKind) {
  addPort(0, kModelJ339);
  const struct {
    uint32_t row;
    const char* text;
    bool accepted;
  } cases[] = {
      {PAR_IPv6_Addr_Local_link, "fe80::1", true},
      {PAR_IPv6_Addr_Local_link, "::", true},
      {PAR_IPv6_Addr_Local_link, "fe80:1::1", false},
      {PAR_IPv6_Addr_Local_link, "2001:db8::1", false},
      {PAR_IPv6_Addr_Local_link, "192.0.2.1", false},
      {PAR_IPv6_Addr_Routable0, "fe80::1", false},
      {PAR_IPv6_Addr_Routable0, "febf::1", false},
      {PAR_IPv6_Addr_Routable0, "fec0::1", true},
      {PAR_IPv6_Routable_Addr_2, "fe90::1", false},
      {PAR_IPv6_Routable_Addr_2, "2001:db8::1", true},
      {PAR_Default_IPv6_Router, "::", true},
      {PAR_Default_IPv6_Router, "fe80::1", true},
      {PAR_Default_IPv6_Router, "192.0.2.1", false},
  };
  for (const auto& c : cases) {
    const uint32_t result = HBAParam[c.row].set(c.text);
    // The table records acceptance alone, because the refusal code may differ between a text that
    // does not parse and an address of the wrong kind.
    EXPECT_EQ(result == kParamOk, c.accepted) << HBAParam[c.row].optionName << " " << c.text;
    if (!c.accepted) {
      EXPECT_NE(result, kParamOk);
    }
    HBAParam_clearAll();
  }
  EXPECT_EQ(validate8BytesOfLLAddress("fe80::1"), kParamOk);
  // The 1 sits in the fourth 16-bit group, which is bytes 6 and 7 and so still inside the eight
  // bytes that must read fe80 and then zeros. In fe80::1 the 1 is in the last byte and does not
  // matter.
  EXPECT_EQ(validate8BytesOfLLAddress("fe80:0:0:1::1"), kParamInvalid);
  EXPECT_EQ(validate10BitsOfRoubableAddresses("fec0::1"), kParamOk);
  // Only the top ten bits decide: 0xFEBF masked with 0xFFC0 gives 0xFE80, the link-local prefix,
  // whereas 0xFEC0 masked the same way stays 0xFEC0 and passes.
  EXPECT_EQ(validate10BitsOfRoubableAddresses("febf::1"), kParamInvalid);
  EXPECT_NE(validate10BitsOfRoubableAddresses("no address"), kParamOk);
}

TEST_F(SettingChecks, ReadOnlySecondaryAddressesNeverStoreAnAddress) {
  // Their displays show nothing, so an editor handing the shown value back (an empty text) must
  // not put the all-zero address over the port's setting.
  addPort(0, kModelJ339);
  for (const uint32_t row : {PAR_Secondary_DNS, PAR_Secondary_IP_Address}) {
    // A null text is told apart from an empty one: null is an invalid argument, while an empty or
    // well-formed text gets as far as the value store, which answers that the row has no place to
    // keep it.
    EXPECT_EQ(HBAParam[row].set(""), kParamNoBlock) << row;
    EXPECT_EQ(HBAParam[row].set("192.0.2.2"), kParamNoBlock) << row;
    EXPECT_EQ(HBAParam[row].set(nullptr), kParamInvalid) << row;
    EXPECT_EQ(HBA_PARAM_VALUE(row), nullptr) << row;
  }
  EXPECT_EQ(HBAParam[PAR_DevType].set("1"), kParamNoBlock);
  EXPECT_EQ(HBA_PARAM_VALUE(PAR_DevType), nullptr);
}

TEST_F(SettingChecks, ModelTestsFollowTheCurrentPort) {
  // These two calls must come before the first addPort(), since they fix the answers given when
  // there is no current port. The two tests differ there: one returns 103 and the other
  // kParamInvalid.
  EXPECT_EQ(suppress_4_Gen2Chip(), 103u);
  EXPECT_EQ(checkIfZIOSupported(), kParamInvalid);
  const struct {
    int32_t model;
    uint32_t gen2;
    uint32_t zio;
  } cases[] = {{kModelJ315, 0, 0},
               {kModelJ327, 0, 0},
               {kModelJ339, 0, 0},
               {kModelY512, kParamInvalid, kParamInvalid},
               {kModelY623, kParamInvalid, kParamInvalid},
               {kModelY734, kParamInvalid, kParamInvalid}};
  for (const auto& c : cases) {
    // Slot 0 is filled again with another model each time, so the changing answers show that both
    // tests look at the port as it is now and keep nothing from an earlier call. The J models pass
    // with 0 and the Y models are refused.
    addPort(0, c.model);
    EXPECT_EQ(suppress_4_Gen2Chip(), c.gen2) << c.model;
    EXPECT_EQ(checkIfZIOSupported(), c.zio) << c.model;
  }
}

TEST_F(SettingChecks, ExecutionThrottleIsRefusedOnConvergedPorts) {
  addPort(0, kModelY512);
  EXPECT_EQ(HBAParam[PAR_ExeThrottle].set("16"), kParamInvalid);
  EXPECT_EQ(HBA_PARAM_VALUE(PAR_ExeThrottle), nullptr);
  int32_t number = 16;
  // Since set() refuses on this port, check() could never meet a value by the normal path.
  // Planting a pointer to a local number reaches it, and shows that check() refuses by model
  // although a value is present.
  HBA_PARAM_VALUE(PAR_ExeThrottle) = &number;
  EXPECT_EQ(HBAParam[PAR_ExeThrottle].check(), kParamInvalid);
  // The planted pointer refers to a local variable, so it has to leave the table before the test
  // ends; clearing the table must never be handed an address it did not allocate.
  HBA_PARAM_VALUE(PAR_ExeThrottle) = nullptr;
  // With the port taken out of slot 0 the row is refused as well, so a missing port counts as a
  // refusal and not as permission.
  HBA_hbaTable[0].reset();
  EXPECT_EQ(HBAParam[PAR_ExeThrottle].set("16"), kParamInvalid);
}

TEST_F(SettingChecks, ModelGatedChecksByModel) {
  const uint32_t na = kParamNotApplicable;
  // Without a current port every gated row does not apply.
  const uint32_t gated[] = {PAR_VLAN_Enable,   PAR_AFW_Serlz_Task_Mngmt, PAR_AFW_Delayed_Ack,
                            PAR_ENABLE_IPV4,   PAR_ENABLE_J327IPV4,      PAR_VLAN_User_Priority,
                            PAR_802_1pPriority};
  // No port has been added yet, so this loop has to run before the cases below. A row that forgot
  // to test for a missing port would answer kParamInvalid for its missing value instead.
  for (const uint32_t row : gated) EXPECT_EQ(HBAParam[row].check(), na) << row;

  // Each case gives the answer of set() and those of check() before and after it. The gate sits in
  // different places: a J339 port stores the serialized task row and only check() says it does not
  // apply, while a J327 port already turns PAR_ENABLE_IPV4 away in set().
  const struct {
    int32_t model;
    uint32_t row;
    const char* text;
    uint32_t set;
    uint32_t checkWithout;
    uint32_t checkWith;
  } cases[] = {
      {kModelJ339, PAR_VLAN_Enable, "on", kParamOk, kParamInvalid, kParamOk},
      {kModelJ327, PAR_AFW_Serlz_Task_Mngmt, "on", kParamOk, kParamInvalid, kParamOk},
      {kModelJ339, PAR_AFW_Serlz_Task_Mngmt, "on", kParamOk, na, na},
      {kModelJ327, PAR_AFW_Delayed_Ack, "off", kParamOk, kParamInvalid, kParamOk},
      {kModelJ315, PAR_AFW_Delayed_Ack, "off", kParamOk, na, na},
      {kModelJ339, PAR_ENABLE_IPV4, "on", kParamOk, kParamInvalid, kParamOk},
      {kModelJ327, PAR_ENABLE_IPV4, "on", na, na, na},
      {kModelJ327, PAR_ENABLE_J327IPV4, "on", kParamOk, na, kParamOk},
      {kModelY623, PAR_ENABLE_J327IPV4, "on", na, na, na},
  };
  for (const auto& c : cases) {
    addPort(0, c.model);
    // The check without a value has to come before set(), and the clearing at the end of the pass
    // restores that empty state for the next case.
    EXPECT_EQ(HBAParam[c.row].check(), c.checkWithout) << HBAParam[c.row].optionName;
    EXPECT_EQ(HBAParam[c.row].set(c.text), c.set) << HBAParam[c.row].optionName;
    EXPECT_EQ(HBAParam[c.row].check(), c.checkWith) << HBAParam[c.row].optionName;
    HBAParam_clearAll();
  }
  addPort(0, kModelJ327);
  // A null text gets the not-applicable answer on both rows, even on PAR_ENABLE_J327IPV4, which
  // this model does take.
  EXPECT_EQ(HBAParam[PAR_ENABLE_IPV4].set(nullptr), na);
  EXPECT_EQ(HBAParam[PAR_ENABLE_J327IPV4].set(nullptr), na);
}

TEST_F(SettingChecks, IPv6EnableTakesOnlyOffWhereIPv6IsSuppressed) {
  // Without a current port the row has neither a value nor a model to judge by, and here the
  // answer is kParamInvalid, not the not-applicable code of the gated rows.
  EXPECT_EQ(HBAParam[PAR_ENABLE_IPV6].check(), kParamInvalid);
  addPort(0, kModelY623);
  trace_config_values* settings = cfg_get_trace_cfg_values();
  ASSERT_NE(settings, nullptr);
  // The settings pointer leads to values shared with the rest of the program, so a full copy is
  // taken here and written back at the end; otherwise the forced suppression would carry over into
  // later tests.
  const trace_config_values saved = *settings;
  const struct {
    int32_t suppression;
    const char* text;
    uint32_t result;
  } cases[] = {
      {0, "on", kParamOk}, {0, "off", kParamOk}, {1, "on", kParamInvalid}, {1, "off", kParamOk}};
  for (const auto& c : cases) {
    // The configuration as a whole and the single entry each have an active mark, and both are set
    // along with the value, so that the suppression in the case is in force when the row is set.
    settings->tarvex_cfg_active = 1;
    settings->iscsi_cli_trace_config_2_code.value = c.suppression;
    settings->iscsi_cli_trace_config_2_code.active = 1;
    EXPECT_EQ(FW_searchSetParam(HBAParam, "EIPV6", c.text), c.result) << c.suppression << c.text;
  }
  // First-generation ports are never suppressed.
  addPort(0, kModelJ339);
  // The last case left suppression at 1, and the settings are not restored until after this line.
  // That "on" is taken here is therefore due to the model and not to a cleared switch.
  EXPECT_EQ(FW_searchSetParam(HBAParam, "EIPV6", "on"), kParamOk);
  *settings = saved;
}

TEST_F(SettingChecks, TcpWindowRowIsForConvergedPortsOnly) {
  addPort(0, kModelJ339);
  EXPECT_EQ(HBAParam[PAR_K7K_TCP_Max_Window_Size].set("100"), kParamInvalid);
  EXPECT_EQ(HBAParam[PAR_K7K_TCP_Max_Window_Size].check(), kParamInvalid);
  addPort(0, kModelY734);
  // On a port that takes the row, a null text is answered as not applicable, while a number beyond
  // 65535 is invalid; the two refusals must stay distinct.
  EXPECT_EQ(HBAParam[PAR_K7K_TCP_Max_Window_Size].set(nullptr), kParamNotApplicable);
  EXPECT_EQ(FW_searchSetParam(HBAParam, "K7KWINSIZ", "65535"), kParamOk);
  EXPECT_EQ(FW_searchSetParam(HBAParam, "K7KWINSIZ", "65536"), kParamInvalid);
}

TEST_F(SettingChecks, BeaconingTakesOnOrOffInAnyCase) {
  EXPECT_EQ(HBAParam[PORT_ISCSI_BEACONING].check(), kParamInvalid);
  EXPECT_EQ(HBAParam[PORT_ISCSI_BEACONING].set(nullptr), kParamNotApplicable);
  const struct {
    const char* text;
    uint32_t result;
  } cases[] = {{"on", kParamOk},      {"OFF", kParamOk},      {"oN", kParamOk},
               {"of", kParamInvalid}, {"onn", kParamInvalid}, {"", kParamInvalid}};
  for (const auto& c : cases) {
    // This row stores any text, and set() succeeds even for "onn"; the judgement is left to
    // check(). A caller that looks at the result of set() alone would take a wrong word for a good
    // one.
    ASSERT_EQ(HBAParam[PORT_ISCSI_BEACONING].set(c.text), kParamOk);
    EXPECT_EQ(HBAParam[PORT_ISCSI_BEACONING].check(), c.result) << c.text;
  }
  EXPECT_EQ(HBA_equal_case_insensitive("Valid", "vALID"), 1);
  // The whole text has to match: "on" is the start of "one" but does not equal it, which is the
  // same rule that turns "of" and "onn" away above.
  EXPECT_EQ(HBA_equal_case_insensitive("on", "one"), 0);
  EXPECT_EQ(HBA_equal_case_insensitive(nullptr, "on"), 0);
}

TEST_F(SettingChecks, IPv6AddressRowsAreOfferedByThePendingChoices) {
  // A null member means that the row is left without a pending value, which is a different state
  // from a pending "off".
  struct Pending {
    const char* enable;
    const char* linkAuto;
    const char* routableAuto;
    const char* routerAuto;
  };
  // In the first three result columns 0 means the address row is offered and 100 that it is not.
  // With "on", "on", "off", "off" the link-local address is automatic and so not offered (100),
  // the routable rows are (0), the router has no pending address (not applicable), and the link
  // choice reads back as 1 for "on".
  const struct {
    Pending pending;
    uint32_t linkLocal;
    uint32_t routable;
    uint32_t router;
    uint32_t linkAutoRead;
  } cases[] = {
      {{nullptr, nullptr, nullptr, nullptr}, 100, 100, 100, 100},
      {{"off", "off", "off", "off"}, 100, 100, 100, 100},
      {{"on", nullptr, nullptr, nullptr}, 0, 0, kParamNotApplicable, kParamNotApplicable},
      {{"on", "on", "off", "off"}, 100, 0, kParamNotApplicable, 1},
      {{"on", "off", "on", "on"}, 0, 100, 100, 2},
  };
  for (const auto& c : cases) {
    const std::pair<uint32_t, const char*> rows[] = {{PAR_ENABLE_IPV6, c.pending.enable},
                                                     {PAR_LOC_LINK_AUTO, c.pending.linkAuto},
                                                     {PAR_ROUTABLE_AUTO, c.pending.routableAuto},
                                                     {PAR_LDROUTER_AUTO, c.pending.routerAuto}};
    for (const auto& [row, text] : rows) {
      if (text != nullptr) {
        ASSERT_EQ(HBAParam[row].set(text), kParamOk);
      }
    }
    EXPECT_EQ(HBAParam[PAR_IPv6_Addr_Local_link].read(), c.linkLocal);
    // Both names of each routable address are read, since a pair has to be offered or withheld
    // together.
    for (const uint32_t row : {PAR_IPv6_Addr_Routable0, PAR_IPv6_Addr_Routable1,
                               PAR_IPv6_Routable_Addr_1, PAR_IPv6_Routable_Addr_2}) {
      EXPECT_EQ(HBAParam[row].read(), c.routable) << row;
    }
    EXPECT_EQ(HBAParam[PAR_Default_IPv6_Router].read(), c.router);
    EXPECT_EQ(HBAParam[PAR_LOC_LINK_AUTO].read(), c.linkAutoRead);
    HBAParam_clearAll();
  }
  // A pending router address is offered again.
  ASSERT_EQ(HBAParam[PAR_ENABLE_IPV6].set("on"), kParamOk);
  // With IPv6 on and nothing else pending, the third case above had this row answer not
  // applicable; the stored address is the one thing that changes the answer to kParamOk.
  ASSERT_EQ(HBAParam[PAR_Default_IPv6_Router].set("fe80::1"), kParamOk);
  EXPECT_EQ(HBAParam[PAR_Default_IPv6_Router].read(), kParamOk);
}

// For these choice rows read() returns the pending value itself, or kParamNotApplicable when there
// is none. A caller therefore has to treat the result as a value and not merely as success or
// failure.
TEST_F(SettingChecks, PendingChoiceReadsAndModelReads) {
  const uint32_t rows[] = {
      PAR_TCP_SLP_Use_DA,   PAR_TCP_SLP_UA,          PAR_TCP_DHCP,
      PAR_TCP_DNS_Via_DHCP, PAR_TCP_SLP_DA_Via_DHCP, PAR_TCP_Window_Scale_Enable,
      PAR_ENABLE_IPV6};
  for (const uint32_t row : rows) {
    EXPECT_EQ(HBAParam[row].read(), kParamNotApplicable) << row;
    ASSERT_EQ(HBAParam[row].set("off"), kParamOk);
    EXPECT_EQ(HBAParam[row].read(), static_cast<uint32_t>(kValueOff)) << row;
  }
  EXPECT_EQ(HBAParam[PAR_IPv6_TCP_RxWindowScale].read(), kParamNotApplicable);
  ASSERT_EQ(HBAParam[PAR_IPv6_TCP_RxWindowScale].set("9"), kParamOk);
  // A number comes back unchanged, so the 9 here is the stored window scale and not an error code.
  EXPECT_EQ(HBAParam[PAR_IPv6_TCP_RxWindowScale].read(), 9u);
  // These two rows answer kParamOk with nothing pending and no port added, so they do not follow
  // the pattern of the rows above.
  EXPECT_EQ(HBAParam[PAR_KeepAliveTO].read(), kParamOk);
  EXPECT_EQ(HBAParam[PAR_AFW_Delayed_Ack].read(), kParamOk);

  EXPECT_EQ(HBAParam[PAR_ENABLE_IPV4].read(), kParamNotApplicable);
  EXPECT_EQ(HBAParam[PAR_ENABLE_J327IPV4].read(), kParamNotApplicable);
  addPort(0, kModelJ327);
  EXPECT_EQ(HBAParam[PAR_ENABLE_IPV4].read(), kParamNotApplicable);
  // The model takes this row, yet with nothing pending it still reads as not applicable; the "on"
  // stored next is what makes the difference.
  EXPECT_EQ(HBAParam[PAR_ENABLE_J327IPV4].read(), kParamNotApplicable);
  ASSERT_EQ(HBAParam[PAR_ENABLE_J327IPV4].set("on"), kParamOk);
  EXPECT_EQ(HBAParam[PAR_ENABLE_J327IPV4].read(), static_cast<uint32_t>(kValueOn));
  addPort(0, kModelY512);
  ASSERT_EQ(HBAParam[PAR_ENABLE_IPV4].set("on"), kParamOk);
  EXPECT_EQ(HBAParam[PAR_ENABLE_IPV4].read(), static_cast<uint32_t>(kValueOn));
}

}  // namespace
