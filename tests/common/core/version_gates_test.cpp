#include "core/version_gates.h"

#include <gtest/gtest.h>

#include "base/ids.h"

namespace {

TEST(VersionGates, VersionNumbers) {
  VersionNumbers version{};
  EXPECT_EQ(iutils_getVersionFromVerString(&version, "3.0.1.49"), 0);
  EXPECT_EQ(version.count, 4u);
  EXPECT_EQ(version.number[3], 49u);
  EXPECT_EQ(iutils_getVersionFromVerString(&version, "1.2.3.4.5"), 1);
  EXPECT_EQ(version.count, 4u);  // the first four are kept
  EXPECT_EQ(iutils_getVersionFromVerString(&version, "1.-2"), 1);
  EXPECT_EQ(iutils_getVersionFromVerString(&version, ""), 1);
  EXPECT_EQ(iutils_getVersionFromVerString(&version, nullptr), 1);
  EXPECT_EQ(iutils_getVersionFromVerString(&version, "abc"), 0);
  EXPECT_EQ(version.number[0], 0u);
}

TEST(VersionGates, DriverGates) {
  struct Case {
    const char* version;
    int32_t iSNS;
    int32_t restoreDefaults;
  };
  const Case cases[] = {
      {"3.9", 1, 1},  {"3.10", 0, 1},  {"4.0", 0, 1},   {"2.99", 1, 1},  {"3.23", 0, 1},
      {"3.24", 0, 0}, {"5.0.3", 0, 1}, {"5.0.4", 0, 0}, {"4.9.9", 0, 1}, {"5.1", 0, 0},
      {"5.0", 0, 1},  {"3", 1, 1},     {nullptr, 1, 1}, {"", 1, 1},
  };
  for (const Case& c : cases) {
    const char* shown = c.version ? c.version : "NULL";
    EXPECT_EQ(OSD_iSNSSupported(c.version), c.iSNS) << shown;
    EXPECT_EQ(OSD_DriverSupportsRestoreDefaults(c.version, kModelJ327), c.restoreDefaults) << shown;
  }
}

TEST(VersionGates, FirmwareGatesByModel) {
  struct Case {
    const char* version;
    int32_t model;
    int32_t delayedAck;
    int32_t readBootcode;
    int32_t writeBootcode;
  };
  const Case cases[] = {
      {"1.0.0.9", kModelJ315, 1, 0, 0},  {"1.0.0.10", kModelJ315, 0, 0, 0},
      {"1.0.1.0", kModelJ315, 0, 0, 0},  {"1.1.0.0", kModelJ315, 0, 0, 0},
      {"0.9.9.9", kModelJ315, 1, 1, 1},  {"1.0.0.5", kModelJ315, 1, 1, 1},
      {"1.0.0.8", kModelJ315, 1, 0, 1},  {nullptr, kModelJ315, 1, 1, 1},
      {"0.1.0.0", kModelJ327, 0, 1, 1},  {"1.0.0.0", kModelJ327, 0, 0, 0},
      {"anything", kModelJ327, 0, 1, 1}, {nullptr, kModelJ339, 0, 0, 0},
      {"1.0", kModelY623, 0, 0, 0},      {"1.0", 0x1234, 0, 1, 1},
  };
  for (const Case& c : cases) {
    const char* shown = c.version ? c.version : "NULL";
    EXPECT_EQ(OSD_DelayedAckSupported(c.version, c.model), c.delayedAck) << shown << c.model;
    EXPECT_EQ(OSD_FWSupportsReadBootcode(c.version, c.model), c.readBootcode) << shown << c.model;
    EXPECT_EQ(OSD_FWSupportsWriteBootcode(c.version, c.model), c.writeBootcode) << shown << c.model;
  }
  EXPECT_EQ(OSD_FWSupports("2.0.0.6", 2, 0, 0, 6), 0);
  EXPECT_EQ(OSD_FWSupports("2.0.0", 2, 0, 0, 6), 1);  // a missing number fails closed
  EXPECT_EQ(OSD_FWSupports("2.1", 2, 0, 0, 6), 0);    // decided before the missing numbers
}

TEST(VersionGates, BootcodeGate) {
  EXPECT_EQ(OSD_BootcodeSupported(1, 5, kModelJ315), 1);
  EXPECT_EQ(OSD_BootcodeSupported(1, 6, kModelJ315), 0);
  EXPECT_EQ(OSD_BootcodeSupported(2, 0, kModelJ315), 0);
  EXPECT_EQ(OSD_BootcodeSupported(0, 9, kModelJ327), 1);
  EXPECT_EQ(OSD_BootcodeSupported(1, 0, kModelJ327), 0);
  EXPECT_EQ(OSD_BootcodeSupported(0, 0, kModelY512), 0);
  EXPECT_EQ(OSD_HWSupportsBootcode(), 0);
}

}  // namespace
