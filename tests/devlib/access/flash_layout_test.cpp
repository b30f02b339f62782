// The flash layout table: headers and entries on byte buffers, the cache and its bounds, the
// first-generation area addresses, and on the simulated host region reads and writes that keep to
// their region and a failed table load that writes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "access/device_open.h"
#include "access/device_table.h"
#include "access/flash_layout.h"
#include "access/identity.h"
#include "base/ids.h"
#include "base/status.h"
#include "sim_control.h"
#include "support/driver_port.h"

namespace {

using Bytes8 = std::vector<uint8_t>;

Bytes8 header(uint16_t version, uint16_t words) {
  return {uint8_t(version), uint8_t(version >> 8), uint8_t(words), uint8_t(words >> 8), 0, 0, 0, 0};
}

void put32(Bytes8& bytes, size_t at, uint32_t value) {
  for (int n = 0; n < 4; ++n) bytes[at + n] = uint8_t(value >> (8 * n));
}

/// A list entry as flash holds it; bytes 1 and 3 are filled to show that they are not read.
void addEntry(Bytes8& list, uint8_t code, uint8_t third, uint32_t length, uint32_t start) {
  const size_t at = list.size();
  list.resize(at + 16);
  list[at] = code;
  list[at + 1] = 0xAA;
  list[at + 2] = third;
  list[at + 3] = 0xBB;
  put32(list, at + 4, length);
  put32(list, at + 8, start);
  put32(list, at + 12, start + length - 1);
}

/// Device record 0 as a converged port whose table is cached, without a driver behind it.
RVXGT_HANDLE cachedPort(int32_t model = kModelY512) {
  globalDevice[0].hbaModel = model;
  memset(g_Gen2FlashLayoutTable[0], 0, sizeof g_Gen2FlashLayoutTable[0]);
  g_Gen2FlashLayoutTable[0][kFltPortParameters] = {0x65, 0, 0, 0, 0x100, 0x1000, 0x10FF};
  return 0;
}

TEST(FlashLayoutTable, AHeaderOutsideTheVersionsOrWithoutEntriesIsMalformed) {
  struct Case {
    Bytes8 header;
    RVXGT_STATUS status;
    uint32_t size;
  };
  const Case kCases[] = {
      {header(1, 208), RVXGT_NONE, 832}, {header(255, 4), RVXGT_NONE, 16},
      {header(0, 208), kFltMalformed},   {header(0x100, 4), kFltMalformed},
      {header(1, 0), kFltMalformed},     {header(1, 3), kFltMalformed},
      {Bytes8{1, 0, 4}, kFltMalformed},
  };
  for (const Case& c : kCases) {
    uint32_t size = 0;
    EXPECT_EQ(fltListSize(c.header, &size), c.status)
        << int(c.header[0]) << "/" << int(c.header[2]);
    EXPECT_EQ(size, c.size);
  }
}

TEST(FlashLayoutTable, EntriesLandAtTheIndexOfTheirCodeForTheModel) {
  Bytes8 list;
  addEntry(list, 0x97, 0x05, 0x100000, 0x300000);
  addEntry(list, 0x65, 0x00, 0x10000, 0x130000);
  addEntry(list, 0x65, 0x00, 0x20000, 0x700000);  // only the first of a code counts
  addEntry(list, 0x00, 0x00, 0x1000, 0x200000);
  list.resize(list.size() + 8);  // a partial entry at the end is not read

  Gen2FlashLayoutEntry y623[kFltEntries] = {};
  y623[kFltVpd] = {0x81, 0, 0, 0, 0x400, 0x3F0000, 0x3F03FF};
  ASSERT_EQ(applyFlashLayout(list, kModelY623, y623), RVXGT_NONE);
  EXPECT_EQ(y623[6].code, 0x97);
  EXPECT_EQ(y623[6].third, 0x05);
  EXPECT_EQ(y623[6].Reserved0, 0);
  EXPECT_EQ(y623[6].Reserved1, 0);
  EXPECT_EQ(fltCodeWord(y623[6]), 0x50097u);
  EXPECT_EQ(y623[44].length, 0x1000u) << "Y623 seeks code 0 at index 44";
  EXPECT_EQ(y623[0].start, 0x130000u);
  EXPECT_EQ(y623[0].end, 0x13FFFFu);
  EXPECT_EQ(y623[kFltVpd].start, 0x3F0000u) << "an index the list lacks keeps its entry";
  EXPECT_EQ(y623[14].length, 0x1000u) << "code 0 matches the entry whose code byte is 0";

  Gen2FlashLayoutEntry y512[kFltEntries] = {};
  ASSERT_EQ(applyFlashLayout(list, kModelY512, y512), RVXGT_NONE);
  EXPECT_EQ(y512[44].code, 0x97);
  EXPECT_EQ(y512[6].length, 0u);
  EXPECT_EQ(y512[46].length, 0x1000u);
}

TEST(FlashLayoutTable, AnEntryOutsideTheFlashLeavesTheCacheAsItWas) {
  Bytes8 list;
  addEntry(list, 0x65, 0, 0x10000, 0x130000);
  addEntry(list, 0x81, 0, 0x2000, 0xFFF000);
  Gen2FlashLayoutEntry entries[kFltEntries] = {};
  entries[0].start = 0x1234;
  EXPECT_EQ(applyFlashLayout(list, kModelY512, entries), kFltMalformed);
  EXPECT_EQ(entries[0].start, 0x1234u);
  EXPECT_EQ(entries[kFltVpd].length, 0u);
}

TEST(FlashLayoutTable, TheCopyIsCutToTheBufferAndAbsentRegionsAreNeverFound) {
  const RVXGT_HANDLE device = cachedPort();
  for (uint32_t index = 1; index <= kFltLastIndex; ++index) {
    g_Gen2FlashLayoutTable[0][index] = {uint8_t(index), 0, 0, 0, 0x10, 0x2000 + index * 0x10, 0};
  }
  uint8_t buffer[100];
  memset(buffer, 0xEE, sizeof buffer);
  uint32_t count = 0;
  ASSERT_EQ(GetGen2FlashLayoutTable(device, sizeof buffer, buffer, &count, 0), RVXGT_NONE);
  EXPECT_EQ(count, 6u);
  EXPECT_EQ(memcmp(buffer + 96, &g_Gen2FlashLayoutTable[0][6], 4), 0);
  EXPECT_EQ(GetGen2FlashLayoutTable(device, sizeof buffer, nullptr, &count, 0),
            RVXGT_INVALID_PARAMETER);

  Gen2FlashLayoutEntry entry{};
  EXPECT_EQ(GetGen2FlashLayoutEntryByIndex(device, 51, &entry, 0), RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(getRegionIndex(device, 7), 7u);
  g_Gen2FlashLayoutTable[0][7].length = 0;
  EXPECT_EQ(getRegionIndex(device, 7), kFltNotFound);
  ASSERT_EQ(GetGen2FlashLayoutEntryByIndex(device, 7, &entry, 0), RVXGT_NONE);
  EXPECT_EQ(entry.length, 0u) << "an absent region is looked up all the same";
  g_Gen2FlashLayoutTable[0][20] = {};
  EXPECT_EQ(getRegionIndex(device, 0x00), kFltNotFound) << "an empty slot holds no region 0";
}

TEST(FlashLayoutTable, RegionAccessKeepsInsideTheRegionBeforeAnythingIsSent) {
  // Record 0 has no driver behind it: a request that gets through fails for that.
  constexpr RVXGT_STATUS kSent = RVXGT_INVALID_HANDLE;
  const RVXGT_HANDLE device = cachedPort();
  g_Gen2FlashLayoutTable[0][kFltVpd] = {0x81, 0, 0, 0, 0, 0x3F0000, 0};
  uint8_t buffer[0x200] = {};
  struct Case {
    const char* what;
    uint32_t code;
    uint32_t size;
    uint32_t offset;
    RVXGT_STATUS read;
    RVXGT_STATUS write;
  };
  const Case kCases[] = {
      {"past the end", 0x65, 0x80, 0x90, RVXGT_DATA_OVERRUN, RVXGT_DATA_OVERRUN},
      {"a larger buffer reads the region", 0x65, 0x101, 0, kSent, RVXGT_DATA_OVERRUN},
      {"the last bytes", 0x65, 0x10, 0xF0, kSent, kSent},
      {"offset beyond", 0x65, 0, 0x101, RVXGT_DATA_OVERRUN, RVXGT_DATA_OVERRUN},
      {"absent region", 0x81, 0x10, 0, RVXGT_INVALID_PARAMETER, RVXGT_DATA_OVERRUN},
      {"absent and empty", 0x81, 0, 0, RVXGT_INVALID_PARAMETER, RVXGT_DATA_OVERRUN},
      {"unknown code", 0x42, 0x10, 0, RVXGT_INVALID_PARAMETER, RVXGT_DATA_OVERRUN},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(oxutil_GetFlashInRegion(device, c.code, c.size, c.offset, buffer), c.read) << c.what;
    EXPECT_EQ(oxutil_setFlashInRegion(device, c.code, c.size, c.offset, buffer), c.write) << c.what;
  }
  EXPECT_EQ(oxutil_setFlashRegion(device, 0x65, 0x10, nullptr), RVXGT_DATA_OVERRUN);
  EXPECT_EQ(oxutil_GetFlashRegion(device, 0x65, 0x10, nullptr), RVXGT_BUFFER_TOO_SMALL);
  globalDevice[0].hbaModel = kModelJ339;
  EXPECT_EQ(oxutil_GetFlashRegion(device, 0x65, 0x10, buffer), RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);

  uint32_t address = 0;
  globalDevice[0].hbaModel = kModelY512;
  globalDevice[0].physicalPortNum = 1;
  g_Gen2FlashLayoutTable[0][kFltInitFw] = {0x69, 0, 0, 0, 0x8000, 0x140000, 0};
  EXPECT_EQ(oxutil_GetInitFWRawAddress(device, &address), RVXGT_DATA_OVERRUN)
      << "the region holds no second block";
  g_Gen2FlashLayoutTable[0][kFltInitFw].length = 0x10000;
  ASSERT_EQ(oxutil_GetInitFWRawAddress(device, &address), RVXGT_NONE);
  EXPECT_EQ(address, 0x148000u);
}

TEST(FlashLayoutTable, CommitOptionsOpenAndCloseEverySector) {
  // 80 KB in five chunks, and a write of one chunk.
  const uint32_t kFive[] = {1, 0, 0, 2, 3};
  for (uint32_t chunk = 0; chunk < 5; ++chunk) {
    EXPECT_EQ(flashChunkCommit(chunk, chunk == 4), kFive[chunk]) << chunk;
  }
  EXPECT_EQ(flashChunkCommit(0, true), 3u);
  EXPECT_EQ(flashChunkCommit(7, false), 2u);
}

TEST(FlashLayoutTable, FirstGenerationAreasMapToTheirModelsAddresses) {
  struct Case {
    int32_t model;
    uint32_t port;
    uint32_t area;
    uint32_t offset;
    RVXGT_STATUS status;
    uint32_t address;
  };
  const Case kCases[] = {
      {kModelJ315, 0, 1, 0x10, RVXGT_NONE, 0x80010},
      {kModelJ315, 0, 2, 0x10, RVXGT_NONE, 0x140010},
      {kModelJ315, 0, 2, 0xC0000, RVXGT_NONE, 0xC0000},
      {kModelJ315, 0, 4, 0, RVXGT_NONE, 0x50000},
      {kModelJ315, 0, 5, 0x20, RVXGT_NONE, 0x40020},
      {kModelJ315, 0, kAreaInitFwType, 0, RVXGT_INVALID_REQUEST, 0},
      {kModelJ327, 0, 1, 0, RVXGT_NONE, 0xC0000},
      {kModelJ327, 1, 2, 0x7FFFF, RVXGT_NONE, 0x1BFFFF},
      {kModelJ327, 1, 2, 0x80000, RVXGT_NONE, 0x80000},
      {kModelJ339, 0, 4, 8, RVXGT_NONE, 0xB0008},
      {kModelJ339, 1, 4, 8, RVXGT_NONE, 0xB8008},
      {kModelJ339, 1, 5, 0, RVXGT_NONE, 0xA8000},
      {kModelJ339, 0, kAreaInitFwType, 4, RVXGT_NONE, 0xA0004},
      {kModelJ339, 0, 3, 0, RVXGT_INVALID_REQUEST, 0},
  };
  for (const Case& c : kCases) {
    globalDevice[0].hbaModel = c.model;
    globalDevice[0].physicalPortNum = c.port;
    uint32_t address = 0;
    EXPECT_EQ(oxutil_GetDevRawFlashOffset(0, c.area, c.offset, &address), c.status)
        << std::hex << c.model << " area " << c.area;
    EXPECT_EQ(address, c.address) << std::hex << c.model << " area " << c.area;
  }
  globalDevice[0].hbaModel = kModelY512;
  uint32_t untouched = 0x77;
  EXPECT_EQ(oxutil_GetDevRawFlashOffset(0, 1, 0, &untouched), RVXGT_NONE);
  EXPECT_EQ(untouched, 0x77u);
}

/// A converged port of the simulated host, opened as the application opens it.
class FlashRegions : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    while (instance_ < simctl::portCount() && simctl::modelOf(instance_) != "Y512") ++instance_;
    ASSERT_EQ(RVOpenDeviceiSCSI(instance_, &device_), RVXGT_NONE);
    Gen2FlashLayoutEntry entry{};
    ASSERT_EQ(GetGen2FlashLayoutEntryByIndex(device_, kFltPortParameters, &entry, 1), RVXGT_NONE);
    start_ = entry.start;
    ASSERT_EQ(int64_t{start_}, simctl::regionStart(instance_, kParameters));
  }

  static constexpr uint8_t kParameters = 0x65;
  static constexpr uint8_t kTargets = 0x6A;
  uint32_t instance_ = 0;
  RVXGT_HANDLE device_ = 0;
  uint32_t start_ = 0;
};

TEST_F(FlashRegions, ASmallWriteKeepsItsNeighboursAndReadsBackAtItsOffset) {
  const Bytes8 before = simctl::readFlash(instance_, start_ + 0x100, 0x40);
  const uint8_t bytes[] = {0xDE, 0xAD, 0xBE, 0xEF};
  ASSERT_EQ(oxutil_setFlashInRegion(device_, kParameters, sizeof bytes, 0x110, bytes), RVXGT_NONE);
  Bytes8 expected = before;
  memcpy(expected.data() + 0x10, bytes, sizeof bytes);
  EXPECT_EQ(simctl::readFlash(instance_, start_ + 0x100, 0x40), expected);

  startSimLog();
  uint8_t read[100];
  ASSERT_EQ(oxutil_GetFlashInRegion(device_, kParameters, sizeof read, 0xD0, read), RVXGT_NONE);
  EXPECT_EQ(Bytes8(read, read + sizeof read), simctl::readFlash(instance_, start_ + 0xD0, 100));
  EXPECT_EQ(simLogLines("request").size(), 1u) << "one raw read of the 100 bytes";

  // A write of 80 KB takes five chunks and leaves the byte behind it.
  const uint32_t targets = uint32_t(simctl::regionStart(instance_, kTargets));
  const Bytes8 after = simctl::readFlash(instance_, targets + 0x14000, 1);
  const Bytes8 large(0x14000, 0x5C);
  ASSERT_EQ(oxutil_setFlashRegion(device_, kTargets, uint32_t(large.size()), large.data()),
            RVXGT_NONE);
  EXPECT_EQ(simLogLines("request").size(), 6u);
  EXPECT_EQ(simctl::readFlash(instance_, targets, large.size()), large);
  EXPECT_EQ(simctl::readFlash(instance_, targets + 0x14000, 1), after);
}

TEST_F(FlashRegions, ARewriteChangesOnlyItsPartAndEndsItWithTheChecksum) {
  constexpr uint32_t kOffset = 0x800;
  constexpr uint32_t kSize = 0x800;
  const Bytes8 before = simctl::readFlash(instance_, start_ + kOffset - 0x10, kSize + 0x20);
  const auto setFirstWord = [](MutableBytes part) {
    part[0] = 0x34;
    part[1] = 0x12;
    return RVXGT_NONE;
  };
  ASSERT_EQ(rewriteFlashRegion(device_, kParameters, kOffset, kSize, RegionChecksum::kTrailingWord,
                               setFirstWord),
            RVXGT_NONE);
  const Bytes8 after = simctl::readFlash(instance_, start_ + kOffset - 0x10, kSize + 0x20);
  uint16_t sum = 0;
  for (uint32_t n = 0; n < kSize; n += 2)
    sum = uint16_t(sum + (after[0x10 + n] | after[0x11 + n] << 8));
  EXPECT_EQ(sum, 0);
  EXPECT_EQ(after[0x10], 0x34);
  EXPECT_EQ(Bytes8(after.begin() + 0x12, after.begin() + 0x10 + kSize - 2),
            Bytes8(before.begin() + 0x12, before.begin() + 0x10 + kSize - 2));
  EXPECT_EQ(Bytes8(after.begin(), after.begin() + 0x10),
            Bytes8(before.begin(), before.begin() + 0x10));
  EXPECT_EQ(Bytes8(after.end() - 0x10, after.end()), Bytes8(before.end() - 0x10, before.end()));

  const auto refuse = [](MutableBytes part) {
    part[0] = 0;
    return RVXGT_INVALID_PARAMETER;
  };
  EXPECT_EQ(rewriteFlashRegion(device_, kParameters, kOffset, kSize, RegionChecksum::kNone, refuse),
            RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(rewriteFlashRegion(device_, kParameters, kOffset, 3, RegionChecksum::kTrailingWord,
                               setFirstWord),
            RVXGT_INVALID_PARAMETER);
  startSimLog();
  const auto unchanged = [](MutableBytes part) {
    part[0] = 0;
    return kRegionUnchanged;
  };
  EXPECT_EQ(rewriteFlashRegion(device_, kParameters, kOffset, kSize, RegionChecksum::kTrailingWord,
                               unchanged),
            RVXGT_NONE);
  EXPECT_TRUE(simLogLines("request INT_CC_SET_DATA").empty()) << "nothing changed, nothing written";
  EXPECT_EQ(simctl::readFlash(instance_, start_ + kOffset - 0x10, kSize + 0x20), after);
}

TEST_F(FlashRegions, AFailedTableLoadIsReturnedAndNothingIsWritten) {
  const Bytes8 low = simctl::readFlash(instance_, 0, 0x20);
  const Bytes8 region = simctl::readFlash(instance_, start_, 0x20);
  ASSERT_TRUE(simctl::writeFlash(instance_, kFltHeaderAddress, header(0, 208)));
  EXPECT_EQ(updateGen2FlashLayoutTable(device_), kFltMalformed);
  EXPECT_EQ(g_Gen2FlashLayoutTable[device_][kFltPortParameters].start, start_)
      << "the cache keeps what it held";

  memset(g_Gen2FlashLayoutTable[device_], 0, sizeof g_Gen2FlashLayoutTable[device_]);
  const uint8_t bytes[] = {1, 2, 3, 4};
  EXPECT_EQ(oxutil_setFlashRegion(device_, kParameters, sizeof bytes, bytes), kFltMalformed);
  uint8_t read[4];
  EXPECT_EQ(oxutil_GetFlashRegion(device_, kParameters, sizeof read, read), kFltMalformed);
  Gen2FlashLayoutEntry entry{};
  EXPECT_EQ(GetGen2FlashLayoutEntryByIndex(device_, kFltPortParameters, &entry, 0), kFltMalformed);
  uint8_t table[16];
  uint32_t count = 0;
  EXPECT_EQ(GetGen2FlashLayoutTable(device_, sizeof table, table, &count, 0), kFltMalformed);

  // A header that announces more than one pass-through can carry fails in the read.
  ASSERT_TRUE(simctl::writeFlash(instance_, kFltHeaderAddress, header(1, 0x2000)));
  EXPECT_EQ(oxutil_setFlashRegion(device_, kParameters, sizeof bytes, bytes),
            RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(simctl::readFlash(instance_, 0, 0x20), low);
  EXPECT_EQ(simctl::readFlash(instance_, start_, 0x20), region);
}

}  // namespace
