// The binding of the flash-update library: its status codes as device statuses, the registration
// of the device library, the lookup and the region buffers through a binding of the test's own,
// the library's logging, and the device library's callbacks on a simulated Y512.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "access/device_open.h"
#include "access/device_table.h"
#include "access/flash_layout.h"
#include "access/identity.h"
#include "base/api_records.h"
#include "base/ids.h"
#include "base/status.h"
#include "base/text.h"
#include "base/trace.h"
#include "card_binding.h"
#include "oxfu/flash_update.h"
#include "oxfu/oxfu_binding.h"
#include "oxfu/oxfu_regions.h"
#include "oxfu/oxfu_status.h"
#include "oxfu/oxfu_utils.h"
#include "sim_control.h"
#include "support/device_fixtures.h"

namespace {

using cardbinding::Buffer;
using cardbinding::Card;

constexpr uint32_t kTestDeviceId = kK7KIscsiDeviceId;

TEST(OxfuStatus, EveryCodeBecomesTheDeviceStatusOfItsNameWithItsMessage) {
  for (const OxfuStatusInfo& row : oxfuStatusTable()) {
    if (row.code == OXFU_STATUS_SUCCESS) continue;
    SCOPED_TRACE(row.name);
    const StatusInfo* status = findStatus(cnaOXFUStatusToIrvxStatus(row.code));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(std::string(status->name), std::string("RVXGT_") + row.name);
    EXPECT_STRNE(status->message, "");
  }
  struct Case {
    uint32_t code;
    RVXGT_STATUS status;
  };
  const Case kCases[] = {
      {0, RVXGT_NONE},          {1, 0x20000110},
      {2, 0x20000111},          {10, 0x20000119},
      {11, 0x20000120},         {37, 0x20000146},
      {38, 0x20000110},         {kOxfuVpdUpdateFailed, 0x20000110},
      {0xFFFFFFFF, 0x20000110},
  };
  for (const Case& c : kCases) EXPECT_EQ(cnaOXFUStatusToIrvxStatus(c.code), c.status) << c.code;
}

TEST(OxfuBinding, TheDeviceLibraryRegistersTheIscsiFunctionsOnceAndALookupSetsTheLogCallback) {
  OXFU_PORT_BOOT_INFO info{};
  EXPECT_EQ(oxfuGetPortBootInfo(nullptr, kK7KIscsiDeviceId, 0, &info), OXFU_STATUS_UNKNOWN_DEVICE)
      << "nothing is registered yet";

  Card card;
  cardbinding::bind(kDorvanFcoeDeviceId, &card);
  oxfuISCSIInit();
  oxfuISCSIInit();
  ASSERT_EQ(gDeviceUpdateFunctionCount, 4);
  const uint32_t expected[] = {kDorvanFcoeDeviceId, kK7KIscsiDeviceId, kBrisaIscsiDeviceId,
                               kCorraIscsiDeviceId};
  for (int32_t entry = 0; entry < 4; ++entry) {
    EXPECT_EQ(gDeviceUpdateFunctions[entry].deviceId, expected[entry]);
  }
  EXPECT_EQ(gDeviceUpdateFunctions[1].ReadFlashRegion, oxfuISCSIReadFlashRegion);
  EXPECT_EQ(gDeviceUpdateFunctions[3].GetRunningFirmwareVersion,
            oxfuISCSIGetRunningFirmwareVersion);

  EXPECT_EQ(g_oxfuLogMsg, nullptr);
  EXPECT_EQ(oxfuFindDeviceEntry(kBrisaIscsiDeviceId), 2);
  EXPECT_EQ(g_oxfuLogMsg, oxfuISCSILogMessage);
  EXPECT_EQ(oxfuFindDeviceEntry(kDorvanFcoeDeviceId), 0);
  EXPECT_EQ(g_oxfuLogMsg, gDeviceUpdateFunctions[0].LogMessage);
  EXPECT_EQ(oxfuFindDeviceEntry(kModelJ315), -1);
  EXPECT_EQ(g_oxfuLogMsg, gDeviceUpdateFunctions[0].LogMessage) << "kept after a miss";
}

// The device library's layout cache has no minidump template or reset sequence region; a binding
// of the test's own reaches them.
TEST(OxfuBinding, ARegionBufferIsAZeroedBufferOfTheRegionsSizeInTheLayout) {
  Card card;
  card.regions = {{kRegionBoardConfig, Buffer(0x40, 0x71)},
                  {kRegionMinidumpTemplate, Buffer(0x30, 0xA3)},
                  {kRegionResetSequence, Buffer(0x20, 0xB1)},
                  {kRegionPegtune, Buffer()}};
  cardbinding::bind(kTestDeviceId, &card);

  ByteBuffer buffer(3, 0xEE);
  EXPECT_EQ(oxfuMakeFlashRegionBuffer(&card, kTestDeviceId, kRegionMinidumpTemplate, &buffer),
            OXFU_STATUS_SUCCESS);
  EXPECT_EQ(buffer, ByteBuffer(0x30, 0));
  ASSERT_EQ(oxfuReadFlashRegionBuffer(&card, kTestDeviceId, kRegionResetSequence, &buffer),
            OXFU_STATUS_SUCCESS);
  EXPECT_EQ(buffer, ByteBuffer(0x20, 0xB1));

  struct Case {
    const char* what;
    uint32_t deviceId;
    uint32_t code;
    uint32_t status;
  };
  const Case kCases[] = {
      {"a region the layout lacks", kTestDeviceId, kRegionVpd, OXFU_STATUS_REGION_NOT_FOUND},
      {"a region of no bytes", kTestDeviceId, kRegionPegtune, OXFU_STATUS_REGION_NOT_FOUND},
      {"a device without an entry", kBrisaIscsiDeviceId, kRegionBoardConfig,
       OXFU_STATUS_UNKNOWN_DEVICE},
  };
  for (const Case& c : kCases) {
    buffer.assign(3, 0xEE);
    EXPECT_EQ(oxfuMakeFlashRegionBuffer(&card, c.deviceId, c.code, &buffer), c.status) << c.what;
    EXPECT_TRUE(buffer.empty()) << c.what;
  }
  EXPECT_EQ(oxfuMakeFlashRegionBuffer(&card, kTestDeviceId, kRegionBoardConfig, nullptr),
            OXFU_STATUS_INVALID_INPUT_PARAMETER);
  card.failReadOf = kRegionBoardConfig;
  EXPECT_EQ(oxfuReadFlashRegionBuffer(&card, kTestDeviceId, kRegionBoardConfig, &buffer), 1u);
  EXPECT_TRUE(buffer.empty());
  card.layoutFails = true;
  EXPECT_EQ(oxfuMakeFlashRegionBuffer(&card, kTestDeviceId, kRegionBoardConfig, &buffer), 1u);
}

TEST(OxfuLog, MessagesAreCutTo255CharactersAndLevelFiveIsNeverForwarded) {
  oxfuLogMessage(kOxfuError, "oxfuTest: before any callback");
  Card card;
  cardbinding::bind(kTestDeviceId, &card);
  ASSERT_EQ(oxfuFindDeviceEntry(kTestDeviceId), 0);

  oxfuLogMessage(kOxfuSilent, "oxfuTest: silent");
  oxfuLogMessage(kOxfuWarning, "oxfuTest: %s and 100%%", std::string(300, 'x').c_str());
  ASSERT_EQ(card.log.size(), 1u) << "nothing before the callback, nothing at level 5";
  EXPECT_EQ(card.log[0].first, uint32_t(kOxfuWarning));
  EXPECT_EQ(card.log[0].second, "oxfuTest: " + std::string(245, 'x'));
}

// The device library's log callback: its text is data, cut at 511 characters, followed by a line
// of its own, at the trace level of its flash-update level.
TEST(OxfuLog, TheDeviceLibraryWritesALogTextLiterallyAtItsTraceLevel) {
  traceDeviceLibrary(kDevWarning);
  oxfuISCSILogMessage(kOxfuError, "oxfuTest: 100% done %s %n");
  oxfuISCSILogMessage(kOxfuWarning, "oxfuTest: a warning");
  oxfuISCSILogMessage(kOxfuInfo, "oxfuTest: information");
  oxfuISCSILogMessage(kOxfuDetail, "oxfuTest: detail");
  oxfuISCSILogMessage(9, "oxfuTest: another level");
  oxfuISCSILogMessage(kOxfuSilent, ("oxfuTest: " + std::string(600, 'y')).c_str());

  const std::string trace = deviceTraceText();
  EXPECT_NE(trace.find("oxfu/oxfuISCSIUpdate("), std::string::npos);
  EXPECT_NE(trace.find("): oxfuTest: 100% done %s %n["), std::string::npos) << trace;
  EXPECT_NE(trace.find("oxfuTest: a warning"), std::string::npos);
  EXPECT_EQ(trace.find("information"), std::string::npos);
  EXPECT_EQ(trace.find("detail"), std::string::npos);
  EXPECT_EQ(trace.find("another level"), std::string::npos);
  const size_t long_ = trace.find("oxfuTest: yyy");
  ASSERT_NE(long_, std::string::npos);
  EXPECT_EQ(trace.compare(long_ + 511, 1, "["), 0) << "cut at 511 characters";
}

TEST(IscsiLayoutList, AnEmptyLayoutCacheGivesAListOfItsHeadAlone) {
  memset(g_Gen2FlashLayoutTable[0], 0, sizeof g_Gen2FlashLayoutTable[0]);
  g_Gen2FlashLayoutTable[0][0].start = 0x1000;  // loaded, but every region absent
  uint32_t device = 0;
  OXFU_FLT_LIST* list = reinterpret_cast<OXFU_FLT_LIST*>(1);
  uint32_t size = 1;
  ASSERT_EQ(oxfuISCSIGetFlashLayoutTable(&device, &list, &size), 0u);
  const OwnedFltList owned(list);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(size, 8u);
  EXPECT_EQ(list->totalSize, 8u);
  EXPECT_EQ(list->count, 0u);

  device = kDeviceSlots;
  EXPECT_EQ(oxfuISCSIGetFlashLayoutTable(&device, &list, &size), 1u);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(oxfuISCSIGetFlashLayoutTable(nullptr, &list, &size), 1u);
}

/// A simulated Y512 port opened as the application opens it, and the device library registered.
class IscsiBinding : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    while (instance_ < simctl::portCount() && simctl::modelOf(instance_) != "Y512") ++instance_;
    ASSERT_EQ(RVOpenDeviceiSCSI(instance_, &device_), RVXGT_NONE);
    oxfuISCSIInit();
  }

  uint32_t instance_ = 0;
  RVXGT_HANDLE device_ = 0;
};

TEST_F(IscsiBinding, TheLayoutListHoldsThePresentRegionsOfTheCacheInItsOrder) {
  OXFU_FLT_LIST* raw = nullptr;
  uint32_t size = 0;
  ASSERT_EQ(oxfuISCSIGetFlashLayoutTable(&device_, &raw, &size), 0u);
  const OwnedFltList list(raw);
  EXPECT_EQ(size, fltListBytes(list->count));
  EXPECT_EQ(list->totalSize, size);

  std::vector<OxfuFltRegion> expected;
  for (const Gen2FlashLayoutEntry& entry : g_Gen2FlashLayoutTable[device_]) {
    if (entry.length != 0) expected.push_back({entry.code, entry.length});
  }
  ASSERT_EQ(list->count, expected.size());
  ASSERT_GT(list->count, 0u);
  for (size_t n = 0; n < expected.size(); ++n) {
    EXPECT_EQ(fltRegions(*list)[n].code, expected[n].code) << n;
    EXPECT_EQ(fltRegions(*list)[n].size, expected[n].size) << n;
  }
  EXPECT_EQ(findFltRegion(*list, kRegionMinidumpTemplate), nullptr);
  EXPECT_EQ(findFltRegion(*list, kRegionResetSequence), nullptr);
  ASSERT_NE(findFltRegion(*list, kRegionBoardConfig), nullptr);
}

TEST_F(IscsiBinding, RegionsAreReadAndWrittenWholeFromTheirStart) {
  ByteBuffer region;
  ASSERT_EQ(oxfuMakeFlashRegionBuffer(&device_, kK7KIscsiDeviceId, kRegionBoardConfig, &region),
            OXFU_STATUS_SUCCESS);
  const int64_t start = simctl::regionStart(instance_, kRegionBoardConfig);
  ASSERT_GE(start, 0);
  const uint32_t size = uint32_t(region.size());
  const Buffer after = simctl::readFlash(instance_, uint32_t(start) + size, 16);

  for (size_t n = 0; n < region.size(); ++n) region[n] = uint8_t(n * 7 + 1);
  ASSERT_EQ(oxfuISCSIWriteFlashRegion(&device_, kRegionBoardConfig, size, region.data()), 0u);
  EXPECT_EQ(simctl::readFlash(instance_, uint32_t(start), size), region);
  EXPECT_EQ(simctl::readFlash(instance_, uint32_t(start) + size, 16), after);
  ByteBuffer read(size, 0);
  ASSERT_EQ(oxfuISCSIReadFlashRegion(&device_, kRegionBoardConfig, size, read.data()), 0u);
  EXPECT_EQ(read, region);

  // Past the region's end nothing is sent, and the failed write is logged with its status text.
  Card log;
  cardbinding::bind(kDorvanNicDeviceId, &log);
  oxfuFindDeviceEntry(kDorvanNicDeviceId);
  ByteBuffer larger(size + 4, 0x5A);
  EXPECT_EQ(oxfuISCSIWriteFlashRegion(&device_, kRegionBoardConfig, size + 4, larger.data()), 1u);
  EXPECT_EQ(simctl::readFlash(instance_, uint32_t(start), size), region);
  ASSERT_EQ(log.log.size(), 1u);
  EXPECT_EQ(log.log[0].first, uint32_t(kOxfuDetail));
  const std::string message = log.log[0].second;
  EXPECT_EQ(
      message.find("oxfuISCSIWriteFlashRegion: ***Error: Unable to Update Flash, Region=0x71"), 0u)
      << message;
  EXPECT_NE(message.find(RVGetErrorStringiSCSI(RVXGT_DATA_OVERRUN)), std::string::npos) << message;
  EXPECT_EQ(oxfuISCSIReadFlashRegion(&device_, kRegionMinidumpTemplate, 4, larger.data()), 1u);
}

TEST_F(IscsiBinding, TheRunningFirmwareVersionIsThePortalsFirmwareText) {
  HBAISCSIPORTAL portal{};
  ASSERT_EQ(RVGetHbaDevicePortalPropertyiSCSI(device_, 0, &portal), RVXGT_NONE);
  uint32_t major = 99, minor = 99, sub = 99;
  ASSERT_EQ(oxfuISCSIGetRunningFirmwareVersion(&device_, &major, &minor, &sub), 0u)
      << portal.FWVersion;
  const std::vector<std::string_view> numbers = splitText(portal.FWVersion, ".");
  ASSERT_EQ(numbers.size(), 3u) << portal.FWVersion;
  EXPECT_EQ(formatText("%u", major), numbers[0]);
  EXPECT_EQ(formatText("%u", minor), numbers[1]);
  EXPECT_EQ(formatText("%u", sub), numbers[2]);
  uint32_t closed = kDeviceSlots;
  EXPECT_EQ(oxfuISCSIGetRunningFirmwareVersion(&closed, &major, &minor, &sub), 1u);
  EXPECT_EQ(major + minor + sub, 0u) << "cleared first";
}

}  // namespace
