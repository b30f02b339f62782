// Dump files of simulated ports: the argument and model checks before any device call, the
// NVRAM and flash record written into the named file, a core dump that cannot be had leaving no
// file, and the interactive prompt by port family.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "adapter/dump_files.h"
#include "core/core_errors.h"
#include "loaded_ports.h"
#include "sim_control.h"
#include "support/scratch.h"

namespace {

class DumpFiles : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(simctl::available()); }
  void TearDown() override { unloadPorts(); }
};

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

TEST_F(DumpFiles, ArgumentsAndModelsAreCheckedFirst) {
  const std::string path = scratchPath("dump");
  EXPECT_EQ(HBA_DumpNVRAMFlash_Implemention(-1, path.c_str()), CORE_ERR_INV);
  EXPECT_EQ(HBA_DumpCore_Implemention(-1, path.c_str()), CORE_ERR_INV);
  EXPECT_EQ(HBA_DumpCore_Implemention(3, path.c_str()), CORE_ERR_NO_HBA);
  EXPECT_EQ(HBA_DumpNVRAMFlash_Implemention(3, path.c_str()), CORE_ERR_NO_HBA);
  const hbaEntry_t& j315 = loadFirstPortOf("J315");
  const hbaEntry_t& j339 = loadFirstPortOf("J339");
  EXPECT_EQ(HBA_DumpNVRAMFlash_Implemention(j339.tableInst, ""), CORE_ERR_INVFILE);
  EXPECT_EQ(HBA_DumpCore_Implemention(j339.tableInst, nullptr), CORE_ERR_INVFILE);
  ConsoleCapture console;
  EXPECT_EQ(HBA_DumpCore_Implemention(j315.tableInst, path.c_str()), CORE_ERR_NOT_SUPPORTED);
  EXPECT_NE(console.text().find("inst " + std::to_string(j315.tableInst) +
                                " Not supported for HBA Model: "),
            std::string::npos);
  EXPECT_FALSE(exists(path));
}

TEST_F(DumpFiles, TheFlashRecordGoesIntoTheNamedFile) {
  const std::string path = scratchPath("nvram.bin");
  for (const char* model : {"J315", "Y623"}) {
    SCOPED_TRACE(model);
    const hbaEntry_t& hba = loadFirstPortOf(model);
    ConsoleCapture console;
    EXPECT_EQ(HBA_DumpNVRAMFlash_Implemention(hba.tableInst, path.c_str()), CORE_STATUS_GOOD);
    EXPECT_NE(console.text().find("File " + path + " successfully created."), std::string::npos);
    EXPECT_FALSE(fileText(path).empty());
    unlink(path.c_str());
  }
}

TEST_F(DumpFiles, NoCoreDumpLeavesNoFile) {
  const std::string path = scratchPath("core.bin");
  const hbaEntry_t& hba = loadFirstPortOf("J327");
  writeText(path, "old");
  ConsoleCapture console;
  EXPECT_EQ(HBA_DumpCore_Implemention(hba.tableInst, path.c_str()), CORE_ERR_RVX_FAIL);
  EXPECT_NE(console.text().find("There currently is no valid dump information available for this "
                                "adapter."),
            std::string::npos);
  EXPECT_FALSE(exists(path));
}

TEST_F(DumpFiles, ThePromptNamesTheFamilysRecordAndEnterIsRefused) {
  struct Case {
    const char* model;
    const char* prompt;
  };
  for (const Case& c :
       {Case{"Y512", "this Host FW Flash to? "}, Case{"J327", "this Host NVRAM to? "}}) {
    SCOPED_TRACE(c.model);
    const hbaEntry_t& hba = loadFirstPortOf(c.model);
    currentHBAInstance = hba.tableInst;
    const int64_t requests = simctl::requestCount(static_cast<uint32_t>(hba.tableInst));
    typeInput("\n");
    ConsoleCapture console;
    EXPECT_EQ(HBA_DumpNVRAMFlashToFile(), CORE_ERR_INVFILE);
    EXPECT_NE(console.text().find(c.prompt), std::string::npos);
    EXPECT_NE(console.text().find("That filename is invalid."), std::string::npos);
    EXPECT_EQ(simctl::requestCount(static_cast<uint32_t>(hba.tableInst)), requests);
  }
  // A name longer than the prompt takes is refused whole, never cut into another file's name.
  const hbaEntry_t& j339 = loadFirstPortOf("J339");
  currentHBAInstance = j339.tableInst;
  const std::string longName = scratchPath(std::string(300, 'n'));
  const std::string cutName = longName.substr(0, 256);
  const int64_t requests = simctl::requestCount(static_cast<uint32_t>(j339.tableInst));
  for (uint32_t (*dialog)() :
       {+[]() { return static_cast<uint32_t>(HBA_DumpCoreToFile()); },
        +[]() { return static_cast<uint32_t>(HBA_DumpNVRAMFlashToFile()); }}) {
    typeInput(longName + "\n");
    ConsoleCapture console;
    EXPECT_EQ(dialog(), static_cast<uint32_t>(CORE_ERR_INVFILE));
    EXPECT_NE(console.text().find("That filename is invalid."), std::string::npos);
  }
  EXPECT_EQ(simctl::requestCount(static_cast<uint32_t>(j339.tableInst)), requests);
  EXPECT_FALSE(exists(cutName));
  unloadPorts();
  ConsoleCapture console;
  EXPECT_EQ(HBA_DumpCoreToFile(), CORE_ERR_NO_HBA);
  EXPECT_NE(console.text().find("No HBAs Detected in system"), std::string::npos);
}

}  // namespace
