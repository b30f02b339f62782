// The crash record of simulated ports: the file named by the option row, the model check before
// any prompt, a refused name, an empty slot and a record that cannot be had.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "adapter/crash_record.h"
#include "core/core_errors.h"
#include "framework/param_entry.h"
#include "loaded_ports.h"
#include "params/option_table.h"
#include "sim_control.h"
#include "support/scratch.h"

namespace {

class CrashRecord : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(simctl::available()); }
  void TearDown() override {
    unloadPorts();
    FW_clearParam(paramTable, kOptCrashFile);
  }
};

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

TEST_F(CrashRecord, AJ315sRecordGoesIntoTheNamedFile) {
  const std::string path = scratchPath("crash.bin");
  const hbaEntry_t& hba = loadFirstPortOf("J315");
  currentHBAInstance = hba.tableInst;
  EXPECT_EQ(HBAFW_GetCrashRec_Implementation(path.c_str()), CORE_STATUS_GOOD);
  EXPECT_EQ(fileText(path).size(), 4096u);
  unlink(path.c_str());
  typeInput(path + "\n");
  ConsoleCapture console;
  EXPECT_EQ(HBAFW_GetCrashRec(), CORE_STATUS_GOOD);
  EXPECT_NE(
      console.text().find("What is the filename you would like to save the crash record to? "),
      std::string::npos);
  EXPECT_EQ(fileText(path).size(), 4096u);
}

TEST_F(CrashRecord, OtherModelsAreRefusedBeforeThePrompt) {
  for (const char* model : {"J327", "J339", "Y623"}) {
    SCOPED_TRACE(model);
    const hbaEntry_t& hba = loadFirstPortOf(model);
    currentHBAInstance = hba.tableInst;
    ConsoleCapture console;
    EXPECT_EQ(HBAFW_GetCrashRec(), CORE_ERR_NOT_SUPPORTED);
    EXPECT_NE(console.text().find("inst " + std::to_string(hba.tableInst) +
                                  " Operation not supported for HBA Model: "),
              std::string::npos);
    EXPECT_EQ(console.text().find("What is the filename"), std::string::npos);
  }
}

TEST_F(CrashRecord, NoNameNoPortAndNoRecord) {
  EXPECT_EQ(HBAFW_GetCrashRecByInst(0), CORE_ERR_INV);  // no name in the row
  const std::string path = scratchPath("crash.bin");
  ASSERT_EQ(setCrashFile(path.c_str()), 0u);
  EXPECT_EQ(HBAFW_GetCrashRecByInst(20), CORE_ERR_NO_HBA);
  EXPECT_EQ(HBAFW_GetCrashRecByInst(0xFFFFFFFF), CORE_ERR_NO_HBA);
  EXPECT_EQ(HBAFW_GetCrashRec_Implementation(path.c_str()), CORE_ERR_NO_HBA);
  EXPECT_FALSE(exists(path));

  const hbaEntry_t& hba = loadFirstPortOf("J315");
  currentHBAInstance = hba.tableInst;
  {
    ConsoleCapture console;
    EXPECT_EQ(HBAFW_GetCrashRec_Implementation(""), CORE_ERR_INV);
    EXPECT_NE(console.text().find("Invalid Filename.\n"), std::string::npos);
  }
  ASSERT_TRUE(simctl::failNextRequest(static_cast<uint32_t>(hba.tableInst), 1));
  ConsoleCapture console;
  EXPECT_EQ(HBAFW_GetCrashRec_Implementation(path.c_str()), CORE_ERR_GET_CRASH_REC);
  EXPECT_NE(console.text().find("RVGetCrashRecord return code = 0x"), std::string::npos);
  EXPECT_NE(console.text().find("Error Getting Crash Records. There may be none.\n"),
            std::string::npos);
}

}  // namespace
