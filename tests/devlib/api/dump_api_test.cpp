// Dumps of simulated ports into files: the core dump read block by block or a saved mini dump of
// either port, the capture settings through both paths, the crash record, the NVRAM and flash dump,
// the flash write test and the model of an image file. Dump files are private and never follow a
// link.
#include "api/dump_api.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "access/device_table.h"
#include "access/flash_layout.h"
#include "access/identity.h"
#include "access/opx_entry_points.h"
#include "access/opx_library.h"
#include "api/diag_api.h"
#include "api/port_api.h"
#include "base/ids.h"
#include "base/trace.h"
#include "sim_control.h"
#include "support/device_fixtures.h"
#include "support/driver_port.h"
#include "support/scratch.h"

namespace {

// Expected file sizes are multiples of this, since a dump is written in whole blocks: 40000 bytes
// take three blocks, or 49152 bytes.
constexpr uint32_t kBlock = 16384;
// A handle that no test opens. Calls given it must return RVXGT_INVALID_HANDLE.
constexpr RVXGT_HANDLE kNoPort = 200;

// The bytes run 1, 8, 15 and so on, wrapping at 256: index 36 gives 253 and index 37 gives 4. As 7
// is odd, no value repeats within 256 bytes, so data moved by a few bytes does not match.
std::vector<uint8_t> patternOf(size_t size) {
  std::vector<uint8_t> pattern(size);
  for (size_t at = 0; at < size; ++at) pattern[at] = static_cast<uint8_t>(at * 7 + 1);
  return pattern;
}

bool exists(const std::string& path) {
  struct stat info {};
  // lstat looks at the name itself, so a link counts as existing even when its target is gone.
  return lstat(path.c_str(), &info) == 0;
}

mode_t modeOf(const std::string& path) {
  struct stat info {};
  // The mask drops the file type and keeps the permission and set-id bits. A file that cannot be
  // read gives 0, which never equals the 0600 the tests expect.
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The tests share one request log per run and compare counts taken before and after a call.
// `instance_` follows the last `open`, so a test with several ports must set up the simulator
// before opening the next one, or keep the number itself.
class Dumps : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    g_IRVApiFeatures = {0, kM2AcceptY734};
    startSimLog();
  }

  // `port` counts on from the model's first port: 1 is the next port number, taken as the
  // adapter's other port.
  RVXGT_HANDLE open(std::string_view model, uint32_t port = 0) {
    instance_ = firstPortOf(model) + port;
    EXPECT_LT(instance_, simctl::portCount()) << model;
    return openPort(instance_);
  }

  /// Reads the port's node, as the adapter model does first, which names its SCSI host.
  static std::string hostOf(RVXGT_HANDLE device) {
    HBAISCSINODE node{};
    EXPECT_EQ(RVGetHbaDeviceNodePropertyiSCSI(device, &node), RVXGT_NONE);
    return globalDevice[device].DevicePath;
  }

  /// The dump requests sent since the log started: header and blocks.
  size_t dumpRequests() const { return simLogLines("request INT_CC_GET_DATA 2 ").size(); }

  /// Makes the `nth` driver request from now fail.
  void failRequest(size_t nth) {
    // TARVSIM_FAIL counts from the start of the log, so the requests already there are added: with
    // 7 logged, `nth` 1 gives 8, the very next request. The variable stays in the environment of
    // the process, so a test has to unset it when done.
    const std::string count = std::to_string(simLogLines("request").size() + nth);
    setenv("TARVSIM_FAIL", count.c_str(), 1);
  }

  uint32_t instance_ = 0;
};

TEST_F(Dumps, AConvergedDumpIsReadBlockByBlockIntoAPrivateFileUpToItsLastBlock) {
  const RVXGT_HANDLE device = open("Y512");
  const std::vector<uint8_t> pattern = patternOf(1000);
  ASSERT_TRUE(simctl::setCoreDump(instance_, {.length = 40000, .pattern = pattern}));
  const std::string path = scratchPath("core.bin");
  // The older file is there with wider rights, so the check for 0600 shows that its mode is not
  // carried over to the new dump.
  writeText(path, "an older dump, readable by all");
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);

  ASSERT_EQ(RVGetCoreDump(device, 0, path.c_str()), RVXGT_NONE);
  const std::string file = fileText(path);
  ASSERT_EQ(file.size(), 3u * kBlock);  // whole blocks, the last one padded
  for (size_t at = 0; at < file.size(); ++at) {
    // The simulator repeats the 1000-byte pattern up to byte 40000, so byte 16384, the first of
    // the second block, must equal pattern[384]. The last 9152 bytes of the third block are
    // padding.
    const uint8_t expected = at < 40000 ? pattern[at % pattern.size()] : 0;
    ASSERT_EQ(uint8_t(file[at]), expected) << at;
  }
  EXPECT_EQ(modeOf(path), 0600u);
  EXPECT_EQ(dumpRequests(), 4u);  // the header and three blocks
}

TEST_F(Dumps, TheBlockCountFollowsTheModelAndTheReportedSize) {
  struct Case {
    std::string_view model;
    // The size given in the dump's header, which may differ from the 300000 bytes the port really
    // holds.
    uint32_t reported;
    size_t blocks;
  };
  // A first-generation dump is at most ten blocks whatever it holds; a converged one stops at the
  // size its header reports.
  const Case cases[] = {{"J339", 0, 10}, {"Y512", 100000, 7}, {"Y623", 0, 19}};
  for (const Case& each : cases) {
    const RVXGT_HANDLE device = open(each.model);
    ASSERT_TRUE(simctl::setCoreDump(
        instance_, {.length = 300000, .pattern = patternOf(64), .reportedSize = each.reported}));
    const std::string path = scratchPath(std::string(each.model));
    // The log runs on through the loop, so each case counts from where the last one ended.
    const size_t before = dumpRequests();
    ASSERT_EQ(LocalGetCoreDump(device, 0, path.c_str()), RVXGT_NONE) << each.model;
    EXPECT_EQ(fileText(path).size(), each.blocks * kBlock) << each.model;
    EXPECT_EQ(dumpRequests() - before, each.blocks + 1) << each.model;
  }
}

TEST_F(Dumps, ADumpWithoutDataOrOutOfDateLeavesNoFile) {
  struct Case {
    std::string_view model;
    simctl::CoreDump dump;
    // The oldest time stamp the caller accepts: a dump stamped 5 is out of date when 10 is asked
    // for.
    uint64_t validSince;
    RVXGT_STATUS status;
    // Shows how far the read got. One request means that the header alone settled it; eleven are
    // the header and ten empty blocks.
    size_t requests;
  };
  const Case cases[] = {
      {"J327", {.length = 5000, .pattern = {1}, .cookie = false}, 0, RVXGT_NO_VALID_CORE_DUMP, 1},
      {"J339",
       {.timestamp = 5, .length = 5000, .pattern = {1}},
       10,
       RVXGT_CORE_DUMP_OUT_OF_DATE,
       1},
      // The tenth empty block from the start ends the read before it is written.
      {"Y512", {.zeroBlocks = 10, .length = 5000, .pattern = {1}}, 0, RVXGT_NO_VALID_CORE_DUMP, 11},
      {"Y734", {.timestamp = 0}, 0, RVXGT_NO_VALID_CORE_DUMP, 2},
  };
  for (const Case& each : cases) {
    const RVXGT_HANDLE device = open(each.model);
    ASSERT_TRUE(simctl::setCoreDump(instance_, each.dump));
    // A file is put there first, so the check below proves that a failed dump removes an old file
    // and not just that it creates none.
    const std::string path = writeText(scratchPath(std::string(each.model)), "old");
    const size_t before = dumpRequests();
    EXPECT_EQ(LocalGetCoreDump(device, each.validSince, path.c_str()), each.status) << each.model;
    EXPECT_FALSE(exists(path)) << each.model;
    EXPECT_EQ(dumpRequests() - before, each.requests) << each.model;
  }
}

TEST_F(Dumps, NineEmptyBlocksBeforeTheDataStayInTheFile) {
  const RVXGT_HANDLE device = open("Y512");
  // One empty block fewer than the limit that ends a read, so the data in the tenth block is still
  // reached.
  ASSERT_TRUE(simctl::setCoreDump(instance_, {.zeroBlocks = 9, .length = 100, .pattern = {0x5A}}));
  const std::string path = scratchPath("core.bin");
  ASSERT_EQ(LocalGetCoreDump(device, 0, path.c_str()), RVXGT_NONE);
  const std::string file = fileText(path);
  ASSERT_EQ(file.size(), 10u * kBlock);
  // The first byte that is not zero sits at 147456, the start of the tenth block: the empty blocks
  // were written out, not skipped, and offsets in the file match those in the dump.
  EXPECT_EQ(file.find_first_not_of('\0'), 9u * kBlock);
  EXPECT_EQ(file.substr(9 * kBlock, 100), std::string(100, '\x5A'));
}

TEST_F(Dumps, AFailedBlockKeepsTheBlocksWrittenAndAFailedHeaderLeavesNoFile) {
  const RVXGT_HANDLE device = open("Y512");
  ASSERT_TRUE(simctl::setCoreDump(instance_, {.length = 5 * kBlock, .pattern = {7}}));
  const std::string path = scratchPath("core.bin");
  failRequest(3);  // the header, the first block, then the second block fails
  EXPECT_NE(LocalGetCoreDump(device, 0, path.c_str()), RVXGT_NONE);
  // Exactly one block: what was written before the failure stays, and nothing of the failed block
  // is added.
  EXPECT_EQ(fileText(path), std::string(kBlock, '\x07'));

  // Replaces the earlier setting, so the header request is now the one to fail. The file still
  // holds the block from the first try, and this failure removes it.
  failRequest(1);
  EXPECT_EQ(LocalGetCoreDump(device, 0, path.c_str()), RVXGT_UNKNOWN);
  EXPECT_FALSE(exists(path));
  unsetenv("TARVSIM_FAIL");
}

TEST_F(Dumps, ADumpOfTheOtherPortIsDeliveredForEitherPort) {
  const RVXGT_HANDLE port0 = open("Y623", 0);
  const uint32_t first = instance_;
  const RVXGT_HANDLE port1 = open("Y623", 1);
  // A dump the driver saved for port 1 comes first, without a request to the adapter.
  ASSERT_FALSE(hostOf(port0).empty());
  // Reading the node fills in DevicePath for both ports before a dump is asked for.
  ASSERT_FALSE(hostOf(port1).empty());
  const std::vector<uint8_t> saved = patternOf(3000);
  // Saved for port 1 only, so the loop below gets it once through the other port's handle and once
  // through its own.
  ASSERT_TRUE(simctl::saveMiniDump(first + 1, "20260102-0101", saved));
  for (const RVXGT_HANDLE device : {port0, port1}) {
    const std::string path = scratchPath("saved" + std::to_string(device));
    ASSERT_EQ(RVGetCoreDump(device, 0, path.c_str()), RVXGT_NONE);
    EXPECT_EQ(fileText(path), std::string(saved.begin(), saved.end()));
    EXPECT_EQ(modeOf(path), 0600u);
  }
  // No dump request at all, so both files came from the saved dump.
  EXPECT_EQ(dumpRequests(), 0u);
}

TEST_F(Dumps, TheAdaptersOtherPortIsReadWhenThisOneHoldsNoDump) {
  const RVXGT_HANDLE port0 = open("Y734", 0);
  const uint32_t first = instance_;
  open("Y734", 1);
  // A time stamp of 0 marks a port without a dump, as in the Y734 case above.
  ASSERT_TRUE(simctl::setCoreDump(first, {.timestamp = 0}));
  ASSERT_TRUE(simctl::setCoreDump(first + 1, {.length = 10, .pattern = {9}}));
  const std::string path = scratchPath("core.bin");
  ASSERT_EQ(RVGetCoreDump(port0, 0, path.c_str()), RVXGT_NONE);
  // Eleven bytes cover the ten of data and the first byte of padding, so a longer run of 9s would
  // fail too.
  EXPECT_EQ(fileText(path).substr(0, 11), std::string(10, '\x09') + '\0');
}

TEST_F(Dumps, ADumpFileNeverFollowsALink) {
  const RVXGT_HANDLE j315 = open("J315");
  // Opened last so that `instance_` names the Y512 port when the dump is set up.
  const RVXGT_HANDLE y512 = open("Y512");
  ASSERT_TRUE(simctl::setCoreDump(instance_, {.length = 10, .pattern = {9}}));
  const std::string target = writeText(scratchPath("precious"), "keep me");
  const std::string link = scratchPath("dump.bin");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  // The port holds a dump that could be delivered, so the link is the reason for the failure. The
  // crash record and the flash dump below must refuse it in the same way.
  EXPECT_EQ(LocalGetCoreDump(y512, 0, link.c_str()), RVXGT_PERSISTENT_STORAGE_ERROR);
  EXPECT_EQ(RVGetCrashRecord(j315, link.c_str()), RVXGT_PERSISTENT_STORAGE_ERROR);
  EXPECT_EQ(RVDumpNVRAMFlash(j315, link.c_str()), RVXGT_PERSISTENT_STORAGE_ERROR);
  EXPECT_EQ(fileText(target), "keep me");
}

TEST_F(Dumps, TheCrashRecordIsTheJ315sAlone) {
  const RVXGT_HANDLE j315 = open("J315");
  const std::string path = scratchPath("crash.bin");
  ASSERT_EQ(RVGetCrashRecord(j315, path.c_str()), RVXGT_NONE);
  EXPECT_EQ(fileText(path).size(), 4096u);
  EXPECT_EQ(modeOf(path), 0600u);

  const RVXGT_HANDLE j339 = open("J339");
  const std::string other = writeText(scratchPath("other.bin"), "untouched");
  // Unlike a failed core dump, which removes the old file, this refusal comes before the file is
  // touched.
  EXPECT_EQ(RVGetCrashRecord(j339, other.c_str()), RVXGT_NO_CRASH_RECORD_AVAILABLE);
  EXPECT_EQ(fileText(other), "untouched");
  EXPECT_EQ(RVGetCrashRecord(kNoPort, path.c_str()), RVXGT_INVALID_HANDLE);
}

TEST_F(Dumps, TheNvramAndFlashDumpHoldsTheRawFlashOfAConvergedPort) {
  const RVXGT_HANDLE device = open("Y512");
  const std::string path = scratchPath("flash.bin");
  ASSERT_EQ(RVDumpNVRAMFlash(device, path.c_str()), RVXGT_NONE);
  const std::string file = fileText(path);
  ASSERT_GE(file.size(), size_t{kDumpFlashLast} - kBlock);
  const std::vector<uint8_t> layout =
      simctl::readFlash(instance_, simctl::kLayoutHeaderAddress, 64);
  // Offsets in the file are flash addresses, so the layout header read straight from the simulator
  // must be found at its own address.
  EXPECT_EQ(file.substr(simctl::kLayoutHeaderAddress, 64),
            std::string(layout.begin(), layout.end()));
  EXPECT_EQ(modeOf(path), 0600u);
  EXPECT_EQ(RVDumpNVRAMFlash(kNoPort, path.c_str()), RVXGT_INVALID_HANDLE);
}

TEST_F(Dumps, CaptureSettingsAreReadBackAsWritten) {
  const RVXGT_HANDLE device = open("Y512");
  const MINIDUMPCONFIG set{1, 5, {0, 0}};
  ASSERT_EQ(RVISetMiniDumpConfig(device, &set), RVXGT_NONE);
  // Filled with nines, so a field that the call leaves alone cannot pass for a value that was
  // read.
  MINIDUMPCONFIG read{9, 9, {9, 9}};
  ASSERT_EQ(RVIGetMiniDumpConfig(device, &read), RVXGT_NONE);
  EXPECT_EQ(read.MiniDumpSupportState, 1u);
  EXPECT_EQ(read.CaptureMaskLevel, 5u);
  EXPECT_EQ(read.Reserved[0], 0u);
  EXPECT_EQ(simLogLines("request INT_CC_SET_MINIDUMP_CONFIG").size(), 1u);
  // The space after the 3 keeps numbers that merely begin with 3 from matching.
  EXPECT_EQ(simLogLines("request INT_CC_GET_DATA 3 ").size(), 1u);
  // The firmware keeps them through a reset.
  ASSERT_EQ(RVResetHBA(device, nullptr), RVXGT_NONE);
  // Cleared so that the 5 from the first read cannot satisfy the check after the reset.
  read = {};
  ASSERT_EQ(RVIGetMiniDumpConfig(device, &read), RVXGT_NONE);
  EXPECT_EQ(read.CaptureMaskLevel, 5u);
  // The port's other function keeps its own settings.
  const RVXGT_HANDLE other = open("Y512", 1);
  ASSERT_EQ(RVIGetMiniDumpConfig(other, &read), RVXGT_NONE);
  // `read` still held 5 from the first port, so a 0 here must have come from this one.
  EXPECT_EQ(read.CaptureMaskLevel, 0u);
}

TEST_F(Dumps, ClosedLibraryCaptureSettingsNeedTheLibrarysExtraCalls) {
  ASSERT_EQ(simctl::modelOf(0), "Y512");
  // Opened without kM1LibraryExtras, which is the one difference from the port in the next test,
  // where the same calls work.
  const RVXGT_HANDLE device = openThroughClosedLibrary(0, {kM1UseClosedLibrary, 0});
  const size_t before = simLogLines("request").size();
  const MINIDUMPCONFIG set{1, 3, {0, 0}};
  EXPECT_EQ(RVISetMiniDumpConfig(device, &set), RVXGT_COMMAND_NOT_SUPPORTED);
  MINIDUMPCONFIG read{};
  EXPECT_EQ(RVIGetMiniDumpConfig(device, &read), RVXGT_COMMAND_NOT_SUPPORTED);
  EXPECT_EQ(simLogLines("request").size(), before);
}

TEST_F(Dumps, AClosedLibraryPortDumpsThroughTheLibrary) {
  ASSERT_EQ(simctl::modelOf(0), "Y512");
  instance_ = 0;
  const RVXGT_HANDLE device =
      openThroughClosedLibrary(0, {kM1UseClosedLibrary | kM1LibraryExtras, 0});
  const MINIDUMPCONFIG set{1, 3, {0, 0}};
  ASSERT_EQ(RVISetMiniDumpConfig(device, &set), RVXGT_NONE);
  MINIDUMPCONFIG read{};
  ASSERT_EQ(RVIGetMiniDumpConfig(device, &read), RVXGT_NONE);
  EXPECT_EQ(read.CaptureMaskLevel, 3u);

  ASSERT_TRUE(simctl::setCoreDump(0, {.length = 20000, .pattern = {3}}));
  const std::string path = scratchPath("core.bin");
  ASSERT_EQ(LocalGetCoreDump(device, 0, path.c_str()), RVXGT_NONE);
  // 20000 bytes need two blocks, 32768 bytes in all, so 12768 zeros follow the data.
  EXPECT_EQ(fileText(path), std::string(20000, '\x03') + std::string(2 * kBlock - 20000, '\0'));
  EXPECT_EQ(simLogLines("request OPXGetCoreDump").size(), 3u);

  // A mini dump the library commands holds as many blocks as the capture level asks for.
  uint8_t command[kOpxMinidumpCommandSize] = {};
  ASSERT_EQ(IFOPXCmdMiniDump(globalDevice[device].OPXHandle, command), RVXGT_NONE);
  ASSERT_EQ(LocalGetCoreDump(device, 0, path.c_str()), RVXGT_NONE);
  // The level was set to 3 above, which gives four blocks, or 65536 bytes. It also shows that the
  // new dump replaced the two-block one.
  EXPECT_EQ(fileText(path).size(), (3u + 1) * kBlock);
  EXPECT_EQ(simLogLines("request OPXSetMiniDumpConfig").size(), 1u);
  EXPECT_EQ(simLogLines("request OPXGetMiniDumpConfig").size(), 1u);
  // Settings and dumps alike went through the library; no request took the driver path.
  EXPECT_EQ(simLogLines("request INT_CC").size(), 0u);
}

TEST_F(Dumps, CaptureSettingsAreRefusedBeforeTheAdapterIsAsked) {
  const RVXGT_HANDLE j339 = open("J339");
  const RVXGT_HANDLE y512 = open("Y512");
  // Counted after both ports are open, so that any request from here on belongs to the calls under
  // test.
  const size_t before = simLogLines("request").size();
  MINIDUMPCONFIG config{0xA5, 0xA5, {0xA5, 0xA5}};
  EXPECT_EQ(RVIGetMiniDumpConfig(j339, &config), RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
  EXPECT_EQ(RVISetMiniDumpConfig(j339, &config), RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
  // The get call that was refused must leave the caller's record as it was.
  EXPECT_EQ(config.MiniDumpSupportState, 0xA5u);
  EXPECT_EQ(RVIGetMiniDumpConfig(y512, nullptr), RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(RVISetMiniDumpConfig(y512, nullptr), RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(RVIGetMiniDumpConfig(kNoPort, &config), RVXGT_INVALID_HANDLE);
  EXPECT_EQ(RVInternalCmdHbaMiniDump(j339), RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
  EXPECT_EQ(RVInternalCmdHbaMiniDump(kNoPort), RVXGT_INVALID_HANDLE);
  EXPECT_EQ(simLogLines("request").size(), before);

  // The firmware takes no level above 7 and keeps what it had.
  const MINIDUMPCONFIG tooHigh{1, 8, {0, 0}};
  EXPECT_NE(RVISetMiniDumpConfig(y512, &tooHigh), RVXGT_NONE);
  ASSERT_EQ(RVIGetMiniDumpConfig(y512, &config), RVXGT_NONE);
  EXPECT_NE(config.CaptureMaskLevel, 8u);
}

TEST_F(Dumps, AMiniDumpIsAskedOfTheDriverOnlyAfterTheNodeIsRead) {
  const RVXGT_HANDLE device = open("Y512");
  const std::string trigger = "/sys/class/scsi_host/" + hostOf(device) + "/device/fw_dump";
  // Starts as an empty file, so its text afterwards tells whether a dump was asked for.
  writeText(trigger, "");
  // The next request is the one that reads the node. When it fails, the call has to stop there and
  // leave the trigger empty.
  simctl::failNextRequest(instance_, 1);
  EXPECT_NE(RVInternalCmdHbaMiniDump(device), RVXGT_NONE);
  EXPECT_EQ(fileText(trigger), "");
  ASSERT_EQ(RVInternalCmdHbaMiniDump(device), RVXGT_NONE);
  EXPECT_EQ(fileText(trigger), "2\n");
}

TEST_F(Dumps, TheFlashTestTracesNoByteOfTheChapRegion) {
  const RVXGT_HANDLE device = open("Y512");
  // The region's code comes from the adapter's own layout, so the secret is written to the same
  // region that the test then rewrites.
  Gen2FlashLayoutEntry chap{};
  ASSERT_EQ(GetGen2FlashLayoutEntryByIndex(device, kFltChap, &chap, 0), RVXGT_NONE);
  // A secret where the first CHAP entry keeps it.
  const uint8_t secret[4] = {0xC7, 0xC7, 0xC7, 0xC7};
  ASSERT_TRUE(simctl::writeRegion(instance_, uint8_t(chap.code), 4, secret));
  traceDeviceLibrary(kDevBulk);
  ASSERT_EQ(RVTestNVRAMFlashWrite(device, uint8_t(chap.code)), RVXGT_NONE);
  EXPECT_EQ(deviceTraceText().find("***FlashData"), std::string::npos);
  // Other regions still show their first bytes.
  ASSERT_EQ(RVTestNVRAMFlashWrite(device, simctl::kRegionVpd), RVXGT_NONE);
  // This is the counterpart of the check above: without it, that one would also pass if tracing
  // were simply off.
  EXPECT_NE(deviceTraceText().find("***FlashData"), std::string::npos);
  traceDeviceLibrary(0);
}

TEST_F(Dumps, TheFlashTestRewritesRegionsWithTheirOwnContentAndStopsAtTheFirstFailure) {
  const RVXGT_HANDLE device = open("Y512");
  const int64_t vpd = simctl::regionStart(instance_, simctl::kRegionVpd);
  ASSERT_GE(vpd, 0);
  const std::vector<uint8_t> before = simctl::readFlash(instance_, uint32_t(vpd), 512);
  const size_t start = simLogLines("request").size();
  ASSERT_EQ(RVTestNVRAMFlashWrite(device, simctl::kRegionVpd), RVXGT_NONE);
  EXPECT_EQ(simctl::readFlash(instance_, uint32_t(vpd), 512), before);
  const std::vector<std::string> lines = simLogLines("request");
  size_t firstWrite = 0;
  // `firstWrite` counts from 1, and 0 means none found yet, which also ends the loop at the first
  // match. With `start` 10 and the write at index 12 it becomes 3, the form that failRequest
  // takes.
  for (size_t at = start; at < lines.size() && firstWrite == 0; ++at) {
    if (lines[at].find("INT_CC_SET_DATA") != std::string::npos) firstWrite = at - start + 1;
  }
  ASSERT_NE(firstWrite, 0u);

  // The same test with its first write failing: the failure, and nothing sent after it.
  const size_t again = simLogLines("request").size();
  // Relies on the second run sending the same requests in the same order as the first.
  failRequest(firstWrite);
  EXPECT_NE(RVTestNVRAMFlashWrite(device, simctl::kRegionVpd), RVXGT_NONE);
  unsetenv("TARVSIM_FAIL");
  // The failed request is logged as well, so a count equal to `firstWrite` means that it was the
  // last one sent.
  EXPECT_EQ(simLogLines("request").size() - again, firstWrite);

  // Every region the layout names, the ones the adapter lacks skipped.
  const std::vector<uint8_t> flash = simctl::readFlash(instance_, 0, kDumpFlashLast + 1);
  // kDumpFlashLast is an address, not a size, hence the 1 added. A short read would make the
  // comparison below prove less.
  ASSERT_EQ(flash.size(), kDumpFlashLast + 1);
  // Region 0 asks for all regions. The flash is compared as a whole, since each one must be
  // written back unchanged.
  EXPECT_EQ(RVTestNVRAMFlashWrite(device, 0), RVXGT_NONE);
  EXPECT_EQ(simctl::readFlash(instance_, 0, kDumpFlashLast + 1), flash);

  // A code that the layout does not name is an error when asked for alone, whereas the run over
  // all regions skips what is missing.
  EXPECT_EQ(RVTestNVRAMFlashWrite(device, 0xFF), RVXGT_COMMAND_NOT_SUPPORTED);
  EXPECT_EQ(RVTestNVRAMFlashWrite(open("J339"), 0), RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
  EXPECT_EQ(RVTestNVRAMFlashWrite(kNoPort, 0), RVXGT_INVALID_HANDLE);
}

}  // namespace
