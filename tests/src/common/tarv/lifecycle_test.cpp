#include <gtest/gtest.h>
#include <sys/sem.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "adapter/boot_code.h"
#include "base/bytes.h"
#include "base/text.h"
#include "core/config.h"
#include "core/program_state.h"
#include "core/trace.h"
#include "framework/cmdline_parser.h"
#include "osdep/access_lock.h"
#include "program_copy.h"
#include "support/scratch.h"
#include "tarv/tarv.h"

namespace {

TARV_INIT_PARAMS initParams(uint8_t silent, const char* programPath, uint8_t nonInteractive) {
  TARV_INIT_PARAMS params{};
  params.silent = silent;
  params.programPath = programPath;
  params.nonInteractive = nonInteractive;
  return params;
}

const TARV_INIT_PARAMS kCommandLine = initParams(0, "tarvex", 1);

/// Runs one command line the way tarvex does.
TARV_STATUS runLine(std::vector<std::string> words) {
  words.insert(words.begin(), "tarvex");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  TARV_OUTPUT console{};
  console.mode = TARV_OUTPUT_CONSOLE;
  return tarv_GetNonInteractiveArgsOutput(static_cast<uint32_t>(argv.size()), argv.data(),
                                          &console);
}

/// The files that this process holds open.
std::vector<std::string> openFiles() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    files.push_back(std::filesystem::read_symlink(entry.path(), error).string());
  }
  return files;
}

bool holdsOpen(const std::string& path) {
  const std::vector<std::string> files = openFiles();
  return std::find(files.begin(), files.end(), path) != files.end();
}

TEST(Lifecycle, ANullRecordIsRefusedButLibraryModeIsOn) {
  EXPECT_EQ(isTarvON(), 0u);
  EXPECT_EQ(tarv_Initialize(nullptr), TARV_STATUS_INVALID_CALL_PARAMETER);
  EXPECT_EQ(isTarvON(), 1u);
  EXPECT_EQ(tarv_IsInitialized(), 0);
}

TEST(Lifecycle, TheVersionNeedsASuccessfulInitialisation) {
  EXPECT_EQ(tarv_GetVersion(nullptr), TARV_STATUS_LIB_NOT_INITIALIZED);
  ASSERT_EQ(tarv_Initialize(&kCommandLine), TARV_STATUS_SUCCESS);
  EXPECT_EQ(tarv_getGVarsPointer()->initialized, 1);
  EXPECT_EQ(tarv_GetVersion(nullptr), TARV_STATUS_INVALID_CALL_PARAMETER);

  TARV_VERSION_INFO version;
  memset(&version, 0xA5, sizeof version);
  ASSERT_EQ(tarv_GetVersion(&version), TARV_STATUS_SUCCESS);
  EXPECT_STREQ(version.productName, "Drifthold iSCSI HBA CLI");
  EXPECT_STREQ(version.libraryVersion, "00.00.04");
  EXPECT_STREQ(version.deviceLibraryVersion, "00.06.03.32 OXRVX.DLL 06 IOCTL");
  EXPECT_STREQ(version.programVersion, "1.6.00.20");
  EXPECT_NE(version.notice[0], '\0');
  EXPECT_TRUE(allBytesAre(version.reserved, 0));
  EXPECT_EQ(tarv_Cleanup(), TARV_STATUS_SUCCESS);
  EXPECT_EQ(tarv_IsInitialized(), 1) << "clean-up keeps the state record";
}

TEST(Lifecycle, AStartForgetsTheBootStatesOfThePreviousOne) {
  ASSERT_EQ(bootcode_set_bfsstate(3, 1), 0);
  ASSERT_EQ(bootcode_was_bfsstate(3), 1u);
  ASSERT_EQ(tarv_Initialize(&kCommandLine), TARV_STATUS_SUCCESS);
  EXPECT_EQ(bootcode_was_bfsstate(3), 0u);
  EXPECT_EQ(tarv_Cleanup(), TARV_STATUS_SUCCESS);
}

TEST(Lifecycle, TheNonInteractiveByteSetsInteractiveModeAndPause) {
  struct Case {
    uint8_t nonInteractive;
    uint8_t interactive;
  };
  for (const Case& mode : {Case{1, 0}, Case{0, 1}, Case{2, 1}}) {
    SCOPED_TRACE(int{mode.nonInteractive});
    const TARV_INIT_PARAMS params = initParams(0, nullptr, mode.nonInteractive);
    ASSERT_EQ(tarv_Initialize(&params), TARV_STATUS_SUCCESS);
    uint8_t interactive = 9, pause = 9;
    EXPECT_EQ(tarv_GetInteractiveMode(&interactive), TARV_STATUS_SUCCESS);
    EXPECT_EQ(tarv_GetPause(&pause), TARV_STATUS_SUCCESS);
    EXPECT_EQ(interactive, mode.interactive);
    EXPECT_EQ(pause, mode.interactive);
  }
}

TEST(Lifecycle, TheSilentByteHidesTheConfigFileLineAndSilencesTheLibrary) {
  if (runsInProgramCopy("iscsi.cli.trace.level = 100\n")) return;
  const std::string usedLine = "Using config file: " + scratchPath("tarvex.cfg") + "\n";
  for (uint8_t silent : {0, 1}) {
    SCOPED_TRACE(int{silent});
    CapturedStdout out;
    const TARV_INIT_PARAMS params = initParams(silent, "tarvex", 1);
    ASSERT_EQ(tarv_Initialize(&params), TARV_STATUS_SUCCESS);
    EXPECT_EQ(out.text(), silent ? "" : usedLine);
    uint8_t isSilent = 9;
    EXPECT_EQ(tarv_GetSilent(&isSilent), TARV_STATUS_SUCCESS);
    EXPECT_EQ(isSilent, silent);
  }
}

TEST(Lifecycle, AMissingConfigFileKeepsTheDefaults) {
  if (runsInProgramCopy("")) return;
  std::filesystem::remove(scratchPath("tarvex.cfg"));
  ASSERT_EQ(tarv_Initialize(&kCommandLine), TARV_STATUS_SUCCESS);
  EXPECT_EQ(tarv_IsInitialized(), 1);
  EXPECT_EQ(cfg_is_cfg_present(), 0u);
  EXPECT_EQ(cfg_get_trace_cfg_values()->iscsi_cli_trace_level.value, 100);
  EXPECT_STREQ(get_tarvex_path(), scratchPath("").substr(0, scratchPath("").size() - 1).c_str());
}

TEST(Lifecycle, ATraceFileThatCannotBeOpenedFailsTheStart) {
  if (runsInProgramCopy("iscsi.cli.trace.output.file = true\n"
                        "iscsi.cli.trace.output.file.filename = missing-folder/tarvex.trace\n")) {
    return;
  }
  ASSERT_EQ(tarv_Initialize(&kCommandLine), TARV_STATUS_UNABLE_INIT_DLL_LIB);
  EXPECT_EQ(tarv_IsInitialized(), 0);
  EXPECT_EQ(tarv_GetVersion(nullptr), TARV_STATUS_LIB_NOT_INITIALIZED);
  EXPECT_EQ(allCmdsTbl, nullptr) << "no command runs after a failed start";
  EXPECT_EQ(runLine({"-ver"}), TARV_STATUS_CORE_ERR_INV);

  const TARV_INIT_PARAMS interactive = initParams(0, "tarvex", 0);
  ASSERT_EQ(tarv_Initialize(&interactive), TARV_STATUS_UNABLE_INIT_DLL_LIB);
  uint8_t on = 9, pause = 9;
  tarv_GetInteractiveMode(&on);
  tarv_GetPause(&pause);
  EXPECT_EQ(on, 1) << "the modes are set all the same";
  EXPECT_EQ(pause, 1);
}

TEST(Lifecycle, ASecondStartClosesTheFirstTraceFileAndRebuildsTheCommands) {
  const auto config = [](const char* file) {
    return std::string("iscsi.cli.trace.output.file = true\n") +
           "iscsi.cli.trace.output.file.filename = " + scratchPath(file) + "\n";
  };
  if (runsInProgramCopy(config("first.trace"))) return;
  ASSERT_EQ(tarv_Initialize(&kCommandLine), TARV_STATUS_SUCCESS);
  EXPECT_TRUE(holdsOpen(scratchPath("first.trace")));

  writeText(scratchPath("tarvex.cfg"), config("second.trace"));
  ASSERT_EQ(tarv_Initialize(&kCommandLine), TARV_STATUS_SUCCESS);
  EXPECT_FALSE(holdsOpen(scratchPath("first.trace")));
  EXPECT_TRUE(holdsOpen(scratchPath("second.trace")));
  EXPECT_EQ(runLine({"-ic"}), TARV_STATUS_SUCCESS);
  EXPECT_NE(fileText(scratchPath("second.trace")).find("Info: Current IC: 20\n"),
            std::string::npos);

  EXPECT_EQ(tarv_Cleanup(), TARV_STATUS_SUCCESS);
  EXPECT_FALSE(holdsOpen(scratchPath("second.trace")));
}

TEST(Lifecycle, ArchivingGoesOnAfterASecondStart) {
  if (runsInProgramCopy("iscsi.cli.trace.output.file = true\n"
                        "iscsi.cli.trace.output.file.maxsize = 1\n"
                        "iscsi.cli.trace.output.file.archive.filename.extension = old\n")) {
    return;
  }
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    ASSERT_EQ(tarv_Initialize(&kCommandLine), TARV_STATUS_SUCCESS);
    std::filesystem::remove("tarvex.trace.old");
    LOG_ERROR("archive me %d\n", start);
    EXPECT_NE(fileText("tarvex.trace.old").find(formatText("archive me %d", start)),
              std::string::npos);
  }
  tarv_Cleanup();
}

TEST(Lifecycle, TheSaveLevelIsKeptForTheHost) {
  uint32_t level = 9;
  EXPECT_EQ(tarv_GetSaveLevelRequired(0, nullptr), TARV_STATUS_INVALID_CALL_PARAMETER);
  EXPECT_EQ(tarv_SetSaveLevelRequired(0, 2), TARV_STATUS_SUCCESS);
  EXPECT_EQ(tarv_SetSaveLevelRequired(0, 3), TARV_STATUS_INVALID_CALL_PARAMETER);
  EXPECT_EQ(tarv_SetSaveLevelRequired(0, -1), TARV_STATUS_INVALID_CALL_PARAMETER);
  EXPECT_EQ(tarv_GetSaveLevelRequired(0, &level), TARV_STATUS_SUCCESS);
  EXPECT_EQ(level, 2u);
  EXPECT_EQ(tarv_getGVarsPointer()->saveLevel, 2u);
  EXPECT_EQ(tarv_CleanGlobalVars(), TARV_STATUS_SUCCESS);
  EXPECT_EQ(tarv_getGVarsPointer()->saveLevel, 0u);
}

TEST(Lifecycle, TheNewFirmwareArrangementIsTheConfigFilesChoice) {
  CfgSwitch& choice = cfg_get_trace_cfg_values()->iscsi_cli_trace_config_27_code;
  const CfgSwitch kept = choice;
  struct Case {
    uint8_t active;
    const char* text;
    uint8_t expected;
  };
  for (const Case& c : {Case{0, "1", 0}, Case{1, "1", 1}, Case{1, "0", 0}, Case{1, "2x", 2}}) {
    choice.active = c.active;
    copyText(choice.text, c.text);
    EXPECT_EQ(tarv_UseNew_FW_arrangement(), c.expected) << int(c.active) << c.text;
  }
  choice = kept;
}

TEST(Lifecycle, TheLockRepairEndedByTheEndOfInputKeepsTheSet) {
  // The first run makes the set if it is missing; the second finds it and asks.
  for (int run = 0; run < 2; ++run) {
    typeInput("");
    EXPECT_EQ(tarv_KillSemaphore(), 0);
    EXPECT_GE(semget(g_AccessMutexKey, 0, 0), 0) << run;
  }
}

}  // namespace
