// Choosing a boot target and LUN on a simulated port: the target from the bootable list, the LUN
// from the target's LUN list or, outside it, only after a yes; the messages of the failures.
#include <gtest/gtest.h>

#include <string>

#include "adapter/boot_settings.h"
#include "base/ids.h"
#include "control/sim_control.h"
#include "core/core_errors.h"
#include "support/loaded_ports_console.h"
#include "support/scratch.h"
#include "targets/target_table.h"

namespace {

constexpr uint32_t kSlot = 3;
constexpr uint8_t kValid = 0x80;

class BootTargetDialogs : public LoadedPortsConsoleTest {
 protected:
  /// The first Y623 port, current, with network target 1 in session in RAM slot 3.
  hbaEntry_t& portWithTarget() {
    hbaEntry_t& hba = current(kModelY623);
    EXPECT_TRUE(simctl::addTarget(static_cast<uint32_t>(hba.driverInst), kSlot, 1));
    EXPECT_EQ(HBA_LoadDDBs(static_cast<uint32_t>(hba.tableInst), kTgtLoadRam), 0u);
    hba.BootcodeInfo.modified = 0;
    return hba;
  }
};

TEST_F(BootTargetDialogs, ALunFromTheListIsStoredAndOneOutsideItOnlyAfterAYes) {
  hbaEntry_t& hba = portWithTarget();
  const BootcodeData& data = hba.BootcodeInfo.BootcodeData;
  typeInput("3\n1\n");
  EXPECT_EQ(hbaBootcode_SetPri(), 0);
  EXPECT_TRUE(shows("Enter a Target ID:"));
  EXPECT_TRUE(shows("Enter a LUN Number[0,1,(default 0)]:"));
  EXPECT_EQ(data.PriID, kValid | kSlot);
  EXPECT_EQ(data.PriLUN, 1u);
  EXPECT_EQ(hba.BootcodeInfo.modified, 1);
  EXPECT_EQ(hba.TgtTbl[kSlot].LunTbl, nullptr);  // asked again at the next choice

  struct Case {
    const char* input;
    int32_t result;
    uint8_t id;
    uint64_t lun;
  };
  const Case cases[] = {
      {"3\n5\nn\n", 0, 0, 0},              // outside the list, declined
      {"3\nall\n\n", CORE_ERR_INV, 0, 0},  // only "ALL" means the default; then the pause
      {"3\n5\nYes\n", 0, kValid | kSlot, 5},
      {"3\nALL\n", 0, kValid | kSlot, 0},
      {"3\n5\n", 0, 0, 0},  // the end of input is no yes, and ends every later prompt
  };
  for (const Case& c : cases) {
    hba.BootcodeInfo.BootcodeData.SecID = 0;
    hba.BootcodeInfo.BootcodeData.SecLUN = 0;
    clearPrinted();
    typeInput(c.input);
    EXPECT_EQ(hbaBootcode_SetSec(), c.result) << c.input;
    EXPECT_EQ(data.SecID, c.id) << c.input;
    EXPECT_EQ(data.SecLUN, c.lun) << c.input;
  }
}

TEST_F(BootTargetDialogs, FailuresArePrintedByTheirCode) {
  hbaEntry_t& hba = current(kModelY623);
  EXPECT_EQ(hbaBootcode_SetPri(), CORE_ERR_NOCOUNT);
  EXPECT_TRUE(shows("No targets are available for assignment.\n"));
  EXPECT_EQ(hba.BootcodeInfo.modified, 0);

  clearPrinted();
  const uint8_t valid = hba.BootcodeInfo.BootcodeData.BootcodeValid;
  hba.BootcodeInfo.BootcodeData.BootcodeValid = 13;  // no boot-code support on the host
  EXPECT_EQ(hbaBootcode_SetSec(), CORE_ERR_NOT_SUPPORTED);
  EXPECT_TRUE(shows("This HW platform does not support a FCode.\n"));
  hba.BootcodeInfo.BootcodeData.BootcodeValid = valid;

  clearPrinted();
  currentHBAInstance = kNoCurrentPort;
  EXPECT_EQ(hbaBootcode_SetPri(), CORE_ERR_NO_HBA);
  EXPECT_TRUE(shows("The HBA specified is invalid.\n\n"));
}

TEST_F(BootTargetDialogs, ATargetTheBootByteCannotHoldIsRefused) {
  // Slot 200 of a converged port is bootable, but 0x80 | 200 would name slot 72.
  hbaEntry_t& hba = current(kModelY623);
  ASSERT_TRUE(simctl::addTarget(static_cast<uint32_t>(hba.driverInst), 200, 1));
  ASSERT_EQ(HBA_LoadDDBs(static_cast<uint32_t>(hba.tableInst), kTgtLoadRam), 0u);
  hba.BootcodeInfo.modified = 0;
  const BootcodeData before = hba.BootcodeInfo.BootcodeData;
  typeInput("200\n\n");
  EXPECT_EQ(hbaBootcode_SetPri(), CORE_ERR_TGT_INV);
  EXPECT_TRUE(shows("Only targets 0 to 127 can be boot targets.\n"));
  EXPECT_FALSE(shows("Enter a LUN Number"));
  EXPECT_EQ(hba.BootcodeInfo.BootcodeData.PriID, before.PriID);
  EXPECT_EQ(hba.BootcodeInfo.BootcodeData.PriLUN, before.PriLUN);
  EXPECT_EQ(hba.BootcodeInfo.modified, 0);
}

TEST_F(BootTargetDialogs, WithoutALunListTheLunIsAskedAfterAYes) {
  int32_t modified = 0;
  uint8_t target = 0;
  uint64_t lun = 0;
  typeInput("n\n");
  EXPECT_EQ(hbaBootcode_setBootTargetNoLun(kSlot, &modified, &target, &lun), 0);
  EXPECT_TRUE(shows("Cannot obtain Lun Information for this target.\n"));
  EXPECT_TRUE(shows("Do you want to proceed with setting the boot target LUN anyway? [no]\n"));
  EXPECT_EQ(modified, 0);
  typeInput("y\nx\n");
  EXPECT_EQ(hbaBootcode_setBootTargetNoLun(kSlot, &modified, &target, &lun), CORE_ERR_INV);
  EXPECT_EQ(modified, 0);
  clearPrinted();
  typeInput("yes\n2\n");
  EXPECT_EQ(hbaBootcode_setBootTargetNoLun(kSlot, &modified, &target, &lun), 0);
  EXPECT_TRUE(shows("Enter a LUN Number[(default 0)]:"));
  EXPECT_EQ(modified, 1);
  EXPECT_EQ(target, kValid | kSlot);
  EXPECT_EQ(lun, 2u);
}

}  // namespace
