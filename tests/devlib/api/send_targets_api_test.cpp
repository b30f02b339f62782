// SendTargets discovery from simulated ports: the probe, the network's targets through the driver
// and the closed library, the room the caller gives, CHAP, a portal that does not answer, busy
// temporary slots, a response in several PDUs, and responses whose lengths or continuations
// cannot be trusted. After every driver-path discovery that wrote its temporary entry, the slot
// is free again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "access/device_table.h"
#include "api/send_targets_api.h"
#include "base/target_records.h"
#include "sim_control.h"
#include "support/device_fixtures.h"
#include "support/driver_port.h"

namespace {

// Runs RVSetSendTarget against simulated ports and judges it by its status, by the records and
// count it hands back, and by the adapter state and request log the simulator exposes. A test
// opens a port through the driver or through the closed library, which stores instance_ and
// converged_ in the fixture. discover() then puts the caller's room in count_, and the call
// replaces it with its result. The fixture's checks work from those members, so a port must be
// opened first, and a crafted response must be planted between the open and the discovery.
constexpr uint32_t kNetworkTargets = 3;
constexpr uint32_t kRoom = 64;
constexpr uint32_t kDriverFailure = 1;
constexpr uint16_t kPortalPort = 3260;
constexpr uint8_t kPortalIpv4[4] = {192, 0, 2, 100};
constexpr uint8_t kPortalIpv6[16] = {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
// Differs from the portal's address in the last byte alone, 99 against 100.
constexpr uint8_t kNowhere[4] = {192, 0, 2, 99};
constexpr DISCOVERED_TARGET kEmptyRecord{};

// Taking the array by reference fixes its length at four, so sizeof gives the bytes and not a
// pointer's size. The rest of the address field stays zero.
ISCSIIPADDR ipv4(const uint8_t (&bytes)[4]) {
  ISCSIIPADDR address{};
  memcpy(address.IPAddress, bytes, sizeof bytes);
  address.Type = kAddressIPv4;
  return address;
}

ISCSIIPADDR ipv6() {
  ISCSIIPADDR address{};
  memcpy(address.IPAddress, kPortalIpv6, sizeof kPortalIpv6);
  address.Type = kAddressIPv6;
  return address;
}

// The view carries its own length, so the NUL bytes that end each key of the text are copied too.
std::vector<uint8_t> textOf(std::string_view text) { return {text.begin(), text.end()}; }

/// A Text Response naming `count` targets at the portal.
std::vector<uint8_t> manyTargets(uint32_t count) {
  std::string text;
  for (uint32_t i = 0; i < count; ++i) {
    text += "TargetName=iqn.2026-01.example.many:t" + std::to_string(i) + '\0';
    // A plain "\0" literal would append nothing, so the terminator comes from a one-character
    // string. Tag 7 differs from the tag 1 of the network's own targets, which shows whose
    // response was parsed. With a one-digit index a target takes 39 + 33 = 72 bytes, with two
    // digits 73.
    text += "TargetAddress=192.0.2.100:3260,7" + std::string(1, '\0');
  }
  return textOf(text);
}

class SendTargets : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    // The feature words are global and outlive a test, so each test starts from the driver path
    // again. A fatal failure in SetUp keeps the test body from running.
    g_IRVApiFeatures = {0, kM2AcceptY734};
    records_.assign(kRoom, DISCOVERED_TARGET{});
  }

  RVXGT_HANDLE open(std::string_view model) {
    instance_ = firstPortOf(model);
    // The first letter decides which base the temporary slots are counted from, so the model name
    // must not be empty.
    converged_ = model[0] == 'Y';
    return openPort(instance_);
  }

  RVXGT_HANDLE openThroughLibrary(std::string_view model) {
    instance_ = firstPortOf(model);
    converged_ = model[0] == 'Y';
    return openThroughClosedLibrary(instance_,
                                    {kM1UseClosedLibrary | kM1JxxxViaLibrary, kM2AcceptY734});
  }

  // The highest temporary slot; the others lie below it. With five slots they run from base() down
  // to base() - 4.
  uint32_t base() const { return converged_ ? kSendTargetsBaseConverged : kSendTargetsBaseJxxx; }

  RVXGT_STATUS discover(RVXGT_HANDLE device, ISCSIIPADDR portal, uint32_t room = kRoom,
                        uint16_t chap = 0, uint32_t bidi = 0) {
    // The count goes in as room and comes out as result, so it is set anew before each call. The
    // records are not cleared here: a test that discovers repeatedly clears them itself, or an
    // earlier answer could satisfy its checks. The room must not exceed kRoom, the size of
    // records_.
    count_ = room;
    return RVSetSendTarget(device, portal, chap, bidi, records_.data(), &count_);
  }

  /// The temporary slots hold nothing, so nothing of the discovery stayed on the adapter.
  void expectSlotsFree() const {
    for (uint32_t slot = base(); slot > base() - kSendTargetsSlots; --slot) {
      EXPECT_EQ(simctl::targetState(instance_, slot), 0) << "slot " << slot;
    }
  }

  void expectNetworkTargets(const ISCSIIPADDR& portal) const {
    // The loop indexes records_ by this count, so a wrong one has to end the helper here.
    ASSERT_EQ(count_, kNetworkTargets);
    const uint32_t bytes = portal.Type == kAddressIPv6 ? 16 : 4;
    for (uint32_t at = 0; at < count_; ++at) {
      const DISCOVERED_TARGET& record = records_[at];
      EXPECT_EQ(std::string(record.Name), "iqn.2026-01.example.store:disk" + std::to_string(at));
      EXPECT_EQ(memcmp(record.IPADD.IPAddress, portal.IPAddress, bytes), 0);
      EXPECT_EQ(record.IPADD.Type, portal.Type);
      EXPECT_EQ(record.Port, kPortalPort);
      EXPECT_EQ(record.TPGID, 1);
      // Nothing else is filled, so the two paths hand out the same bytes.
      DISCOVERED_TARGET rest = record;
      // The whole name array is cleared, not just its first character, because the comparison
      // below covers every byte of the record.
      memset(rest.Name, 0, sizeof rest.Name);
      rest.TPGID = 0;
      rest.IPADD = {};
      rest.Port = 0;
      EXPECT_EQ(memcmp(&rest, &kEmptyRecord, sizeof rest), 0);
    }
  }

  /// The records that fit in `room`, and the full count.
  void expectRoomKept(RVXGT_HANDLE device) {
    // Both rooms are below the network's three targets. Room 0 together with a portal is a real
    // discovery that counts, unlike the probe, which gives no portal.
    for (uint32_t room : {0u, 2u}) {
      SCOPED_TRACE(room);
      records_.assign(kRoom, DISCOVERED_TARGET{});
      EXPECT_EQ(discover(device, ipv4(kPortalIpv4), room), RVXGT_BUFFER_TOO_SMALL);
      EXPECT_EQ(count_, kNetworkTargets);
      for (uint32_t at = 0; at < kRoom; ++at) {
        // With room 2, records 0 and 1 carry a name and 2 to 63 stay empty; with room 0 all 64
        // stay empty. This also catches a write past the room given.
        EXPECT_EQ(records_[at].Name[0] != 0, at < room) << "record " << at;
      }
    }
  }

  /// Fills the five temporary slots with sessions; a discovery then writes nothing.
  void expectBusySlotsRefused(RVXGT_HANDLE device) {
    for (uint32_t slot = base(); slot > base() - kSendTargetsSlots; --slot) {
      ASSERT_TRUE(simctl::addTarget(instance_, slot, 0));
    }
    // Logging starts once the slots are filled, so the requests checked below are the discovery's
    // own.
    startSimLog();
    EXPECT_EQ(discover(device, ipv4(kPortalIpv4)), RVXGT_DEVICE_NOT_READY);
    EXPECT_EQ(count_, 0u);
    EXPECT_EQ(iocbWrites(), 0u);
    EXPECT_TRUE(simLogLines("request INT_CC_LOGOUT_ISCSI").empty());
    EXPECT_TRUE(simLogLines("request OPXSetInteractiveSendTarget").empty());
    for (uint32_t slot = base(); slot > base() - kSendTargetsSlots; --slot) {
      // State 4 is an active session: the refused discovery must not have logged out a slot that
      // belongs to someone else.
      EXPECT_EQ(simctl::targetState(instance_, slot), 4) << "slot " << slot;
    }
  }

  size_t iocbWrites() const {
    size_t count = 0;
    for (const std::string& line : simLogLines("request INT_CC_SET_DATA")) {
      // Lines of the same request that carry another value are left out of the count.
      if (line.find("0x8d000000") != std::string::npos) ++count;
    }
    return count;
  }

  const TestLockSet lock;
  uint32_t instance_ = 0;
  bool converged_ = false;
  uint32_t count_ = 0;
  // Holds kRoom records from SetUp on, whatever smaller room a test announces to the call.
  std::vector<DISCOVERED_TARGET> records_;
};

TEST_F(SendTargets, AMissingCountOrHandleIsRefusedAndTheLockIsFree) {
  const RVXGT_HANDLE device = open("Y512");
  EXPECT_EQ(RVSetSendTarget(device, ipv4(kPortalIpv4), 0, 0, records_.data(), nullptr),
            RVXGT_INVALID_PARAMETER);
  uint32_t count = kRoom;
  // The handle is within the device table, but this test has not opened it, so the range of the
  // handle alone does not decide the answer.
  EXPECT_EQ(RVSetSendTarget(kDeviceSlots - 1, ipv4(kPortalIpv4), 0, 0, records_.data(), &count),
            RVXGT_INVALID_HANDLE);
  EXPECT_EQ(lock.value(0), 1);
  // A full discovery after the two refusals shows that neither of them kept the lock.
  ASSERT_EQ(discover(device, ipv4(kPortalIpv4)), RVXGT_NONE);
  EXPECT_EQ(lock.value(0), 1);
}

TEST_F(SendTargets, TheDriverProbeWritesOneRecordAndAnswersWhetherThePassThroughIsThere) {
  const RVXGT_HANDLE device = open("J327");
  startSimLog();
  uint32_t count = kRoom;
  // No portal and no buffer make this a probe. The count goes in as 64 and must come back as 0,
  // since nothing was discovered.
  EXPECT_EQ(RVSetSendTarget(device, ISCSIIPADDR{}, 0, 0, nullptr, &count), RVXGT_NONE);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(iocbWrites(), 1u);
  // The one write counted above is therefore the whole traffic of a probe.
  EXPECT_EQ(simLogLines("request").size(), 1u);

  // The failure hits the probe's single request. It is reported as an unsupported command, not as
  // a device error, because the caller is asking whether the function exists.
  ASSERT_TRUE(simctl::failNextRequest(instance_, kDriverFailure));
  EXPECT_EQ(RVSetSendTarget(device, ISCSIIPADDR{}, 0, 0, nullptr, &count),
            RVXGT_COMMAND_NOT_SUPPORTED);
}

TEST_F(SendTargets, TheLibraryProbeInBothFormsAsksNothingOfTheLibrary) {
  const RVXGT_HANDLE device = openThroughLibrary("Y623");
  startSimLog();
  uint32_t count = 0;
  EXPECT_EQ(RVSetSendTarget(device, ISCSIIPADDR{}, 0, 0, nullptr, &count), RVXGT_NONE);
  uint32_t word = 0;  // the target subsystem's form: no portal, no room, one word
  // The pointer leads to four bytes, far less than a record, so with room 0 the call must not
  // store a record through it. The word staying 0 checks that.
  EXPECT_EQ(RVSetSendTarget(device, ISCSIIPADDR{}, 0, 0,
                            reinterpret_cast<DISCOVERED_TARGET*>(&word), &count),
            RVXGT_NONE);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(word, 0u);
  EXPECT_TRUE(simLogLines("request OPXSetInteractiveSendTarget").empty());
  EXPECT_TRUE(simLogLines("request OPXSetRamDDB").empty());
}

TEST_F(SendTargets, TheDriverPathFindsTheNetworksTargetsOnEveryModelAndFreesItsSlot) {
  // Two converged and two older models, so both slot bases are exercised.
  for (const char* model : {"Y512", "Y734", "J315", "J339"}) {
    SCOPED_TRACE(model);
    const RVXGT_HANDLE device = open(model);
    // Without this the previous model's records would pass for this one's.
    records_.assign(kRoom, DISCOVERED_TARGET{});
    ASSERT_EQ(discover(device, ipv4(kPortalIpv4)), RVXGT_NONE);
    expectNetworkTargets(ipv4(kPortalIpv4));
    expectSlotsFree();
  }
}

TEST_F(SendTargets, AnIpv6PortalThroughTheDriver) {
  const RVXGT_HANDLE device = open("Y623");
  ASSERT_EQ(discover(device, ipv6()), RVXGT_NONE);
  expectNetworkTargets(ipv6());
  expectSlotsFree();
}

TEST_F(SendTargets, TheClosedLibraryGivesTheSameRecordsAsTheDriver) {
  const RVXGT_HANDLE device = openThroughLibrary("Y623");
  for (const ISCSIIPADDR& portal : {ipv4(kPortalIpv4), ipv6()}) {
    SCOPED_TRACE(portal.Type);
    records_.assign(kRoom, DISCOVERED_TARGET{});
    ASSERT_EQ(discover(device, portal), RVXGT_NONE);
    expectNetworkTargets(portal);
  }
}

TEST_F(SendTargets, TooLittleRoomThroughTheDriverGivesTheFullCountAndKeepsWhatFits) {
  expectRoomKept(open("J339"));
  expectSlotsFree();
}

TEST_F(SendTargets, TooLittleRoomThroughTheLibraryGivesTheFullCountAndKeepsWhatFits) {
  expectRoomKept(openThroughLibrary("Y512"));
}

TEST_F(SendTargets, TheLibrarysBadRecordsAreSkippedAndOnlyTheStoredOnesCounted) {
  const RVXGT_HANDLE device = openThroughLibrary("Y734");
  /// A library record: its name, address bytes and address type.
  const auto record = [](const char* name, std::initializer_list<uint8_t> address, uint16_t type) {
    DISCOVERED_TARGET target{};
    strcpy(target.Name, name);
    std::copy(address.begin(), address.end(), target.IPADD.IPAddress);
    target.IPADD.Type = type;
    target.Port = kPortalPort;
    return target;
  };
  // Two of the five are expected to survive. The last is skipped although its eighth byte is 1,
  // because its first four address bytes are zero; the third fails on its type alone.
  const DISCOVERED_TARGET library[] = {
      record("iqn.x:zero-address", {}, kAddressIPv4),
      record("iqn.x:first", {192, 0, 2, 100}, kAddressIPv4),
      record("iqn.x:bad-type", {192, 0, 2, 100}, 2),
      record("iqn.x:second", {0x20, 0x01, 0x0d, 0xb8}, kAddressIPv6),
      record("iqn.x:far-address", {0, 0, 0, 0, 0, 0, 0, 1}, kAddressIPv6),
  };
  ASSERT_TRUE(simctl::setLibrarySendTargets(
      instance_, {reinterpret_cast<const uint8_t*>(library), sizeof library}));
  ASSERT_EQ(discover(device, ipv4(kPortalIpv4)), RVXGT_NONE);
  ASSERT_EQ(count_, 2u);
  EXPECT_EQ(std::string(records_[0].Name), "iqn.x:first");
  EXPECT_EQ(std::string(records_[1].Name), "iqn.x:second");
  EXPECT_EQ(records_[2].Name[0], 0);

  // Too little room: the library's full count, whatever was skipped.
  records_.assign(kRoom, DISCOVERED_TARGET{});
  // The library fills the two places with its first two records. The zero address is dropped and
  // "first" moves to index 0, leaving index 1 empty, while the count is the library's 5 and not
  // the 1 stored.
  EXPECT_EQ(discover(device, ipv4(kPortalIpv4), 2), RVXGT_BUFFER_TOO_SMALL);
  EXPECT_EQ(count_, 5u);
  EXPECT_EQ(std::string(records_[0].Name), "iqn.x:first");
  EXPECT_EQ(records_[1].Name[0], 0);
}

TEST_F(SendTargets, ARawResponseThroughTheLibraryIsAFailureAndNeverAnEmptyList) {
  // The library's wrapper hands on records only, so the text of a raw response never arrives.
  const RVXGT_HANDLE device = openThroughLibrary("Y512");
  ASSERT_TRUE(simctl::setTextResponse(instance_, manyTargets(2)));
  // Success with a count of 0 would tell the caller that the portal has no targets, so the status
  // has to be an error.
  EXPECT_EQ(discover(device, ipv4(kPortalIpv4)), RVXGT_UNKNOWN);
  EXPECT_EQ(count_, 0u);
}

TEST_F(SendTargets, ACHAPEntryBelowTheTablesSizeMarksEveryRecord) {
  struct Case {
    uint16_t chap;
    uint32_t bidi;
    uint16_t expectedChap;
    uint32_t expectedBidi;
  };
  const RVXGT_HANDLE device = open("Y512");
  const uint16_t tableSize = static_cast<uint16_t>(globalDevice[device].maxCHAPEntries);
  // The third case uses the table's size as index, one past its last entry. It is not refused: the
  // discovery succeeds and the records carry neither the index nor the bidirectional mark.
  for (const Case& test : {Case{5, 1, 5, 1}, Case{6, 0, 6, 0}, Case{tableSize, 1, 0, 0}}) {
    SCOPED_TRACE(test.chap);
    records_.assign(kRoom, DISCOVERED_TARGET{});
    ASSERT_EQ(discover(device, ipv4(kPortalIpv4), kRoom, test.chap, test.bidi), RVXGT_NONE);
    ASSERT_EQ(count_, kNetworkTargets);
    for (uint32_t at = 0; at < count_; ++at) {
      EXPECT_EQ(records_[at].CHAPIdx, test.expectedChap);
      EXPECT_EQ(records_[at].bidiCHAP, test.expectedBidi);
    }
  }
}

TEST_F(SendTargets, APortalThatDoesNotAnswerIsNotReadyThroughTheDriver) {
  // The slot was taken for this attempt, so it must be given back on this failure as well.
  EXPECT_EQ(discover(open("J315"), ipv4(kNowhere)), RVXGT_DEVICE_NOT_READY);
  EXPECT_EQ(count_, 0u);
  expectSlotsFree();
}

TEST_F(SendTargets, APortalThatDoesNotAnswerIsNotReadyThroughTheLibrary) {
  EXPECT_EQ(discover(openThroughLibrary("Y734"), ipv4(kNowhere)), RVXGT_DEVICE_NOT_READY);
  EXPECT_EQ(count_, 0u);
}

TEST_F(SendTargets, FiveBusySlotsAreNotReadyWithoutAWriteThroughTheDriver) {
  expectBusySlotsRefused(open("J327"));
}

TEST_F(SendTargets, FiveBusySlotsAreNotReadyWithoutAWriteThroughTheLibrary) {
  // The library path must look at the slots too: the helper checks that the library is not even
  // asked.
  expectBusySlotsRefused(openThroughLibrary("Y623"));
}

TEST_F(SendTargets, ALongResponseIsGatheredOverItsContinuations) {
  const RVXGT_HANDLE device = open("Y734");
  // Forty stays below the room of 64, so nothing but the gathering limits the result.
  constexpr uint32_t kTargets = 40;
  constexpr uint32_t kPduBytes = 300;
  const std::vector<uint8_t> text = manyTargets(kTargets);
  ASSERT_TRUE(simctl::setTextResponse(instance_, text, kPduBytes));
  startSimLog();
  ASSERT_EQ(discover(device, ipv4(kPortalIpv4)), RVXGT_NONE);
  ASSERT_EQ(count_, kTargets);
  for (uint32_t at = 0; at < kTargets; ++at) {
    EXPECT_EQ(std::string(records_[at].Name), "iqn.2026-01.example.many:t" + std::to_string(at));
    EXPECT_EQ(records_[at].TPGID, 7);
  }
  // The text is 10 × 72 + 30 × 73 = 2910 bytes, hence ten PDUs, (2910 + 299) / 300, with one write
  // for each. The first 300 bytes end 12 bytes into the fifth target's name key, so parsing each
  // PDU by itself would break that record.
  EXPECT_EQ(iocbWrites(), (text.size() + kPduBytes - 1) / kPduBytes);
  expectSlotsFree();
}

TEST_F(SendTargets, ATargetWithoutAnAddressTakesThePortalsAndTheDefaultPort) {
  const RVXGT_HANDLE device = open("J339");
  // The explicit length 17 counts the 16 visible characters and the closing NUL, which a view made
  // from the literal alone would drop.
  ASSERT_TRUE(
      simctl::setTextResponse(instance_, textOf(std::string_view("TargetName=iqn.x\0", 17))));
  ASSERT_EQ(discover(device, ipv4(kPortalIpv4)), RVXGT_NONE);
  ASSERT_EQ(count_, 1u);
  EXPECT_EQ(std::string(records_[0].Name), "iqn.x");
  EXPECT_EQ(memcmp(records_[0].IPADD.IPAddress, kPortalIpv4, 4), 0);
  EXPECT_EQ(records_[0].Port, kPortalPort);
  // The group tag comes with an address, so without one it stays 0.
  EXPECT_EQ(records_[0].TPGID, 0);
}

TEST_F(SendTargets, ResponsesWhoseLengthsOrContinuationsCannotBeTrustedAreRefused) {
  struct Case {
    const char* what;
    uint32_t targets;
    uint32_t pduBytes;
    uint32_t reportedLength;
  };
  // 20 bytes are fewer than the 48 of an iSCSI basic header, and 16385 is one more than 16 KiB.
  // Ten targets make 720 bytes, which in PDUs of one byte would need 720 rounds, where the long
  // response above is accepted with ten.
  const Case cases[] = {
      {"shorter than a header", 1, 0, 20},
      {"longer than a pass-through", 1, 0, 16385},
      {"continuations without end", 10, 1, 0},
  };
  const RVXGT_HANDLE device = open("Y512");
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    ASSERT_TRUE(simctl::setTextResponse(instance_, manyTargets(test.targets), test.pduBytes,
                                        test.reportedLength));
    EXPECT_EQ(discover(device, ipv4(kPortalIpv4)), RVXGT_UNKNOWN);
    EXPECT_EQ(count_, 0u);
    expectSlotsFree();
  }
}

TEST_F(SendTargets, AFailedEntryWriteStillLogsTheSlotOut) {
  const RVXGT_HANDLE device = open("Y512");
  // The slot read and the default entry pass; the entry's write fails.
  ASSERT_TRUE(simctl::failMailbox(instance_, 1, 2));
  startSimLog();
  EXPECT_EQ(discover(device, ipv4(kPortalIpv4)), RVXGT_DEVICE_NOT_READY);
  // A silent portal gives the same status, so the log is what shows that the cleanup ran after the
  // failed write.
  EXPECT_FALSE(simLogLines("request INT_CC_LOGOUT_ISCSI").empty());
  expectSlotsFree();
}

}  // namespace
