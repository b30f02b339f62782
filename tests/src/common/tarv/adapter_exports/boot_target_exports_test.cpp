// The exports that choose a boot target and LUN at the console: the port selected, the choice
// kept in its boot-code copy, the failure's message printed.
#include <gtest/gtest.h>

#include <string>

#include "control/sim_control.h"
#include "loaded_library.h"
#include "ports/port_table.h"
#include "support/scratch.h"
#include "tarv/tarv.h"

namespace {

constexpr uint32_t kSlot = 3;

using BootTargetExports = RootListedAdaptersTest;

TEST_F(BootTargetExports, ThePortsChoiceWaitsInItsCopy) {
  const uint32_t port = instanceOf("Y623");
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(port));
  ASSERT_NE(hba, nullptr);
  std::string shown;
  typeInput("\n");  // the pause after the failure's message
  EXPECT_EQ(
      printedBy([&] { return tarv_SetSecondaryBootTargetInformationIntearactive(port); }, &shown),
      TARV_STATUS_CORE_ERR_NOCOUNT);
  EXPECT_NE(shown.find("No targets are available for assignment.\n"), std::string::npos) << shown;

  ASSERT_TRUE(simctl::addTarget(static_cast<uint32_t>(hba->driverInst), kSlot, 0));
  ASSERT_EQ(HBA_LoadDDBs(port, 'r'), 0u);
  typeInput("3\n0\n");
  EXPECT_EQ(
      printedBy([&] { return tarv_SetPrimaryBootTargetInformationIntearactive(port); }, &shown),
      TARV_STATUS_SUCCESS)
      << shown;
  EXPECT_EQ(hba->BootcodeInfo.BootcodeData.PriID, 0x80 | kSlot);
  EXPECT_EQ(hba->BootcodeInfo.modified, 1);
}

}  // namespace
