// A port's target entries on the simulated host through the driver: an entry written to RAM and
// flash reads back from both, after a power cycle too, on a first-generation and a converged port;
// each step of a write is tried and reported; the flash scans stop early, keep to the port's own
// entries and count past a full buffer; the merge from lists walks by position; the default entry
// and a session's current address.
#include "api/target_api.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "access/device_open.h"
#include "access/device_table.h"
#include "access/flash_layout.h"
#include "access/identity.h"
#include "base/firmware_records.h"
#include "sim_control.h"
#include "support/device_fixtures.h"
#include "support/driver_port.h"

namespace {

// Writes, reads and scans a port's target entries through the API and compares the outcome with
// what the simulator holds in RAM and flash. open() selects the port in instance_; the flash
// helpers and the simulator calls then act on that port, so opening a second one redirects them.
// Most writes start from reachableEntry(), which occupies RAM slot 0 and turns what it reads there
// into a new entry. Faults are armed just before the call they should hit, because they count the
// requests or mailbox commands that come next.
constexpr uint8_t kRegionTargets = 0x6A;
constexpr uint32_t kEntryBytes = 512;
constexpr uint32_t kMarkerAt = 508;
// Marks a flash slot as holding an entry. It is stored low byte first: 0x34 at byte 508 and 0x90
// at byte 509.
constexpr uint16_t kMarker = 0x9034;

class TargetEntries : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    // Turns off the pause between flash chunks for all tests here; the test of the pause clears
    // the word again.
    g_IRVApiFeatures = {0, kM2NoChunkPause};
    startSimLog();
  }

  RVXGT_HANDLE open(std::string_view model, int physicalPort = 0) {
    // Without a match instance_ ends at portCount(), and the open below reports the failure.
    for (instance_ = 0; instance_ < simctl::portCount(); ++instance_) {
      if (simctl::modelOf(instance_) == model && simctl::physicalPortOf(instance_) == physicalPort)
        break;
    }
    RVXGT_HANDLE device = 0;
    EXPECT_EQ(RVOpenDeviceiSCSI(instance_, &device), RVXGT_NONE);
    return device;
  }

  /// A new entry for the network's first target, as the application makes one.
  DEVICEENTRYISCSI reachableEntry(RVXGT_HANDLE device) {
    EXPECT_TRUE(simctl::addTarget(instance_, 0, 0));
    DEVICEENTRYISCSI entry{};
    EXPECT_EQ(RVGetDDBEntry(device, &entry, 0), RVXGT_NONE);
    // The entry read back describes a live session. Resetting its state and its link makes it one
    // that belongs to no flash slot yet.
    entry.DeviceState = kDeviceNoSession;
    entry.DDBLink = kDdbLinkNone;
    return entry;
  }

  std::vector<uint8_t> flashSlot(uint32_t index, uint32_t maxFlash = 512) {
    const int64_t start = simctl::regionStart(instance_, kRegionTargets);
    // Both ports share one region, the second port's entries after the first's. Its slot 0
    // therefore starts 512 × 512 = 262144 bytes into the region.
    const uint32_t port = simctl::physicalPortOf(instance_) != 0 ? maxFlash : 0;
    return simctl::readFlash(instance_, static_cast<uint32_t>(start) + (port + index) * kEntryBytes,
                             kEntryBytes);
  }

  void putFlashSlot(uint32_t index, const DEVICEENTRYISCSI& like) {
    // Just the name and the marker are filled, which is enough for the scans to take the slot as
    // an entry. No port offset is added, so this serves a first port.
    std::vector<uint8_t> entry(kEntryBytes, 0);
    memcpy(entry.data() + 192, like.EntryInfo.iSCSIName, 64);
    entry[kMarkerAt] = kMarker & 0xFF;
    entry[kMarkerAt + 1] = kMarker >> 8;
    const int64_t start = simctl::regionStart(instance_, kRegionTargets);
    ASSERT_TRUE(
        simctl::writeFlash(instance_, static_cast<uint32_t>(start) + index * kEntryBytes, entry));
  }

  const TestLockSet lock;
  uint32_t instance_ = 0;
};

uint16_t markerOf(const std::vector<uint8_t>& slot) {
  return static_cast<uint16_t>(slot[kMarkerAt] | slot[kMarkerAt + 1] << 8);
}

std::string nameOf(const DEVICEENTRYISCSI& entry) {
  // Reads up to the first NUL, so the name field must be terminated.
  return reinterpret_cast<const char*>(entry.EntryInfo.iSCSIName);
}

TEST_F(TargetEntries, WrittenEntryLogsInAndReadsBackAfterAPowerCycle) {
  for (const char* model : {"Y512", "J327"}) {
    SCOPED_TRACE(model);
    const RVXGT_HANDLE device = open(model);
    DEVICEENTRYISCSI entry = reachableEntry(device);
    ASSERT_FALSE(nameOf(entry).empty());
    // Index 5 differs from the slot 0 that the entry was read from, so the checks cannot be met by
    // the original target.
    ASSERT_EQ(RVSetDDBEntry(device, &entry, 5), RVXGT_NONE);
    EXPECT_EQ(simctl::targetState(instance_, 5), kDeviceSessionActive);

    DEVICEENTRYISCSI back{};
    ASSERT_EQ(RVGetInitialDDBEntry(device, &back, 5, 0), RVXGT_NONE);
    EXPECT_EQ(nameOf(back), nameOf(entry));
    // Clears what lived in RAM alone, so an entry found afterwards must have come from flash.
    ASSERT_TRUE(simctl::powerCycle());
    // The firmware loads flash slot 5 into RAM and links it there.
    uint32_t count = 0;
    std::vector<DEVICEENTRYISCSI> ram(8);
    // The buffer size is given in bytes, the count comes back in entries.
    ASSERT_EQ(RVGetRamDDBs(device, &count, 8 * sizeof(DEVICEENTRYISCSI), ram.data()), RVXGT_NONE);
    ASSERT_GE(count, 1u);
    EXPECT_EQ(nameOf(ram[0]), nameOf(entry));
    // The target first added to slot 0 had the same name, so it is the link that proves this entry
    // was loaded from flash slot 5.
    EXPECT_EQ(ram[0].DDBLink, 5);
    RVCloseDeviceiSCSI(device);
  }
}

TEST_F(TargetEntries, WrittenStateFollowsTheEntry) {
  const RVXGT_HANDLE device = open("Y512");
  const DEVICEENTRYISCSI named = reachableEntry(device);
  const struct {
    const char* what;
    uint16_t options;
    bool unreachable;
    // The state expected in RAM after the write: 4 is an active session, the others are entries
    // that have none.
    int64_t state;
  } cases[] = {
      {"reachable", 0, false, 4},
      {"unreachable", 0, true, 6},
      {"disabled", kEntryDisabled, false, 1},
      {"discovery", kEntrySendTargets, false, 2},
  };
  for (const auto& one : cases) {
    SCOPED_TRACE(one.what);
    DEVICEENTRYISCSI entry = named;
    entry.Options |= one.options;
    // Flips the lowest bit of the last IPv4 byte, 100 to 101, an address where no target answers.
    if (one.unreachable) entry.EntryInfo.IPAddr.IPAddress[3] ^= 1;
    EXPECT_EQ(RVSetDDBEntry(device, &entry, 3), RVXGT_NONE);
    EXPECT_EQ(simctl::targetState(instance_, 3), one.state);
  }
}

TEST_F(TargetEntries, EveryStepOfAWriteIsTriedAndTheFailedOnesNamed) {
  const RVXGT_HANDLE device = open("Y512");
  DEVICEENTRYISCSI entry = reachableEntry(device);
  // The RAM write fails; the flash copy is still written.
  ASSERT_TRUE(simctl::failMailbox(instance_, 1));
  // The status names the step that failed, and the marker below shows that the later step was
  // still carried out.
  EXPECT_EQ(RVSetDDBEntry(device, &entry, 6), RVXGT_SETDDB_RAM_FAIL);
  EXPECT_EQ(markerOf(flashSlot(6)), kMarker);

  // A disabled entry whose logout fails is still written to RAM and flash: the session does not
  // leave by the driver's logout, nor by the forced one, whose read before and three attempts of
  // logout, free and read all fail.
  ASSERT_TRUE(simctl::addTarget(instance_, 6, 0));
  ASSERT_TRUE(simctl::ignoreLogouts(instance_, 1));
  // One read and three rounds of three commands make ten, so the RAM write that follows is the
  // first to pass. A larger number would fail that write as well and change the status.
  ASSERT_TRUE(simctl::failMailbox(instance_, 10));
  entry.Options |= kEntryDisabled;
  EXPECT_EQ(RVSetDDBEntry(device, &entry, 6), RVXGT_SETDDB_LOGO_FAIL);
  // The session was still there before the RAM write, so this state can only come from the
  // disabled entry having been written.
  EXPECT_EQ(simctl::targetState(instance_, 6), kDeviceNoConnection);
}

TEST_F(TargetEntries, FailedFlashReadWritesNothing) {
  const RVXGT_HANDLE device = open("Y512");
  DEVICEENTRYISCSI entry = reachableEntry(device);
  const std::vector<uint8_t> before = flashSlot(9);
  // The request that fails is the read that precedes the write. The whole slot is compared
  // afterwards, so a partial write would show as well.
  ASSERT_TRUE(simctl::failNextRequest(instance_, 1));
  EXPECT_EQ(RVSetDDBEntryFlashOnly(device, &entry, 9), RVXGT_SETDDB_FLASH_FAIL);
  EXPECT_EQ(flashSlot(9), before);
  // Without the failure the same call writes the slot.
  EXPECT_EQ(RVSetDDBEntryFlashOnly(device, &entry, 9), RVXGT_NONE);
  EXPECT_EQ(markerOf(flashSlot(9)), kMarker);
}

TEST_F(TargetEntries, RamOnlyAndFreedEntriesLeaveTheFlashAsItShould) {
  const RVXGT_HANDLE device = open("Y512");
  DEVICEENTRYISCSI entry = reachableEntry(device);
  entry.SetDDBRAMOnlyFlag = 1;
  EXPECT_EQ(RVSetDDBEntry(device, &entry, 11), RVXGT_NONE);
  // Relies on slot 11 being free in flash beforehand, and so does the freeing below, which needs
  // the entry written in between.
  EXPECT_NE(markerOf(flashSlot(11)), kMarker);
  EXPECT_EQ(simctl::targetState(instance_, 11), kDeviceSessionActive);

  entry.SetDDBRAMOnlyFlag = 0;
  ASSERT_EQ(RVSetDDBEntry(device, &entry, 11), RVXGT_NONE);
  ASSERT_EQ(markerOf(flashSlot(11)), kMarker);
  entry.DeviceState = kDeviceUnassigned;  // frees the slot
  EXPECT_EQ(RVSetDDBEntry(device, &entry, 11), RVXGT_NONE);
  // Freeing takes the marker away; that is what makes the slot count as empty.
  EXPECT_EQ(markerOf(flashSlot(11)), 0);

  // A disabled, unassigned entry over a free slot sends no write at all.
  entry.Options |= kEntryDisabled;
  // The earlier calls left slot 11 free in RAM and flash, so the read finds nothing to change.
  const size_t requests = simLogLines("request").size();
  EXPECT_EQ(RVSetDDBEntry(device, &entry, 11), RVXGT_NONE);
  EXPECT_EQ(simLogLines("request").size(), requests + 1);  // the flash read alone
}

TEST_F(TargetEntries, SecondPortKeepsItsEntriesBehindTheFirstPorts) {
  const RVXGT_HANDLE first = open("Y512", 0);
  // Read before the second port is opened, because flashSlot() follows instance_.
  const std::vector<uint8_t> firstSlot = flashSlot(0);
  const RVXGT_HANDLE second = open("Y512", 1);
  DEVICEENTRYISCSI entry = reachableEntry(second);
  ASSERT_EQ(RVSetDDBEntry(second, &entry, 0), RVXGT_NONE);
  // Now the second port's slot 0, behind the first port's 512 entries.
  EXPECT_EQ(markerOf(flashSlot(0)), kMarker);

  TARGET_LIST_INFO list{};
  list.Size = kTargetListIds;
  ASSERT_EQ(RVGetTargetIDList(second, &list), RVXGT_NONE);
  EXPECT_EQ(list.Map[0] & kTargetInFlash, kTargetInFlash);
  ASSERT_EQ(RVGetTargetIDList(first, &list), RVXGT_NONE);
  // The first port's map must still say what its flash held before, whether or not that slot was
  // in use.
  EXPECT_EQ(list.Map[0] & kTargetInFlash, firstSlot[kMarkerAt] == (kMarker & 0xFF) ? 1 : 0);
}

TEST_F(TargetEntries, FlashScanStopsAtAnEmptyChunkAndCountsPastAFullBuffer) {
  const RVXGT_HANDLE device = open("Y623");
  const DEVICEENTRYISCSI like = reachableEntry(device);
  // Samples the first slot of each of the 16 chunks of 32 entries.
  for (uint32_t index = 0; index < 512; index += 32) {
    const std::vector<uint8_t> slot = flashSlot(index);
    ASSERT_NE(markerOf(slot), kMarker) << "a fresh port's flash holds no targets";
  }
  // Slots 2 and 4 lie in chunk 0 and slot 70 in chunk 2, which covers 64 to 95. Chunk 1 is empty
  // and ends the first scan, hence a count of 2.
  putFlashSlot(2, like);
  putFlashSlot(4, like);
  putFlashSlot(70, like);  // behind a chunk of free slots
  std::vector<DEVICEENTRYISCSI> buffer(4);
  uint32_t count = 0;
  ASSERT_EQ(RVGetFlashDDBs(device, &count, 4 * sizeof(DEVICEENTRYISCSI), buffer.data()),
            RVXGT_NONE);
  EXPECT_EQ(count, 2u);
  // The scan sets the ID to the flash index, not to the position in the buffer.
  EXPECT_EQ(buffer[1].TargetID, 4u);

  // With this bit an empty chunk no longer ends the scan, so slot 70 is reached.
  g_IRVApiFeatures.bitmask2 |= kM2EveryFlashChunk;
  // A buffer that is too small is no error here: the count exceeds what was stored, and the caller
  // must compare the two before reading the entries.
  ASSERT_EQ(RVGetFlashDDBs(device, &count, sizeof(DEVICEENTRYISCSI) * 2, buffer.data()),
            RVXGT_NONE);
  EXPECT_EQ(count, 3u);  // all found, two stored
  EXPECT_EQ(buffer[1].TargetID, 4u);
  EXPECT_EQ(buffer[2].TargetID, 0u) << "nothing is stored past the buffer's size";

  TARGET_LIST_INFO list{};
  // Slot 70 lies beyond the 64 places and must not be marked.
  list.Size = 64;  // a map smaller than the flash marks only what it covers
  ASSERT_EQ(RVGetTargetIDList(device, &list), RVXGT_NONE);
  EXPECT_EQ(list.Map[2], kTargetInFlash);
  EXPECT_EQ(list.Map[4], kTargetInFlash);
}

TEST_F(TargetEntries, FlashScanPausesAfterEveryChunkThatGoesOn) {
  const RVXGT_HANDLE device = open("Y623");
  const DEVICEENTRYISCSI like = reachableEntry(device);
  // One entry in each of the first two chunks keeps the scan going until chunk 2, which is empty.
  putFlashSlot(1, like);
  putFlashSlot(33, like);
  // Removes the bit set in SetUp that suppresses the pause.
  g_IRVApiFeatures.bitmask2 = 0;
  std::vector<DEVICEENTRYISCSI> buffer(4);
  uint32_t count = 0;
  ASSERT_EQ(RVGetFlashDDBs(device, &count, 4 * sizeof(DEVICEENTRYISCSI), buffer.data()),
            RVXGT_NONE);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(simLogLines("sleep 100").size(), 2u);  // after chunks 0 and 1; chunk 2 ends it
}

TEST_F(TargetEntries, FirstGenerationPortsHaveNoFlashListOrMap) {
  const RVXGT_HANDLE device = open("J327");
  TARGET_LIST_INFO list{};
  list.Size = 8;
  EXPECT_EQ(RVGetTargetIDList(device, &list), RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
  DEVICEENTRYISCSI buffer{};
  uint32_t count = 0;
  EXPECT_EQ(RVGetFlashDDBs(device, &count, sizeof buffer, &buffer),
            RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
  // One byte short of a single entry is refused outright, unlike a buffer that holds some of the
  // entries found.
  EXPECT_EQ(RVGetFlashDDBs(open("Y512"), &count, sizeof buffer - 1, &buffer),
            RVXGT_INVALID_PARAMETER);
}

TEST_F(TargetEntries, InitialEntryLinkedBeyondTheFlashIsRefused) {
  const RVXGT_HANDLE device = open("Y512");
  ASSERT_TRUE(simctl::addTarget(instance_, 0, 0));
  DEVICEENTRYISCSI entry{};
  ASSERT_EQ(RVGetDDBEntry(device, &entry, 0), RVXGT_NONE);
  entry.DDBLink = kDdbLinkKept;  // entry 0 keeps its link: flash index 0xFFFE
  // Keeps the write out of flash, so nothing but the link in RAM is changed.
  entry.SetDDBRAMOnlyFlag = 1;
  ASSERT_EQ(RVSetDDBEntry(device, &entry, 0), RVXGT_NONE);
  DEVICEENTRYISCSI back{};
  // Index 0xFFFE times 512 bytes would lie 33553408 bytes past the region's start, so the link is
  // checked before flash is read.
  EXPECT_EQ(RVGetInitialDDBEntry(device, &back, 0, 0), RVXGT_INVALID_PARAMETER);
}

TEST_F(TargetEntries, DefaultEntryIsIPv6OnlyWhereTheModelKeepsIt) {
  DEVICEENTRYISCSI entry{};
  const RVXGT_HANDLE old = open("J327");
  // Taken after the open, so that the requests of opening the port do not count.
  const size_t requests = simLogLines("request").size();
  // The last argument 1 asks for the IPv6 default, which this model refuses before sending
  // anything.
  EXPECT_EQ(RVGetDefaultDDBEntry(old, &entry, 1), RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(simLogLines("request").size(), requests);

  const RVXGT_HANDLE device = open("Y512");
  ASSERT_EQ(RVGetDefaultDDBEntry(device, &entry, 1), RVXGT_NONE);
  EXPECT_EQ(entry.Options & kEntryIPv6, kEntryIPv6);
  ASSERT_EQ(RVGetDefaultDDBEntry(device, &entry, 0), RVXGT_NONE);
  EXPECT_EQ(entry.Options & kEntryIPv6, 0);
  ASSERT_TRUE(simctl::failMailbox(instance_, 1));
  EXPECT_EQ(RVGetDefaultDDBEntry(device, &entry, 0), RVXGT_UNKNOWN);
}

TEST_F(TargetEntries, CurrentAddressIsTheSessionsOwn) {
  const RVXGT_HANDLE device = open("Y512");
  ASSERT_TRUE(simctl::addTarget(instance_, 4, 0));
  DDB_CURRENT_IP address{};
  ASSERT_EQ(RVQueryDeviceCurrentIP(device, 4, &address), RVXGT_NONE);
  EXPECT_EQ(address.DeviceState, kDeviceSessionActive);
  EXPECT_EQ(address.Addr.IPAddress[0], 192);
  EXPECT_EQ(address.Addr.IPAddress[3], 100);
}

TEST_F(TargetEntries, ReservedTargetIdIsWrittenDisabledAndTheCallersEntryLeftEnabled) {
  const RVXGT_HANDLE device = open("Y512");
  DEVICEENTRYISCSI entry = reachableEntry(device);
  // An entry with a name is not a reserved one: the call reports success and leaves the slot free.
  EXPECT_EQ(RVSetRsvTIDDDBEntry(device, &entry, 12), RVXGT_NONE);  // named: nothing done
  EXPECT_EQ(simctl::targetState(instance_, 12), 0);
  // A zero first byte makes the name empty, which is what lets the following writes happen.
  entry.EntryInfo.iSCSIName[0] = 0;
  ASSERT_TRUE(simctl::addTarget(instance_, 12, 1));  // a slot in use: its logout takes
  EXPECT_EQ(RVSetRsvTIDDDBEntry(device, &entry, 12), RVXGT_NONE);
  EXPECT_EQ(simctl::targetState(instance_, 12), kDeviceNoConnection);
  // The disabled option is for the adapter's copy. If it leaked into the caller's entry, a later
  // write of it would disable the target.
  EXPECT_EQ(entry.Options & kEntryDisabled, 0);
  // A free slot: the logout before the write finds nothing to do and the write goes on.
  ASSERT_EQ(simctl::targetState(instance_, 13), 0);
  EXPECT_EQ(RVSetRsvTIDDDBEntry(device, &entry, 13), RVXGT_NONE);
  EXPECT_EQ(simctl::targetState(instance_, 13), kDeviceNoConnection);
  EXPECT_EQ(entry.Options & kEntryDisabled, 0);
}

TEST_F(TargetEntries, BadHandleOrNullRecordGetsItsStatus) {
  DEVICEENTRYISCSI entry{};
  EXPECT_EQ(RVSetDDBEntry(RVXGT_INVALID_HANDLE, &entry, 0), RVXGT_INVALID_HANDLE);
  EXPECT_EQ(RVGetInitialDDBEntry(RVXGT_INVALID_HANDLE, &entry, 0, 0), RVXGT_INVALID_HANDLE);
  EXPECT_EQ(RVSetRsvTIDDDBEntry(RVXGT_INVALID_HANDLE, &entry, 0), RVXGT_INVALID_HANDLE);
  DEVICEENTRYISCSI copy{};
  uint32_t id = 0;
  // The lists and counts are valid, so the handle is the one thing left to refuse.
  EXPECT_EQ(RVGetInitialDDBEntryV2(RVXGT_INVALID_HANDLE, &copy, &copy, &id, 1, 1, &entry, &entry),
            RVXGT_INVALID_HANDLE);
  const RVXGT_HANDLE device = open("Y512");
  EXPECT_EQ(RVSetRsvTIDDDBEntry(device, nullptr, 0), RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(RVSetDDBEntry(device, nullptr, 0), RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(RVGetDefaultDDBEntry(device, nullptr, 0), RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(RVQueryDeviceCurrentIP(device, 0, nullptr), RVXGT_INVALID_PARAMETER);
  // Takes no handle and gives this answer whatever port is open.
  EXPECT_EQ(RVScanForNewTgts(), RVXGT_API_UNSUPORTED_ON_OS);
  // Every call left the lock free.
  EXPECT_EQ(lock.value(0), 1);
}

TEST_F(TargetEntries, MergeFromListsWalksByPositionAndTakesTheFlashCopy) {
  const RVXGT_HANDLE device = open("Y512");
  auto record = [](uint32_t id, uint32_t state, uint8_t mark) {
    DEVICEENTRYISCSI entry{};
    entry.TargetID = id;
    entry.DeviceState = state;
    entry.DDBLink = kDdbLinkNone;
    entry.EntryInfo.IPAddr.IPAddress[0] = 10;
    entry.EntryInfo.IPAddr.IPAddress[7] = 0xEE;  // cleared for an IPv4 entry
    // The mark travels in an ordinary setting, so the output shows which input record was copied.
    entry.MaxSegmentSize = mark;
    return entry;
  };
  // Repeated IDs, and an unassigned record before the one that is taken.
  const DEVICEENTRYISCSI ram[] = {record(3, 4, 1), record(3, 0, 2), record(5, 0, 3),
                                  record(3, 4, 4), record(8, 0, 5)};
  const DEVICEENTRYISCSI flash[] = {record(3, 1, 9)};
  const struct {
    uint32_t id;
    RVXGT_STATUS status;
    uint32_t idAfter;
    uint16_t mark;
  } cases[] = {
      {3, RVXGT_NONE, 3, 1},
      {5, RVXGT_NONE, 3, 4},           // unassigned: the next record by position, whatever its ID
      {8, RVXGT_DEV_NOT_FOUND, 8, 0},  // unassigned and last
      {7, RVXGT_DEV_NOT_FOUND, 7, 0},
  };
  for (const auto& one : cases) {
    SCOPED_TRACE(one.id);
    DEVICEENTRYISCSI ramCopy, merged;
    uint32_t id = one.id;
    EXPECT_EQ(RVGetInitialDDBEntryV2(device, &ramCopy, &merged, &id, 5, 1, ram, flash), one.status);
    // The ID is passed in and out: on success it becomes that of the record taken, on failure it
    // keeps the value asked for.
    EXPECT_EQ(id, one.idAfter);
    EXPECT_EQ(ramCopy.MaxSegmentSize, one.mark);
    if (one.status != RVXGT_NONE) continue;
    EXPECT_EQ(ramCopy.EntryInfo.IPAddr.IPAddress[7], 0);
    // Both successful cases end at ID 3, the one ID in the flash list, so the settings come from
    // there even where the search began with ID 5.
    EXPECT_EQ(merged.MaxSegmentSize, 9) << "the flash copy's settings";
  }
  uint32_t id = 3;
  DEVICEENTRYISCSI ramCopy, merged;
  // An empty RAM list is a bad argument, not a device that was not found.
  EXPECT_EQ(RVGetInitialDDBEntryV2(device, &ramCopy, &merged, &id, 0, 1, ram, flash),
            RVXGT_INVALID_PARAMETER);
}

TEST_F(TargetEntries, AdapterWithoutATargetRegionNeverTouchesAddressZero) {
  const RVXGT_HANDLE device = open("Y512");
  DEVICEENTRYISCSI entry = reachableEntry(device);
  uint32_t count = 0;
  DEVICEENTRYISCSI found{};
  ASSERT_EQ(RVGetFlashDDBs(device, &count, sizeof found, &found), RVXGT_NONE);  // loads the layout
  // The layout must be loaded before this, or loading it later would overwrite the zeros. With
  // start 0, entry 0 would fall on flash address 0, which is why its content is saved and compared
  // at the end.
  g_Gen2FlashLayoutTable[device][kFltTargets].length = 0;
  g_Gen2FlashLayoutTable[device][kFltTargets].start = 0;
  const std::vector<uint8_t> start = simctl::readFlash(instance_, 0, kEntryBytes);
  EXPECT_EQ(RVSetDDBEntryFlashOnly(device, &entry, 0), RVXGT_SETDDB_FLASH_FAIL);
  EXPECT_NE(RVGetFlashDDBs(device, &count, sizeof found, &found), RVXGT_NONE);
  TARGET_LIST_INFO list{};
  list.Size = 8;
  // The map needs the same region, so it must fail too and not report an empty flash.
  EXPECT_NE(RVGetTargetIDList(device, &list), RVXGT_NONE);
  EXPECT_EQ(simctl::readFlash(instance_, 0, kEntryBytes), start);
}

TEST_F(TargetEntries, SessionLogoutKeepsTheEntry) {
  const RVXGT_HANDLE device = open("Y512");
  ASSERT_TRUE(simctl::addTarget(instance_, 3, 0));
  const DDB_LOGOUT logout{3, 0, kLogoutSession, kNoTarget, 0};
  EXPECT_EQ(RVSendiSCSILogout(device, &logout), RVXGT_NONE);
  // Not state 0: the session is gone, but the slot still holds its entry.
  EXPECT_EQ(simctl::targetState(instance_, 3), kDeviceNoConnection);
  EXPECT_EQ(RVSendiSCSILogout(device, nullptr), RVXGT_INVALID_PARAMETER);
}

}  // namespace
