// The NVRAM and flash dump on the simulated host: the sizes and layout of every model's file, the
// pauses of a long converged dump, and a file that only its owner may read and whose write errors
// are reported.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <string_view>
#include <vector>

#include "access/device_open.h"
#include "access/device_table.h"
#include "access/dump_file.h"
#include "base/status.h"
#include "sim_control.h"
#include "support/driver_port.h"
#include "support/scratch.h"

namespace {

std::vector<uint8_t> fileBytes(const std::string& path) {
  const std::string text = fileText(path);
  return {text.begin(), text.end()};
}

std::vector<uint8_t> part(const std::vector<uint8_t>& bytes, size_t offset, size_t length) {
  if (offset + length > bytes.size()) return {};
  return {bytes.begin() + offset, bytes.begin() + offset + length};
}

mode_t modeOf(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

class DumpFile : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(simctl::available()); }

  /// The instance of the `nth` port of a model, opened into `device` unless `open` is false.
  uint32_t port(std::string_view model, uint32_t nth = 0) {
    uint32_t instance = 0;
    for (; instance < simctl::portCount(); ++instance) {
      if (simctl::modelOf(instance) == model && nth-- == 0) break;
    }
    return instance;
  }

  static RVXGT_HANDLE open(uint32_t instance) {
    RVXGT_HANDLE device = 0;
    EXPECT_EQ(RVOpenDeviceiSCSI(instance, &device), RVXGT_NONE) << instance;
    return device;
  }

  const std::string path_ = scratchPath("dump.bin");
};

TEST_F(DumpFile, AConvergedRangeIsReadInChunksWithAPauseAfterEveryTenth) {
  const uint32_t instance = port("Y623");
  const RVXGT_HANDLE device = open(instance);
  startSimLog();
  ASSERT_EQ(oxutil_DumpNVRAMFlashDetail(device, path_.c_str(), 0x100000, 0x140000), RVXGT_NONE);
  EXPECT_EQ(fileBytes(path_), simctl::readFlash(instance, 0x100000, 0x40000));
  EXPECT_EQ(simLogLines("request").size(), 16u);
  EXPECT_EQ(simLogLines("sleep 500").size(), 1u);
  EXPECT_EQ(modeOf(path_), 0600u);
}

TEST_F(DumpFile, TheWholeConvergedFlashEndsWithAShortChunk) {
  const uint32_t instance = port("Y512");
  const RVXGT_HANDLE device = open(instance);
  startSimLog();
  ASSERT_EQ(oxutil_DumpNVRAMFlashDetail(device, path_.c_str(), 0, 0x7FFFFF), RVXGT_NONE);
  const std::vector<uint8_t> dump = fileBytes(path_);
  ASSERT_EQ(dump.size(), 8388604u);
  EXPECT_EQ(part(dump, 8372224, 16380), simctl::readFlash(instance, 8372224, 16380));
  EXPECT_EQ(simLogLines("sleep 500").size(), 51u);
}

TEST_F(DumpFile, FirstGenerationFilesHaveTheirZonesAndSizes) {
  struct Case {
    std::string_view model;
    size_t size;
  };
  for (const Case& c : {Case{"J315", 2097664}, Case{"J339", 2099200}}) {
    const uint32_t instance = port(c.model);
    ASSERT_EQ(oxutil_DumpNVRAMFlashDetail(open(instance), path_.c_str(), 0, 0), RVXGT_NONE)
        << c.model;
    const std::vector<uint8_t> dump = fileBytes(path_);
    EXPECT_EQ(dump.size(), c.size) << c.model;
    if (c.model == "J339") {
      EXPECT_EQ(part(dump, 2048, 0x10000), simctl::readFlash(instance, 0, 0x10000));
    }
  }
}

TEST_F(DumpFile, AJ327DumpPutsPortZeroFirstAndZerosForAPortNotOpen) {
  // NVRAM, boot code and its fill, ROM and its fill, then the two ports' blocks and entries.
  constexpr size_t kInitFwPort0 = 2048 + 131072 + 393216 + 65536 + 65536;
  constexpr size_t kInitFwPort1 = kInitFwPort0 + 32768;
  constexpr size_t kDdbPort1 = kInitFwPort0 + 3 * 32768;
  constexpr size_t kZone = 32768;
  // The block is read at offset 0 for each chunk of its zone; its first chunk holds it.
  constexpr size_t kBlock = 16384;
  const uint32_t first = port("J327", 0);
  const uint32_t second = port("J327", 1);
  const std::vector<uint8_t> port0Block = simctl::readFlash(first, 0xA0000, kBlock);
  const std::vector<uint8_t> port1Block = simctl::readFlash(first, 0xA8000, kBlock);
  ASSERT_NE(port0Block, port1Block);

  const RVXGT_HANDLE device0 = open(first);
  ASSERT_EQ(oxutil_DumpNVRAMFlashDetail(device0, path_.c_str(), 0, 0), RVXGT_NONE);
  std::vector<uint8_t> dump = fileBytes(path_);
  ASSERT_EQ(dump.size(), 2099200u);
  EXPECT_EQ(part(dump, kInitFwPort0, kBlock), port0Block);
  EXPECT_EQ(part(dump, kInitFwPort1, kZone), std::vector<uint8_t>(kZone, 0));
  EXPECT_EQ(part(dump, kDdbPort1, kZone), std::vector<uint8_t>(kZone, 0));

  const RVXGT_HANDLE device1 = open(second);
  ASSERT_EQ(device1, device0 + 1);
  ASSERT_EQ(oxutil_DumpNVRAMFlashDetail(device1, path_.c_str(), 0, 0), RVXGT_NONE);
  dump = fileBytes(path_);
  ASSERT_EQ(dump.size(), 2099200u);
  EXPECT_EQ(part(dump, kInitFwPort0, kBlock), port0Block);
  EXPECT_EQ(part(dump, kInitFwPort1, kBlock), port1Block);
}

TEST_F(DumpFile, TheFileIsTheOwnersAloneAndItsFailuresAreReported) {
  const RVXGT_HANDLE device = open(port("Y512"));
  writeText(path_, "an older file");
  ASSERT_EQ(chmod(path_.c_str(), 0644), 0);
  ASSERT_EQ(oxutil_DumpNVRAMFlashDetail(device, path_.c_str(), 0x100000, 0x104000), RVXGT_NONE);
  EXPECT_EQ(modeOf(path_), 0600u);
  EXPECT_EQ(fileBytes(path_).size(), 0x4000u);

  EXPECT_EQ(oxutil_DumpNVRAMFlashDetail(device, "/dev/full", 0x100000, 0x104000),
            RVXGT_PERSISTENT_STORAGE_ERROR);
  const std::string missing = scratchPath("no/such/folder/dump.bin");
  EXPECT_EQ(oxutil_DumpNVRAMFlashDetail(device, missing.c_str(), 0, 0), 0x20000078u);
  EXPECT_EQ(modeOf(missing), 0u);
  EXPECT_EQ(oxutil_DumpNVRAMFlashDetail(device, path_.c_str(), 0x140000, 0x100000),
            RVXGT_INVALID_PARAMETER);
}

}  // namespace
