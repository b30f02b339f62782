// The simulated closed library as the device library binds it: every entry point by name, and the
// ones no device call uses yet: the DCBX mailbox answered as the driver answers it, the boot target
// mark of a persistent entry, and the event calls of a library that queues no events.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "access/device_request.h"
#include "access/opx_calls.h"
#include "access/opx_entry_points.h"
#include "access/opx_library.h"
#include "osdep/ext_ioctl.h"
#include "sim_control.h"
#include "support/driver_port.h"

namespace {

constexpr uint32_t kDcbxControl = 0x131;
constexpr uint32_t kDcbxTlv = 0x132;
// Selector sent with the TLV command; the control command goes with 0.
constexpr uint32_t kDcbxAllTlvsCurrent = 0xE00001;
constexpr uint32_t kDcbxTlvRoom = 256;
constexpr uint32_t kMailboxComplete = 0x4000;
constexpr uint8_t kRegionTargets = 0x6A;
constexpr uint8_t kRegionParameters = 0x65;
constexpr uint32_t kEntryBytes = 512;
// The mark takes the start of the entry's last four bytes: for entry 3 that is 3 * 512 + 508 =
// 2044 from the start of the region.
constexpr uint32_t kMarkerAt = 508;
constexpr uint32_t kBootSettingsAt = 944;
constexpr uint32_t kPrimaryAt = 2;
constexpr uint32_t kSecondaryAt = 11;
constexpr uint32_t kFailedInvalidParameter = 0x20000064;
constexpr uint32_t kFailedDeviceNotFound = 0x2000006D;

// Reads byte by byte, so the result depends neither on the host's byte order nor on alignment.
uint32_t le32(const uint8_t* bytes) {
  return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
         uint32_t(bytes[3]) << 24;
}

void putLe32(uint8_t* bytes, uint32_t value) {
  for (int at = 0; at < 4; ++at) bytes[at] = uint8_t(value >> (8 * at));
}

// Opens the simulated library for each test and closes it afterwards, so the entry points are
// bound anew every time.
class SimClosedLibrary : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    // The zero fill ends the folder's text, because the copy below leaves out the terminator.
    uint8_t init[kOpxInitSize] = {};
    const std::string folder = std::string(getenv("TARVSIM_DIR")) + "/";
    memcpy(init + kOpxInitInstallDirOffset, folder.data(), folder.size());
    // The install folder has to be handed over before the library is opened, as it tells where to
    // find it.
    ASSERT_EQ(RVIRVXAPIInit(init), 0u);
    ASSERT_EQ(openOPXAPILibrary(), 0u);
  }
  void TearDown() override { closeOPXAPILibrary(); }

  // Reports a model that the host lacks, for which the lookup gives no valid port number.
  static uint32_t portOf(std::string_view model) {
    const uint32_t port = firstPortOf(model);
    EXPECT_LT(port, simctl::portCount());
    return port;
  }
};

TEST_F(SimClosedLibrary, TheDeviceLibraryBindsEveryEntryPoint) {
  for (uint32_t slot = 0; slot < kOpxEntryPointCount; ++slot) {
    EXPECT_NE(g_OPXAPILIB_ptrs[slot], nullptr) << kOpxEntryPointNames[slot];
  }
}

// Sends one request by two ways, through the library's entry point and through the driver's ioctl,
// and expects the same bytes back.
TEST_F(SimClosedLibrary, TheDcbxMailboxAnswersAsTheDriversRequestDoes) {
  auto* getDcbx = boundEntry<kOpxSlotOPXGetDCBXInfo>();
  ASSERT_NE(getDcbx, nullptr);
  const struct {
    const char* model;
    uint32_t command;
    uint32_t selector;
    bool answered;
  } cases[] = {
      {"Y623", kDcbxTlv, kDcbxAllTlvsCurrent, true},
      {"Y734", kDcbxControl, 0, true},
      {"Y512", kDcbxTlv, kDcbxAllTlvsCurrent, false},  // no DCBX mailbox
  };
  constexpr RVXGT_HANDLE kDriverView = 3;
  for (const auto& row : cases) {
    SCOPED_TRACE(row.model);
    const uint32_t port = portOf(row.model);
    std::vector<uint8_t> request(kOpxDcbxInfoSize, 0);
    // The request carries the command at byte 0, the selector at 4 and the room for the answer at
    // 16; the mailbox status comes back at 32.
    putLe32(&request[0], row.command);
    putLe32(&request[4], row.selector);
    putLe32(&request[16], kDcbxTlvRoom);

    std::vector<uint8_t> library = request;
    ASSERT_EQ(getDcbx(port, library.data()), kOpxStatusSuccess);
    // The call's own status says nothing about the mailbox: for the Y512 it succeeds too, and only
    // this word shows that no answer came.
    EXPECT_EQ(le32(&library[32]) == kMailboxComplete, row.answered);

    ASSERT_GE(openDriverPort(kDriverView, port), 0);
    // Starts from the request again, not from the library's answer, so a driver call that fills in
    // nothing can't pass by accident.
    std::vector<uint8_t> driver = request;
    uint32_t returned = 0;
    ASSERT_EQ(
        OSD_ioctl(kDriverView, INT_CC_GET_DCBX_TLV, 0, driver.data(), kOpxDcbxInfoSize,
                  driver.data(), kOpxDcbxInfoSize, &returned, 0, 0, kRequestAndResponse, nullptr),
        0u);
    // Compares the whole record, which also covers the Y512's unanswered request.
    EXPECT_EQ(library, driver);
  }
  EXPECT_EQ(getDcbx(0, nullptr), kOpxStatusInvalidParameter);
}

TEST_F(SimClosedLibrary, ABootTargetIsAValidPersistentEntryOfThePort) {
  auto* setBootTarget = boundEntry<kOpxSlotOPXSetDDBBootTgt>();
  ASSERT_NE(setBootTarget, nullptr);
  const uint32_t port = portOf("Y512");
  constexpr uint32_t kValid = 3;
  constexpr uint32_t kEmpty = 4;
  const uint8_t marker[] = {0x34, 0x90};
  // Marks entry 3 as valid. Nothing is written to entry 4, so it can serve as the missing target.
  ASSERT_TRUE(simctl::writeRegion(port, kRegionTargets, kValid * kEntryBytes + kMarkerAt, marker));
  const uint32_t settings =
      uint32_t(simctl::regionStart(port, kRegionParameters)) + kBootSettingsAt;

  // Both successes come first, so the refused rows run when the two boot bytes are already set.
  const struct {
    uint32_t id;
    uint32_t which;
    uint32_t status;
  } cases[] = {
      {kValid, kOpxBootTargetPrimary, kOpxStatusSuccess},
      {kValid, kOpxBootTargetSecondary, kOpxStatusSuccess},
      {kEmpty, kOpxBootTargetPrimary, kFailedDeviceNotFound},
      {0x80, kOpxBootTargetPrimary, kFailedInvalidParameter},  // no boot byte carries it
      {kValid, 2, kFailedInvalidParameter},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(testing::Message() << row.id << " " << row.which);
    uint8_t record[kOpxBootTargetSize] = {};
    putLe32(record + kOpxBootTargetIdOffset, row.id);
    putLe32(record + kOpxBootTargetWhichOffset, row.which);
    EXPECT_EQ(setBootTarget(port, record), row.status);
  }
  // Reads 12 bytes, just enough for the secondary target at index 11.
  const std::vector<uint8_t> boot = simctl::readFlash(port, settings, kSecondaryAt + 1);
  // A boot byte is the entry number with bit 0x80 set, so entry 3 is stored as 0x83. That leaves
  // seven bits for the number, which is why 0x80 is refused above. Still finding 0x83 here also
  // shows that the refused calls changed nothing.
  EXPECT_EQ(boot[kPrimaryAt], 0x80 | kValid);
  EXPECT_EQ(boot[kSecondaryAt], 0x80 | kValid);
  EXPECT_EQ(setBootTarget(port, nullptr), kOpxStatusInvalidParameter);
}

TEST_F(SimClosedLibrary, TheLibraryTakesARegistrationAndHasNoEvents) {
  auto* registerEvents = boundEntry<kOpxSlotOPXRegisterAEN>();
  auto* getEvents = boundEntry<kOpxSlotOPXGetAEN>();
  ASSERT_TRUE(registerEvents && getEvents);
  const uint32_t port = portOf("Y623");
  const uint32_t words[8] = {0x8002, 1, 2, 3, 4, 5, 6, 7};
  ASSERT_TRUE(simctl::postEvent(port, words));  // the driver's queue, not the library's

  uint8_t registration[kOpxRegisterAenSize] = {1};
  EXPECT_EQ(registerEvents(port, registration), kOpxStatusSuccess);
  // Neither the 0xEE fill nor the count of 9 may survive: the call has to clear the whole buffer
  // and set the count even when it has no event to give.
  std::vector<uint8_t> buffer(256, 0xEE);
  uint32_t count = 9;
  EXPECT_EQ(getEvents(port, uint32_t(buffer.size()), buffer.data(), &count), kOpxStatusSuccess);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(buffer, std::vector<uint8_t>(buffer.size(), 0));

  EXPECT_EQ(registerEvents(port, nullptr), kOpxStatusInvalidParameter);
  EXPECT_EQ(getEvents(port, 16, buffer.data(), nullptr), kOpxStatusInvalidParameter);
  // Port numbers end at portCount() - 1, so this is the first invalid one.
  EXPECT_EQ(registerEvents(simctl::portCount(), registration), kOpxStatusInvalidParameter);
}

}  // namespace
