// The VPD display on the simulated host's ports and on records made by hand: the fixed fields of
// a first-generation adapter, the keyword entries of a converged one, and an empty slot.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/ids.h"
#include "common/framework/console_fixture.h"
#include "core/core_errors.h"
#include "ports/port_table.h"
#include "screens/vpd_display.h"
#include "sim_control.h"
#include "support/startup.h"

namespace {

// Loads the simulated ports for each test. The tests on handmade records pass their record
// straight to the print functions and need just the captured console.
class VpdDisplay : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    ASSERT_TRUE(simctl::available());
    set_config_info("tarvex", 0);
    ASSERT_EQ(HBA_initHBATable(), 0);
    clearPrinted();
  }
  void TearDown() override {
    HBA_cleanHBATable();
    currentHBAInstance = kNoCurrentPort;
    ConsoleTest::TearDown();
  }
};

// Builds one keyword entry. The record starts zeroed and each copy stops one byte short of its
// field, so overlong text is cut but stays terminated.
VpdEntry entry(const char* keyword, const char* data, const char* description) {
  VpdEntry e{};
  strncpy(e.Tag, keyword, sizeof e.Tag - 1);
  strncpy(e.Data, data, sizeof e.Data - 1);
  strncpy(e.Description, description, sizeof e.Description - 1);
  return e;
}

TEST_F(VpdDisplay, AConvergedPortListsItsDescribedEntries) {
  HBA_setCurrentInstance(0);
  EXPECT_EQ(HBAFW_ShowVPD(), 0u);
  EXPECT_EQ(printed().find("VPD\n"), 0u) << printed();
  EXPECT_NE(printed().find("Part Number                    : EY512-2P\n"), std::string::npos);
  // This label belongs to the first-generation layout, so its absence shows that port 0 took the
  // keyword path.
  EXPECT_EQ(printed().find("Product Description :"), std::string::npos);
}

TEST_F(VpdDisplay, UnknownKeywordsComeLastAndChecksumsNever) {
  VPDINFOV2 vpd{};
  // Covers Entries[0] to Entries[4]: the fifth entry, PN, must still appear in the expected text.
  vpd.NumEntries = 4;
  vpd.Entries[0] = entry("00", "Adapter", "Description");
  vpd.Entries[1] = entry("Z9", "odd", "unknown");
  vpd.Entries[2] = entry("RV", "sum", "Checksum");
  // Described as UNKNOWN, yet it must not come out as a "VPD Tag=" line the way Z9 does.
  vpd.Entries[3] = entry("RVV", "sum", "UNKNOWN");
  vpd.Entries[4] = entry("PN", "P-1", "Part Number");
  EXPECT_EQ(printVPD2(&vpd), 0u);
  EXPECT_EQ(printed(),
            "VPD\n"
            "Description                    : Adapter\n"
            "Part Number                    : P-1\n"
            "VPD Tag=Z9                     : odd\n");
  clearPrinted();
  // A value of 0 means nothing to show, even though the entries still hold their text.
  vpd.NumEntries = 0;
  EXPECT_EQ(printVPD2(&vpd), 0u);
  EXPECT_EQ(printed(), "NO VPD info to display.\n");
  EXPECT_EQ(printVPD2(nullptr), CORE_ERR_INV);
}

TEST_F(VpdDisplay, FirstGenerationFieldsShowWholeOrNA) {
  VPDINFO vpd{};
  // No byte is a terminator, so every field has to end by its fixed width: the description is 42
  // characters and the brand field 2.
  memset(vpd.Data, 'x', sizeof vpd.Data);
  vpd.Data[51] = 0;                // part number empty
  // Copies the terminator as well, so the field shows AB and not the x bytes after it.
  memcpy(vpd.Data + 90, "AB", 3);  // CCIN ends early
  printVPD(&vpd);
  EXPECT_NE(printed().find("Product Description : " + std::string(42, 'x') + "\n"),
            std::string::npos)
      << printed();
  EXPECT_NE(printed().find("Part Number         : NA\n"), std::string::npos);
  EXPECT_NE(printed().find("CCIN                : AB\n"), std::string::npos);
  EXPECT_NE(printed().find("Brand Field         : xx\n"), std::string::npos);
}

TEST_F(VpdDisplay, AFailedQueryGives132) {
  // Port 0 uses the V2 query and port 6 the older one; both must report their own call name and
  // give the same code.
  for (uint32_t instance : {0u, 6u}) {
    SCOPED_TRACE(instance);
    HBA_setCurrentInstance(instance);
    ASSERT_TRUE(simctl::failNextRequest(instance, 1));
    EXPECT_EQ(HBAFW_ShowVPD(), CORE_ERR_READ_VPD);
    EXPECT_NE(printed().find(instance == 0 ? "RVGetVPDInfoV2 return code = 0x"
                                           : "RVGetVPDInfo return code = 0x"),
              std::string::npos)
        << printed();
    clearPrinted();
  }
}

TEST_F(VpdDisplay, AnEmptySlotGives103AndNoOtherPortsData) {
  // An unchanged request count proves that port 0 was not asked in place of the empty slot.
  const int64_t before = simctl::requestCount(0);
  EXPECT_EQ(HBAFW_ShowVPDByInst(20), CORE_ERR_NO_HBA);
  EXPECT_EQ(HBAFW_ShowVPDByInst_OLD_before_K7K(20), CORE_ERR_NO_HBA);
  EXPECT_EQ(printed().find("Description"), std::string::npos) << printed();
  EXPECT_EQ(simctl::requestCount(0), before);
  // Empties the table early to reach the case with no ports. TearDown then cleans an already empty
  // table.
  HBA_cleanHBATable();
  currentHBAInstance = kNoCurrentPort;
  EXPECT_EQ(HBAFW_ShowVPD(), CORE_ERR_NO_HBA);
  EXPECT_NE(printed().find("No HBAs Detected in system\n"), std::string::npos);
}

TEST_F(VpdDisplay, TheOlderDisplayUsesTheFirstGenerationQuery) {
  EXPECT_EQ(HBAFW_ShowVPDByInst_OLD_before_K7K(6), 0u);
  EXPECT_NE(printed().find("Product Description : "), std::string::npos) << printed();
}

}  // namespace
