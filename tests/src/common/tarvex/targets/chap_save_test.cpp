// The CHAP table of simulated ports: what the save writes, a reload reads back, and a failed write
// kept for the next save.
#include <gtest/gtest.h>

#include <string>

#include "adapter/chap_save.h"
#include "base/ids.h"
#include "control/sim_control.h"
#include "core/core_errors.h"
#include "params/chap_param_table.h"
#include "support/loaded_ports_console.h"
#include "targets/chap_operations.h"
#include "targets/chap_table.h"

namespace {

constexpr uint32_t kFirstFree = kChapFirstOrdinary;
/// A driver status that fails a request.
constexpr uint32_t kRequestFailed = 1;

class ChapSave : public LoadedPortsConsoleTest {
 protected:
  void TearDown() override {
    FW_clearParamTbl(ChapParam);
    LoadedPortsConsoleTest::TearDown();
  }
  /// Applies a local entry named `name` at `index` of the port.
  static void addEntry(const hbaEntry_t& hba, uint32_t index, const char* name) {
    hbaChap_setName(name);
    hbaChap_setSecret("sim-secret-012");
    hbaChap_setBidi("off");
    ASSERT_EQ(ParamsToCHAP(ChapParam, index, static_cast<uint32_t>(hba.tableInst)), 0);
  }
  static std::string reloadedName(hbaEntry_t& hba, uint32_t index) {
    hbaChap_clearTbl(&hba.ChapTbl);
    EXPECT_EQ(hbaChap_LoadTbl(static_cast<uint32_t>(hba.tableInst)), 0u);
    const auto& entry = hba.ChapTbl.ct[index];
    return entry ? reinterpret_cast<const char*>(entry->ce.ChapName) : "";
  }
};

TEST_F(ChapSave, SavedEntriesAndDeletionsAreReadBackOnEachGeneration) {
  for (const int32_t model : {kModelY512, kModelJ339, kModelJ315}) {
    SCOPED_TRACE(model);
    hbaEntry_t& hba = current(model);
    const auto instance = static_cast<uint32_t>(hba.tableInst);
    EXPECT_EQ(hbaChap_getMAX_CHAP_ENTRIES(instance) >= kChapDefaultCapacity, true);
    addEntry(hba, kFirstFree, "kept");
    EXPECT_EQ(hbaChap_checkChanges(instance), 1);
    EXPECT_EQ(hbaChap_saveToFlashByInst(instance), 0);
    EXPECT_EQ(hbaChap_checkChanges(instance), 0);
    EXPECT_EQ(reloadedName(hba, kFirstFree), "kept");
    EXPECT_EQ(hba.ChapTbl.ct[kFirstFree]->ce.ChapSecretLength, 14);

    EXPECT_EQ(hbaChap_DeleteByInst(instance, kFirstFree), 0);
    EXPECT_EQ(hbaChap_saveToFlashByInst(instance), 0);
    EXPECT_EQ(hba.ChapTbl.ct[kFirstFree], nullptr);
    EXPECT_EQ(reloadedName(hba, kFirstFree), "");
  }
}

TEST_F(ChapSave, AFailedWriteKeepsItsMarksAndTheNextSaveWritesIt) {
  hbaEntry_t& hba = current(kModelY623);
  const auto instance = static_cast<uint32_t>(hba.tableInst);
  addEntry(hba, kFirstFree, "retried");
  ASSERT_TRUE(simctl::failNextRequest(static_cast<uint32_t>(hba.driverInst), kRequestFailed));
  EXPECT_EQ(hbaChap_saveToFlashByInst(instance), static_cast<int32_t>(CORE_ERR_CHAP_SAVE_FAIL));
  EXPECT_TRUE(shows("RVSetCHAPTableEntry return code = 0x"));
  EXPECT_EQ(hba.ChapTbl.ct[kFirstFree]->modified, 1u);
  EXPECT_EQ(hbaChap_checkChanges(instance), 1);
  EXPECT_EQ(hbaChap_saveToFlashByInst(instance), 0);
  EXPECT_EQ(reloadedName(hba, kFirstFree), "retried");
}

// A failed read leaves the cache empty: an entry added then must not take the index of one the
// adapter holds, nor is the table listed as empty. The add and the listing read the table again,
// or fail while that read fails too.
TEST_F(ChapSave, AnAddAfterAFailedTableReadNeverOverwritesTheAdaptersEntry) {
  for (const int32_t model : {kModelY512, kModelJ339}) {
    SCOPED_TRACE(model);
    hbaEntry_t& hba = current(model);
    const auto instance = static_cast<uint32_t>(hba.tableInst);
    const auto port = static_cast<uint32_t>(hba.driverInst);
    addEntry(hba, kFirstFree, "kept");
    ASSERT_EQ(hbaChap_saveToFlashByInst(instance), 0);
    for (const bool failsAgain : {true, false}) {
      SCOPED_TRACE(failsAgain);
      ASSERT_TRUE(simctl::failNextRequest(port, kRequestFailed));
      ASSERT_NE(hbaChap_LoadTbl(instance), 0u);
      ASSERT_EQ(hba.ChapTbl.ct[kFirstFree], nullptr);
      if (failsAgain) {
        // Nor is the table listed as empty.
        ASSERT_TRUE(simctl::failNextRequest(port, kRequestFailed));
        EXPECT_EQ(hbaChap_displayTbl_CL(instance, 0), uint32_t(CORE_ERR_RVX_FAIL));
        EXPECT_FALSE(shows("CHAP table is empty."));
        ASSERT_TRUE(simctl::failNextRequest(port, kRequestFailed));
      }
      hbaChap_setName("added");
      hbaChap_setSecret("sim-secret-345");
      EXPECT_EQ(hbaChap_AddByInst_CL(instance),
                failsAgain ? static_cast<int32_t>(CORE_ERR_RVX_FAIL) : 0);
      EXPECT_EQ(reloadedName(hba, kFirstFree), "kept");
      EXPECT_EQ(reloadedName(hba, kFirstFree + 1), failsAgain ? "" : "added");
    }
  }
}

TEST_F(ChapSave, AUserWithoutWritePrivilegeWritesNothing) {
  hbaEntry_t& hba = current(kModelY734);
  const auto instance = static_cast<uint32_t>(hba.tableInst);
  addEntry(hba, kFirstFree, "refused");
  setenv("TARVSIM_USER", "guest", 1);
  EXPECT_EQ(hbaChap_saveToFlashByInst(instance),
            static_cast<int32_t>(CORE_ERR_USER_NOT_PRIVILEGED_FOR_OPERATION));
  setenv("TARVSIM_USER", "root", 1);
  EXPECT_EQ(reloadedName(hba, kFirstFree), "");
}

}  // namespace
