// The CHAP table calls on simulated ports: entries stored by one call read back by the others, each
// port's entries apart from the other port's, the chunked read's early stop and its records, the
// first-generation table, failed reads returned as failures, and the closed library's port.
#include "api/chap_api.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "access/device_open.h"
#include "access/device_table.h"
#include "access/flash_layout.h"
#include "access/identity.h"
#include "access/opx_library.h"
#include "access/passthru.h"
#include "base/trace.h"
#include "sim_control.h"
#include "support/device_fixtures.h"
#include "support/driver_port.h"

namespace {

// Stores CHAP entries through the table calls and checks them by reading back, by looking at raw
// flash slots, or by counting requests and log lines. Opening a port through the fixture also
// records its instance number, which the raw slot reader and the failure switches use, so they
// refer to the port opened last. A table read takes the wanted number of records in its count
// argument and returns the reported number there, so tests set the count before a call whose limit
// matters.
constexpr uint8_t kChapRegion = 0x63;
constexpr uint32_t kSlotSize = 364;
// The marker fills the last two bytes of the 364-byte slot and tells whether the slot is in use or
// free.
constexpr uint32_t kMarkerAt = 362;
constexpr uint32_t kConvergedCapacity = 512;
constexpr uint32_t kDriverFailure = 1;

// Names and secrets are copied without a bounds check, so callers must pass text that fits the
// fields. The rest stays zero and thereby ends the text. The length leaves out the terminator: the
// default secret gives 16.
ChapEntry entryNamed(std::string_view name, std::string_view secret = "secret-of-twelve") {
  ChapEntry entry{};
  memcpy(entry.ChapName, name.data(), name.size());
  memcpy(entry.ChapSecret, secret.data(), secret.size());
  entry.ChapSecretLength = uint8_t(secret.size());
  entry.Flags = kChapLocal;
  return entry;
}

// Reads up to the terminator, so it must not be used on an entry whose name fills the whole field.
std::string nameOf(const ChapEntry& entry) { return reinterpret_cast<const char*>(entry.ChapName); }

bool isZero(const ChapEntry& entry) {
  const ChapEntry zero{};
  return memcmp(&entry, &zero, sizeof entry) == 0;
}

class ChapTable : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    g_IRVApiFeatures = {0, kM2NoChunkPause};
  }

  /// Opens the first port of model `name` with physical port `physical`.
  RVXGT_HANDLE open(std::string_view name, int physical = 0) {
    // The loop variable is the fixture's own field. If no port matches, it ends at the port count,
    // and the open that follows is expected to fail and mark the test.
    for (instance_ = 0; instance_ < simctl::portCount(); ++instance_) {
      if (simctl::modelOf(instance_) == name && simctl::physicalPortOf(instance_) == physical) {
        break;
      }
    }
    RVXGT_HANDLE device = 0;
    EXPECT_EQ(RVOpenDeviceiSCSI(instance_, &device), RVXGT_NONE);
    return device;
  }

  /// Slot `index` of the port's CHAP region, from the second half for a second port.
  std::vector<uint8_t> regionSlot(uint32_t index, int physical) const {
    const int64_t start = simctl::regionStart(instance_, kChapRegion);
    // The first port's half takes 512 * 364 = 186368 bytes, so slot 7 of the second port lies
    // 188916 bytes into the region.
    const uint32_t half = physical != 0 ? kConvergedCapacity * kSlotSize : 0;
    return simctl::readFlash(instance_, uint32_t(start + half + index * kSlotSize), kSlotSize);
  }

  /// Writes in-use entries at `indexes` (named "e<index>") and frees every other one of the first
  /// `span` slots.
  void fill(RVXGT_HANDLE device, std::initializer_list<uint32_t> indexes, uint32_t span) {
    // Slots without an entry are written too, as empty entries, so what an earlier test left there
    // cannot be counted. An assertion that fails here ends this helper but not the test that
    // called it.
    for (uint32_t index = 0; index < span; ++index) {
      ChapEntry entry{};
      for (uint32_t used : indexes) {
        if (used == index) entry = entryNamed("e" + std::to_string(index));
      }
      ASSERT_EQ(RVSetCHAPTableEntry(device, &entry, index), RVXGT_NONE);
    }
  }

  const TestLockSet lock;
  uint32_t instance_ = 0;
};

// The marker is little-endian: the bytes 92 40 read as 0x4092, which marks a slot in use.
uint16_t markerOf(const std::vector<uint8_t>& slot) {
  return uint16_t(slot[kMarkerAt] | slot[kMarkerAt + 1] << 8);
}

// Both ports belong to one adapter and use the same index, 7, with different contents. If the half
// were chosen wrongly, the second write would replace the first and one of the two read-backs
// would differ.
TEST_F(ChapTable, EachConvergedPortKeepsItsEntriesInItsHalfOfTheRegion) {
  const RVXGT_HANDLE first = open("Y512", 0);
  // Saved here because opening the second port overwrites the recorded instance.
  const uint32_t firstInstance = instance_;
  const RVXGT_HANDLE second = open("Y512", 1);
  ASSERT_EQ(simctl::adapterOf(firstInstance), simctl::adapterOf(instance_));
  const ChapEntry mine = entryNamed("iqn.2026-01.example:first");
  const ChapEntry theirs = entryNamed("iqn.2026-01.example:second", "other-secret");
  ASSERT_EQ(RVSetCHAPTableEntry(first, &mine, 7), RVXGT_NONE);
  ASSERT_EQ(RVSetCHAPTableEntry(second, &theirs, 7), RVXGT_NONE);

  const std::vector<uint8_t> slot = regionSlot(7, 1);
  EXPECT_EQ(markerOf(slot), 0x4092);
  EXPECT_EQ(memcmp(slot.data(), &theirs, sizeof theirs), 0);
  for (const auto& [device, expected] : {std::pair{first, &mine}, std::pair{second, &theirs}}) {
    ChapEntry read{};
    ASSERT_EQ(RVGetCHAPTableEntry(device, &read, 7), RVXGT_NONE);
    EXPECT_EQ(memcmp(&read, expected, sizeof read), 0) << nameOf(read);
    std::vector<ChapEntry> table(kConvergedCapacity);
    uint32_t count = 0;
    ASSERT_EQ(RVGetCHAPTableMod(device, table.data(), &count), RVXGT_NONE);
    // The count is the highest index in use plus one, not the number of entries in use: entry 7
    // gives 8 records, the free slots before it included.
    ASSERT_EQ(count, 8u);
    EXPECT_EQ(memcmp(&table[7], expected, sizeof read), 0) << nameOf(table[7]);
  }
}

TEST_F(ChapTable, ARegionTooShortForBothHalvesKeepsEachPortToItsOwn) {
  const RVXGT_HANDLE device = open("Y512", 0);
  ChapEntry read{};
  ASSERT_EQ(RVGetCHAPTableEntry(device, &read, 0), RVXGT_NONE);  // loads the layout
  constexpr uint32_t kShortRegion = 200000;  // halves of 100000 bytes: 274 entries each
  // The shortened length takes effect in the loaded layout table, which is why a read has to load
  // it first; loading later could replace the value.
  g_Gen2FlashLayoutTable[device][kFltChap].length = kShortRegion;
  constexpr uint32_t kBeyondHalf = 300;
  const int64_t start = simctl::regionStart(instance_, kChapRegion);
  // Slot 300 starts 109200 bytes into the region, still inside its 200000 bytes but past the
  // 100000-byte half. A check against the whole region would accept it and write into the other
  // port's part.
  const uint32_t at = uint32_t(start) + kBeyondHalf * kSlotSize;
  const std::vector<uint8_t> before = simctl::readFlash(instance_, at, kSlotSize);
  const ChapEntry entry = entryNamed("iqn.2026-01.example:too-far");
  EXPECT_EQ(RVSetCHAPTableEntry(device, &entry, kBeyondHalf), RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(simctl::readFlash(instance_, at, kSlotSize), before);
  EXPECT_EQ(RVGetCHAPTableEntry(device, &read, kBeyondHalf), RVXGT_INVALID_PARAMETER);
  std::vector<ChapEntry> table(kConvergedCapacity);
  uint32_t count = 0;
  g_IRVApiFeatures.bitmask2 |= kM2FullChapRead;  // every chunk: the ninth leaves the half
  // A chunk holds 32 slots, or 11648 bytes. Eight chunks end at 93184, within the half, and the
  // ninth would end at 104832, past it, so the read fails and reports no records.
  EXPECT_EQ(RVGetCHAPTableMod(device, table.data(), &count), RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(RVSetCHAPTableEntry(device, &entry, 10), RVXGT_NONE);  // within the half
}

TEST_F(ChapTable, NoSecretReachesTheTrace) {
  traceDeviceLibrary(kDevError | kDevWarning | kDevRefusal | kDevTrace);
  const RVXGT_HANDLE device = open("Y512", 0);
  ChapEntry entry = entryNamed("iqn.2026-01.example:traced", "do-not-print-me");
  ASSERT_EQ(RVSetCHAPTableEntry(device, &entry, 9), RVXGT_NONE);
  std::vector<ChapEntry> table(kConvergedCapacity);
  uint32_t count = 0;
  ASSERT_EQ(RVGetCHAPTableMod(device, table.data(), &count), RVXGT_NONE);
  // The refused entry is traced with all message kinds on as well, since a message about a bad
  // length is another place where the secret could be printed.
  entry.ChapSecretLength = kChapSecretSize + 1;
  EXPECT_EQ(RVSetCHAPTableEntry(device, &entry, 9), RVXGT_INVALID_PARAMETER);
  const std::string trace = deviceTraceText();
  // Finding the name first proves that the trace did record the entry; without that, the missing
  // secret would prove nothing.
  EXPECT_NE(trace.find("iqn.2026-01.example:traced"), std::string::npos);
  EXPECT_EQ(trace.find("do-not-print-me"), std::string::npos);
}

// Entries 5 to 10 lie in the first chunk of 32 and entry 100 in the fourth. The plain read gives
// up after the third chunk, slot 95, so it reports 11 records. A wanted number of 0, or one above
// the capacity, sets no limit.
TEST_F(ChapTable, TheChunkedReadStopsEarlyUnlessAFullReadIsAsked) {
  const RVXGT_HANDLE device = open("Y512", 0);
  fill(device, {5, 6, 7, 8, 9, 10, 100}, 101);
  const struct {
    uint32_t bitmask2;
    uint32_t wanted;
    uint32_t records;
  } cases[] = {
      {kM2NoChunkPause, 0, 11},  // chunks 0 to 2 are read: entry 100 is never seen
      {kM2NoChunkPause, 600, 11},
      {kM2NoChunkPause, 6, 6},  // found enough in the first chunk; records stop at the wanted
      {kM2NoChunkPause | kM2FullChapRead, 0, 101},
      {kM2NoChunkPause | kM2FullChapRead, 40, 11},  // two chunks: entry 100 lies beyond
  };
  for (const auto& one : cases) {
    SCOPED_TRACE(testing::Message() << one.bitmask2 << " " << one.wanted);
    g_IRVApiFeatures.bitmask2 = one.bitmask2;
    // The table starts with stale entries, so free slots that read as zero must have been cleared
    // by the call.
    std::vector<ChapEntry> table(kConvergedCapacity, entryNamed("stale"));
    uint32_t count = one.wanted;
    ASSERT_EQ(RVGetCHAPTableMod(device, table.data(), &count), RVXGT_NONE);
    ASSERT_EQ(count, one.records);
    for (uint32_t index = 0; index < count; ++index) {
      const bool used = (index >= 5 && index <= 10) || index == 100;
      EXPECT_EQ(isZero(table[index]), !used) << index;
      if (used) {
        EXPECT_EQ(nameOf(table[index]), "e" + std::to_string(index));
      }
    }
  }
}

TEST_F(ChapTable, TheChunkedReadPausesBetweenChunksAlsoWhenItReadsThemAll) {
  const RVXGT_HANDLE device = open("Y512", 0);
  fill(device, {5, 6}, 7);
  const struct {
    uint32_t bitmask2;
    size_t pauses;
  } cases[] = {
      {0, 2},                 // chunks 0 to 2, then the early stop
      {kM2FullChapRead, 15},  // all 16 chunks
      {kM2FullChapRead | kM2NoChunkPause, 0},
  };
  startSimLog();
  for (const auto& one : cases) {
    SCOPED_TRACE(one.bitmask2);
    g_IRVApiFeatures.bitmask2 = one.bitmask2;
    std::vector<ChapEntry> table(kConvergedCapacity);
    uint32_t count = 0;
    // The log keeps growing across the cases, so each one is judged by the difference. A pause
    // falls between two chunks, so three chunks give 2 and sixteen give 15.
    const size_t before = simLogLines("sleep 100").size();
    ASSERT_EQ(RVGetCHAPTableMod(device, table.data(), &count), RVXGT_NONE);
    EXPECT_EQ(count, 7u);
    EXPECT_EQ(simLogLines("sleep 100").size() - before, one.pauses);
  }
}

TEST_F(ChapTable, ANameThatFillsItsFieldIsTracedWithinIt) {
  traceDeviceLibrary(kDevError | kDevWarning | kDevRefusal | kDevTrace);
  const RVXGT_HANDLE device = open("Y512", 0);
  std::vector<uint8_t> slot(kSlotSize, 'x');  // no terminator anywhere before the marker
  // The length byte would otherwise hold the letter x as well; it is set to 0 so that the
  // unterminated name is what this test depends on.
  slot[offsetof(ChapEntry, ChapSecretLength)] = 0;
  slot[kMarkerAt] = 0x92;
  slot[kMarkerAt + 1] = 0x40;
  constexpr uint32_t kLastOfChunk = 31;
  // The slot is written straight into the region, past the calls that build entries. Slot 31 ends
  // at byte 11648, exactly the end of the first chunk, so reading the name beyond its field would
  // soon leave the data read.
  ASSERT_TRUE(simctl::writeRegion(instance_, kChapRegion, kLastOfChunk * kSlotSize, slot));
  std::vector<ChapEntry> table(kConvergedCapacity);
  uint32_t count = kLastOfChunk + 1;  // one chunk: the slot ends the work buffer
  ASSERT_EQ(RVGetCHAPTableMod(device, table.data(), &count), RVXGT_NONE);
  const std::string traced = "Name=" + std::string(sizeof(ChapEntry::ChapName), 'x') + ", Flags=";
  EXPECT_NE(deviceTraceText().find(traced), std::string::npos);
}

// Slot 64 opens the third chunk, behind two chunks with nothing in use. The plain read stops
// before reporting it and returns success with 0 records; just the full read finds it and returns
// 65, the free slots included.
TEST_F(ChapTable, ATableWhoseEntriesAllLieFarOutReadsEmptyWithoutAFullRead) {
  const RVXGT_HANDLE device = open("Y512", 0);
  fill(device, {64}, 65);
  std::vector<ChapEntry> table(kConvergedCapacity);
  uint32_t count = 0;
  ASSERT_EQ(RVGetCHAPTableMod(device, table.data(), &count), RVXGT_NONE);
  EXPECT_EQ(count, 0u);
  g_IRVApiFeatures.bitmask2 |= kM2FullChapRead;
  ASSERT_EQ(RVGetCHAPTableMod(device, table.data(), &count), RVXGT_NONE);
  EXPECT_EQ(count, 65u);
  EXPECT_EQ(nameOf(table[64]), "e64");
}

TEST_F(ChapTable, AFailedReadIsAFailureAndNeverAnEmptyTable) {
  for (const char* model : {"Y512", "J327"}) {
    SCOPED_TRACE(model);
    const RVXGT_HANDLE device = open(model, 0);
    // Three entries are stored first, so a count of 0 after the failed read cannot be mistaken for
    // the true contents of the table.
    fill(device, {0, 1, 2}, 3);
    std::vector<ChapEntry> table(kConvergedCapacity);
    uint32_t count = 0;
    ASSERT_TRUE(simctl::failNextRequest(instance_, kDriverFailure));
    EXPECT_NE(RVGetCHAPTableMod(device, table.data(), &count), RVXGT_NONE);
    EXPECT_EQ(count, 0u);
    ChapEntry entry = entryNamed("untouched");
    // The failure applies to one request, so it is armed anew before each call that should fail.
    ASSERT_TRUE(simctl::failNextRequest(instance_, kDriverFailure));
    EXPECT_NE(RVGetCHAPTableEntry(device, &entry, 1), RVXGT_NONE);
    // On failure the caller's entry must keep its earlier contents, so a caller that ignores the
    // status does not pick up half-read data.
    EXPECT_EQ(nameOf(entry), "untouched");
  }
  const RVXGT_HANDLE device = open("J327", 0);
  std::vector<ChapEntry> table(kChapTableJxxx);
  uint32_t count = 3;
  ASSERT_TRUE(simctl::failNextRequest(instance_, kDriverFailure));
  EXPECT_NE(RVGetCHAPTable(device, table.data(), &count), RVXGT_NONE);
  ASSERT_TRUE(simctl::failNextRequest(instance_, kDriverFailure));
  EXPECT_NE(RVGetCHAPEntryNum(device, &count), RVXGT_NONE);
}

// The two whole-table writers treat a nameless entry 0 differently. With nine named entries and
// one nameless entry holding a secret, the Mod form leaves 9 in use and the plain form 10.
TEST_F(ChapTable, AFirstGenerationTableIsWrittenWholeAndReadInUse) {
  const RVXGT_HANDLE device = open("J339", 0);
  std::vector<ChapEntry> written(10);
  for (uint32_t index = 1; index < written.size(); ++index) {
    written[index] = entryNamed("t" + std::to_string(index));
  }
  written[0] = entryNamed("", "bidi-secret");  // the default BIDI entry has no name
  uint32_t count = uint32_t(written.size());
  ASSERT_EQ(RVSetCHAPTableMod(device, written.data(), &count), RVXGT_NONE);
  uint32_t used = 0;
  ASSERT_EQ(RVGetCHAPEntryNum(device, &used), RVXGT_NONE);
  EXPECT_EQ(used, 9u) << "entry 0 without a name is free";
  ASSERT_EQ(RVSetCHAPTable(device, written.data(), &count), RVXGT_NONE);
  ASSERT_EQ(RVGetCHAPEntryNum(device, &used), RVXGT_NONE);
  EXPECT_EQ(used, 10u) << "entry 0 with a secret stays in use";

  std::vector<ChapEntry> read(kChapTableJxxx);
  count = 3;
  ASSERT_EQ(RVGetCHAPTable(device, read.data(), &count), RVXGT_NONE);
  ASSERT_EQ(count, 3u);
  EXPECT_EQ(memcmp(&read[0], &written[0], sizeof read[0]), 0);
  EXPECT_EQ(nameOf(read[2]), "t2");
  // One more than the table's capacity is refused as a whole, not cut down to what fits.
  count = kChapTableJxxx + 1;
  EXPECT_EQ(RVGetCHAPTable(device, read.data(), &count), RVXGT_INVALID_PARAMETER);
}

TEST_F(ChapTable, WritesRefuseBadEntriesAndCountsAndAnEmptyNameFreesTheSlot) {
  const RVXGT_HANDLE device = open("Y512", 0);
  ChapEntry entry = entryNamed("name");
  entry.ChapSecretLength = kChapSecretSize + 1;
  EXPECT_EQ(RVSetCHAPTableEntry(device, &entry, 3), RVXGT_INVALID_PARAMETER);
  uint32_t count = 1;
  EXPECT_EQ(RVSetCHAPTableMod(device, &entry, &count), RVXGT_INVALID_PARAMETER);
  // The entry is made valid again, so the index, one past the last slot, is the sole reason for
  // the refusal.
  entry = entryNamed("name");
  EXPECT_EQ(RVSetCHAPTableEntry(device, &entry, kConvergedCapacity), RVXGT_INVALID_PARAMETER);
  // The pointer leads to a single entry, so the count must be refused before the entries are
  // looked at.
  count = kChapTableJxxx + 1;
  EXPECT_EQ(RVSetCHAPTable(device, &entry, &count), RVXGT_INVALID_PARAMETER);
  // A name that fills its field has no terminator and is refused by this call.
  memset(entry.ChapName, 'n', sizeof entry.ChapName);
  count = 1;
  EXPECT_EQ(RVSetCHAPTable(device, &entry, &count), RVXGT_INVALID_PARAMETER);
  ChapEntry read{};
  EXPECT_EQ(RVGetCHAPTableEntry(device, &read, kConvergedCapacity), RVXGT_INVALID_PARAMETER);

  entry = entryNamed("kept");
  ASSERT_EQ(RVSetCHAPTableEntry(device, &entry, 3), RVXGT_NONE);
  EXPECT_EQ(markerOf(regionSlot(3, 0)), 0x4092);
  const ChapEntry none{};
  ASSERT_EQ(RVSetCHAPTableEntry(device, &none, 3), RVXGT_NONE);
  // An empty entry frees the slot by writing the marker 0xFFEE; the slot is not left with a marker
  // of zero.
  EXPECT_EQ(markerOf(regionSlot(3, 0)), 0xFFEE);
  // Index 0 is the exception to the empty-name rule: with a secret present it is stored as in use,
  // because the default BIDI entry has no name.
  const ChapEntry bidi = entryNamed("", "bidi-secret");
  ASSERT_EQ(RVSetCHAPTableEntry(device, &bidi, 0), RVXGT_NONE);
  EXPECT_EQ(markerOf(regionSlot(0, 0)), 0x4092);
}

// The status reports an old layout, yet the seven records are still filled in, so a caller must
// not discard the table on this status alone.
TEST_F(ChapTable, AnOldJ315TableIsReportedWithItsRecords) {
  const RVXGT_HANDLE device = open("J315", 0);
  std::vector<ChapEntry> table(kChapTableJxxx);
  for (uint32_t index : {5u, 6u}) table[index] = entryNamed("old" + std::to_string(index));
  // Written without a free marker in slots 0 to 4, as the older layout held them.
  for (uint32_t index : {5u, 6u}) {
    // Slots are built by hand and sent by passthrough, because the entry call would write free
    // markers into the empty ones and the table would no longer look old.
    std::vector<uint8_t> slot(kSlotSize, 0);
    memcpy(slot.data(), &table[index], sizeof table[index]);
    slot[kMarkerAt] = 0x92;
    slot[kMarkerAt + 1] = 0x40;
    ASSERT_EQ(
        RVSetDataPassthru(device, passthruType(kPassthruChap), kSlotSize, 2, index, slot.data()),
        RVXGT_NONE);
  }
  const std::vector<uint8_t> zero(kSlotSize, 0);
  for (uint32_t index = 0; index < 5; ++index) {
    ASSERT_EQ(
        RVSetDataPassthru(device, passthruType(kPassthruChap), kSlotSize, 2, index, zero.data()),
        RVXGT_NONE);
  }
  uint32_t count = 0;
  EXPECT_EQ(RVGetCHAPTableMod(device, table.data(), &count), RVXGT_CHAP_NOT_UPDATED);
  EXPECT_EQ(count, 7u);
  EXPECT_EQ(nameOf(table[6]), "old6");
  const ChapEntry none{};
  // One free marker, in slot 2, is enough for the table to count as updated. The reported records
  // stay at 7 because entry 6 is still the last in use.
  ASSERT_EQ(RVSetCHAPTableEntry(device, &none, 2), RVXGT_NONE);  // a free marker
  EXPECT_EQ(RVGetCHAPTableMod(device, table.data(), &count), RVXGT_NONE);
  EXPECT_EQ(count, 7u);
}

// In library mode a write must reach the same flash slot as through the driver and be followed by
// one refresh request. The whole-table read works, while the two reads that need the driver are
// refused without sending a request.
TEST_F(ChapTable, AClosedLibraryPortWritesThroughTheLibraryAndRefusesTheDriverOnlyReads) {
  ASSERT_EQ(simctl::modelOf(0), "Y512");
  constexpr uint32_t kEveryFeature[5] = {1, 0, 0, 0xFFFFFFFF, 0};
  ASSERT_TRUE(simctl::setClosedLibraryFeatures(kEveryFeature));
  g_IRVApiFeatures = {kM1UseClosedLibrary, kM2AcceptY734 | kM2NoChunkPause};
  uint8_t init[kOpxInitSize] = {};
  const std::string folder = std::string(getenv("TARVSIM_DIR")) + "/";
  memcpy(init + kOpxInitInstallDirOffset, folder.data(), folder.size());
  // The install directory has to be recorded before the port is opened, since the open is where
  // the port takes on the closed library's mode.
  ASSERT_EQ(RVIRVXAPIInit(init), RVXGT_NONE);
  RVXGT_HANDLE device = 0;
  instance_ = 0;
  ASSERT_EQ(RVOpenDeviceiSCSI(instance_, &device), RVXGT_NONE);
  ASSERT_EQ(globalDevice[device].isOPXAPIMode, 1u);
  // The log starts after the open, so the refresh counted below belongs to the write alone.
  startSimLog();

  const ChapEntry entry = entryNamed("iqn.2026-01.example:library");
  ASSERT_EQ(RVSetCHAPTableEntry(device, &entry, 6), RVXGT_NONE);
  const std::vector<uint8_t> slot = regionSlot(6, simctl::physicalPortOf(instance_));
  EXPECT_EQ(memcmp(slot.data(), &entry, sizeof entry), 0);
  EXPECT_EQ(simLogLines("request OPXRefreshCHAP").size(), 1u);
  std::vector<ChapEntry> table(kConvergedCapacity);
  uint32_t count = 0;
  ASSERT_EQ(RVGetCHAPTableMod(device, table.data(), &count), RVXGT_NONE);
  ASSERT_EQ(count, 7u);
  EXPECT_EQ(memcmp(&table[6], &entry, sizeof entry), 0);

  const size_t requests = simLogLines("request").size();
  count = 1;
  EXPECT_EQ(RVGetCHAPTable(device, table.data(), &count), RVXGT_NOT_SUPPORTED_FOR_DRIVER_VERSION);
  ChapEntry read{};
  EXPECT_EQ(RVGetCHAPTableEntry(device, &read, 6), RVXGT_NOT_SUPPORTED_FOR_DRIVER_VERSION);
  EXPECT_EQ(simLogLines("request").size(), requests);
}

}  // namespace
