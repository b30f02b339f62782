// Version comparisons as numbers, the boot-code DHCP gate, and the port settings table adjusted
// to the port selected last: rows hidden for one port come back for the next.
#include "ports/version_gates.h"
#include "params/param_gates.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/ids.h"
#include "params/hba_param_table.h"

namespace {

constexpr uint32_t kGatedRows[] = {PAR_VLAN_Enable, PAR_VLAN_User_Priority, PAR_VLAN_ID, PAR_ZIO,
                                   PAR_FW_ZIO_Enable_Mode};
constexpr uint64_t kIPv6Groups =
    HBAPARAM_GRP_IPV6 | HBAPARAM_GRP_IPV6_TCP | HBAPARAM_GRP_IPV6_EXTRA;

hbaEntry_t portOf(int32_t model, const char* firmware, uint32_t ipv6) {
  hbaEntry_t hba{};
  hba.hbaModel = static_cast<uint32_t>(model);
  strncpy(hba.PortalInfo.FWVersion, firmware, sizeof hba.PortalInfo.FWVersion - 1);
  hba.IPv6Supported = ipv6;
  return hba;
}

bool hidden(uint32_t row) { return HBAParam[row].groupMask == HBAPARAM_GRP_NOT_SETTABLE; }

TEST(VersionGates, FirmwareVersionsCompareAsNumbers) {
  const struct {
    const char* version;
    const char* required;
    int32_t answer;
  } cases[] = {{"2.0.0.6", "2.0.0.6", 0},  {"2.0.0.5", "2.0.0.6", 1},  {"2.1", "2.0.0.6", 0},
               {"10.0.0.0", "9.9.9.9", 0}, {"9.9.9.9", "10.0.0.0", 1}, {"2.0.0.x", "2.0.0.0", 0},
               {nullptr, "1.0.0.8", 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(hbaVersionCheck_FWSupports(c.version, c.required), c.answer)
        << (c.version ? c.version : "null") << " against " << c.required;
  }
  EXPECT_EQ(HBA_restoreDefaultsV2("3.0.0.1", "3.9.9.9"), 1);
  EXPECT_EQ(HBA_restoreDefaultsV2("2.9.9.9", "3.0.0.0"), 0);
  EXPECT_EQ(HBA_restoreDefaultsV2(nullptr, "3.0.0.0"), 0);
}

TEST(VersionGates, BootcodeVersionsAndTheDhcpGate) {
  EXPECT_EQ(hbaVersionCheck_BootcodeSupports(1, 4, kBootcodeDhcpVersion), 0);
  EXPECT_EQ(hbaVersionCheck_BootcodeSupports(1, 3, kBootcodeDhcpVersion), 1);
  EXPECT_EQ(hbaVersionCheck_BootcodeSupports(2, 0, kBootcodeDhcpVersion), 0);

  hbaEntry_t j327 = portOf(kModelJ327, "2.0.0.6", 0);
  j327.BootcodeInfo.BootcodeData.MajorVer = 1;
  j327.BootcodeInfo.BootcodeData.MinorVer = 4;
  EXPECT_EQ(hbaVersionCheck_BootcodeDhcp(&j327), 0);
  j327.BootcodeInfo.BootcodeData.MinorVer = 3;
  EXPECT_EQ(hbaVersionCheck_BootcodeDhcp(&j327), 1);
  hbaEntry_t y734 = portOf(kModelY734, "5.0.0.1", 1);
  y734.BootcodeInfo.BootcodeData.MajorVer = 2;
  EXPECT_EQ(hbaVersionCheck_BootcodeDhcp(&y734), 0);
  // The J315's boot code never takes DHCP settings, whatever its version.
  hbaEntry_t j315 = portOf(kModelJ315, "3.0.0.0", 0);
  j315.BootcodeInfo.BootcodeData.MajorVer = 9;
  EXPECT_NE(hbaVersionCheck_BootcodeDhcp(&j315), 0);
  EXPECT_NE(hbaVersionCheck_BootcodeDhcp(&j315), 1);
  EXPECT_EQ(hbaVersionCheck_BootcodeDhcp(nullptr), 103);
}

TEST(VersionGates, RowsFollowThePortSelectedLast) {
  uint64_t pristine[kHBAParamSlots];
  for (uint32_t i = 0; i < kHBAParamSlots; ++i) pristine[i] = HBAParam[i].groupMask;

  const hbaEntry_t newJ327 = portOf(kModelJ327, "2.0.0.6", 0);
  const hbaEntry_t oldJ327 = portOf(kModelJ327, "2.0.0.5", 0);
  const hbaEntry_t j315 = portOf(kModelJ315, "3.0.0.0", 0);
  const hbaEntry_t y512 = portOf(kModelY512, "1.0.0.0", 1);

  hbaVersionCheck_SetHBAParams(&newJ327);
  for (uint32_t row : kGatedRows) EXPECT_EQ(HBAParam[row].groupMask, pristine[row]) << row;
  hbaVersionCheck_SetHBAParams(&oldJ327);
  for (uint32_t row : kGatedRows) EXPECT_TRUE(hidden(row)) << row;
  hbaVersionCheck_SetHBAParams(&newJ327);
  EXPECT_FALSE(hidden(PAR_VLAN_ID));
  hbaVersionCheck_SetHBAParams(&j315);
  for (uint32_t row : kGatedRows) EXPECT_TRUE(hidden(row)) << row;

  // The J315 has no IPv6: its rows are hidden, and the converged port brings all of them back.
  uint32_t ipv6Rows = 0;
  for (uint32_t i = 0; i < kHBAParamSlots && HBAParam[i].id != kParamEndId; ++i) {
    if ((pristine[i] & kIPv6Groups) == 0) continue;
    ++ipv6Rows;
    EXPECT_TRUE(hidden(i)) << i;
  }
  EXPECT_GT(ipv6Rows, 0u);
  hbaVersionCheck_SetHBAParams(&y512);
  for (uint32_t i = 0; i < kHBAParamSlots; ++i) EXPECT_EQ(HBAParam[i].groupMask, pristine[i]) << i;

  hbaVersionCheck_SetHBAParams(nullptr);  // changes nothing
  for (uint32_t i = 0; i < kHBAParamSlots; ++i) EXPECT_EQ(HBAParam[i].groupMask, pristine[i]) << i;
}

TEST(VersionGates, SetGroupShowsOnlyForTheRequiredModel) {
  const uint64_t pristine = HBAParam[PAR_VLAN_ID].groupMask;
  hbaVersionCheck_SetHBAParams(nullptr);
  const hbaEntry_t y512 = portOf(kModelY512, "1.0.0.0", 1);
  hbaVersionCheck_SetHBAParams(&y512);  // takes the pristine copy
  EXPECT_EQ(
      hbaVersionCheck_FWSupportsSetGroup("3.0.0.0", "2.0.0.6", kModelJ315, kModelJ327, PAR_VLAN_ID),
      1);
  EXPECT_TRUE(hidden(PAR_VLAN_ID));
  EXPECT_EQ(
      hbaVersionCheck_FWSupportsSetGroup("2.0.0.7", "2.0.0.6", kModelJ327, kModelJ327, PAR_VLAN_ID),
      0);
  EXPECT_EQ(HBAParam[PAR_VLAN_ID].groupMask, pristine);
}

}  // namespace
