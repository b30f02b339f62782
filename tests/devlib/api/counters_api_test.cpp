// The counters of simulated ports as the statistics calls read them: a ping moves the MAC and IP
// (or IPv6) counters of each family's record, a login and a SCSI command the TCP and iSCSI ones,
// the two resets zero theirs, and the driver's requests and the closed library, also for the
// first generation, read the same values.
#include <gtest/gtest.h>

#include <cstring>
#include <string_view>
#include <vector>

#include "access/device_table.h"
#include "access/identity.h"
#include "api/diag_api.h"
#include "api/scsi_api.h"
#include "api/stats_api.h"
#include "api/target_api.h"
#include "base/bytes.h"
#include "sim_control.h"
#include "support/device_fixtures.h"
#include "support/driver_port.h"

namespace {

// Sends known traffic through simulated ports and compares the counters with totals worked out
// from the header and payload sizes. A test opens a port and keeps its number in instance_, which
// the target helpers need, then pings, logs in or sends an INQUIRY. It reads the model's record as
// a flat list of words and picks entries through the Words table for that model. The expected
// values are absolute counts, so they hold only while the port's counters start at zero. The
// model's record and the general record are read and reset by separate calls.
constexpr uint8_t kPortal[4] = {192, 0, 2, 100};
constexpr uint8_t kNowhere[4] = {192, 0, 2, 99};
constexpr uint8_t kPortalIpv6[16] = {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
// Goes into PacketSize and into the expected byte counts. An IPv4 ping is 32 + 8 + 20 = 60 bytes,
// an IPv6 ping 32 + 8 + 40 = 80.
constexpr uint16_t kPingPayload = 32;
// What the simulated firmware puts around a payload.
constexpr uint64_t kIcmpHeader = 8;
constexpr uint64_t kIpv4Header = 20;
constexpr uint64_t kIpv6Header = 40;
constexpr uint64_t kIscsiHeader = 48;
// Both the buffer length of the INQUIRY and the data part of the received iSCSI bytes: 48 + 36 =
// 84.
constexpr uint32_t kInquiryLength = 36;
// Words of the general counters.
constexpr uint32_t kGeneralIoCount = 2;
constexpr uint32_t kGeneralInterrupts = 4;

/// The counters a test looks at, by their word in the model's record.
struct Words {
  // These are indexes into the vector that counters() returns, not byte offsets.
  uint32_t macTxFrames, macRxFrames, ipTxPackets, ipTxBytes, ipRxPackets;
  // Index 0 is still a valid element of the vector, so a test must not look these up for a model
  // whose table holds 0; the ipv6 flag of the two-path test guards that.
  uint32_t ipv6TxPackets, ipv6TxBytes;  // 0: the record has none
  uint32_t tcpTxSegments, tcpRxSegments, tcpRetransmitTimer;
  uint32_t iscsiTxPdus, iscsiRxPdus, iscsiRxBytes, iscsiCompleteIos;
};

// The first generation has its timer count under another name, kTCPTimerExpiredCount; the tests
// treat it as the retransmission timer of the later records.
constexpr Words kJ315Words{StatsJ315::kMACTxFramesCount,
                           StatsJ315::kMACRxFramesCount,
                           StatsJ315::kIPTxPacketsCount,
                           StatsJ315::kIPTxBytesCount,
                           StatsJ315::kIPRxPacketsCount,
                           0,
                           0,
                           StatsJ315::kTCPTxSegmentsCount,
                           StatsJ315::kTCPRxSegmentsCount,
                           StatsJ315::kTCPTimerExpiredCount,
                           StatsJ315::kiSCSITxPDUCount,
                           StatsJ315::kiSCSIRxPDUCount,
                           StatsJ315::kiSCSIRxBytesCount,
                           StatsJ315::kiSCSICompleteIOsCount};
constexpr Words kJ327Words{StatsJ327Ext::kMACTxFramesCount,
                           StatsJ327Ext::kMACRxFramesCount,
                           StatsJ327Ext::kIPTxPacketsCount,
                           StatsJ327Ext::kIPTxBytesCount,
                           StatsJ327Ext::kIPRxPacketsCount,
                           0,
                           0,
                           StatsJ327Ext::kTCPTxSegmentsCount,
                           StatsJ327Ext::kTCPRxSegmentsCount,
                           StatsJ327Ext::kTCPRetransTimerExpiredCount,
                           StatsJ327Ext::kiSCSITxPDUCount,
                           StatsJ327Ext::kiSCSIRxPDUCount,
                           StatsJ327Ext::kiSCSIRxBytesCount,
                           StatsJ327Ext::kiSCSICompleteIOsCount};
// Also used for Y512 and Y623, whose counters are read into HBASTATS_Y512. That works only as long
// as these words sit at the same positions in both records.
constexpr Words kLaterWords{StatsJ339::kMACTxFramesCount,   StatsJ339::kMACRxFramesCount,
                            StatsJ339::kIPTxPacketsCount,   StatsJ339::kIPTxBytesCount,
                            StatsJ339::kIPRxPacketsCount,   StatsJ339::kIPv6TxPacketCount,
                            StatsJ339::kIPv6TxByteCount,    StatsJ339::kTCPTxSegmentsCount,
                            StatsJ339::kTCPRxSegmentsCount, StatsJ339::kTCPRetransTimerExpiredCount,
                            StatsJ339::kiSCSITxPDUCount,    StatsJ339::kiSCSIRxPDUCount,
                            StatsJ339::kiSCSIRxBytesCount,  StatsJ339::kiSCSICompleteIOsCount};

/// The counter words of the model's record, each reversed back.
std::vector<uint64_t> counters(RVXGT_HANDLE device, std::string_view model) {
  // Each branch fills a zeroed record of its own type, and the generic lambda flattens it, so the
  // callers need no knowledge of the record types. A model without a branch of its own, such as
  // Y623, is read with the Y512 call.
  std::vector<uint64_t> words;
  const auto take = [&words](const auto& record) {
    for (const uint64_t word : record.words) words.push_back(byteSwapped(word));
  };
  RVXGT_STATUS status = RVXGT_NONE;
  if (model == "J315") {
    HBASTATS_J315 record{};
    status = RVGetStatisticsiSCSI(device, &record);
    take(record);
  } else if (model == "J327") {
    HBASTATS_J327EXT record{};
    status = RVGetStatisticsiSCSIExtend(device, &record);
    take(record);
  } else if (model == "J339") {
    HBASTATS_J339 record{};
    status = RVGetStatisticsiSCSIJ339(device, &record);
    take(record);
  } else {
    HBASTATS_Y512 record{};
    status = RVGetStatisticsiSCSIY512(device, &record);
    take(record);
  }
  // EXPECT rather than ASSERT, because a function that returns a value cannot hold a fatal
  // assertion. After a failed read the words are still returned and the test goes on.
  EXPECT_EQ(status, RVXGT_NONE) << model;
  return words;
}

// Returns the status unchecked, since one caller expects a failure. With ipv6 set, address must
// point to 16 bytes, otherwise to 4.
RVXGT_STATUS ping(RVXGT_HANDLE device, const uint8_t* address, bool ipv6 = false) {
  PingRecord record{};
  memcpy(record.Address.IPAddress, address, ipv6 ? 16 : 4);
  record.Address.Type = ipv6 ? kAddressIPv6 : 0;
  record.PacketSize = kPingPayload;
  return RVDiagPing(device, &record, 0);
}

// Unlike counters(), this leaves the words as the call delivers them, with no byte reversal.
HBAGENSTATS general(RVXGT_HANDLE device) {
  HBAGENSTATS record{};
  EXPECT_EQ(RVGetStatisticsGen(device, &record), RVXGT_NONE);
  return record;
}

class Counters : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    // With no bit set in the first mask, the ports opened by open() take the driver's path; the
    // two-path test passes its own masks for the library.
    g_IRVApiFeatures = {0, kM2AcceptY734};
    startSimLog();
  }

  RVXGT_HANDLE open(std::string_view model) {
    // Stored before the port is opened because login() and addTarget need the instance number,
    // while the API calls need the handle.
    instance_ = firstPortOf(model);
    EXPECT_LT(instance_, simctl::portCount()) << model;
    return openPort(instance_);
  }

  /// Writes RAM target 1 for the network's first target, at the portal or where nothing answers.
  void login(RVXGT_HANDLE device, bool reachable) {
    // Adding the target again on a second call puts the network's address back before it may be
    // replaced below.
    ASSERT_TRUE(simctl::addTarget(instance_, 1, 0));
    DEVICEENTRYISCSI entry{};
    ASSERT_EQ(RVGetDDBEntry(device, &entry, 1), RVXGT_NONE);
    // The entry is marked as having no session and no link, so that writing it back makes the port
    // log in. The TCP and iSCSI counts of the login test come from that write.
    entry.DeviceState = kDeviceNoSession;
    entry.DDBLink = kDdbLinkNone;
    if (!reachable) memcpy(entry.EntryInfo.IPAddr.IPAddress, kNowhere, sizeof kNowhere);
    ASSERT_EQ(RVSetDDBEntry(device, &entry, 1), RVXGT_NONE);
  }

  /// An INQUIRY of LUN 0 of RAM target `target`, which has a session.
  void inquiry(RVXGT_HANDLE device, uint16_t target) {
    // The assertion below is fatal only inside this helper; the calling test continues and then
    // fails on its counts.
    const ScsiAddress address{0, target, 0};
    uint8_t data[kInquiryLength] = {};
    uint8_t sense[256] = {};
    ASSERT_EQ(RVSendScsiInquiryCmdiSCSI(device, &address, data, sizeof data, sense, sizeof sense),
              RVXGT_NONE);
  }

  uint32_t instance_ = 0;
};

TEST_F(Counters, APingMovesTheMacAndIpCountersOfEachFamilyAndTheResetZeroesThem) {
  const struct {
    const char* model;
    const Words& words;
  } kCases[] = {
      {"J315", kJ315Words}, {"J327", kJ327Words}, {"J339", kLaterWords}, {"Y623", kLaterWords}};
  // 32 + 8 + 20 = 60, so the two pings below must give 120 transmitted bytes.
  const uint64_t ipBytes = kPingPayload + kIcmpHeader + kIpv4Header;
  for (const auto& row : kCases) {
    SCOPED_TRACE(row.model);
    const RVXGT_HANDLE device = open(row.model);
    // Establishes the zero start that the absolute counts below depend on.
    for (const uint64_t word : counters(device, row.model)) EXPECT_EQ(word, 0u);
    ASSERT_EQ(ping(device, kPortal), RVXGT_NONE);
    EXPECT_NE(ping(device, kNowhere), RVXGT_NONE);  // sent, never answered
    std::vector<uint64_t> words = counters(device, row.model);
    // Both pings leave the port, but only the one to the portal is answered: two frames and
    // packets out, one in.
    EXPECT_EQ(words[row.words.macTxFrames], 2u);
    EXPECT_EQ(words[row.words.macRxFrames], 1u);
    EXPECT_EQ(words[row.words.ipTxPackets], 2u);
    EXPECT_EQ(words[row.words.ipTxBytes], 2 * ipBytes);
    EXPECT_EQ(words[row.words.ipRxPackets], 1u);
    EXPECT_EQ(words[row.words.tcpTxSegments], 0u);
    // One for each ping, the unanswered one included.
    EXPECT_EQ(general(device).words[kGeneralInterrupts], 2u);

    // Clears only the model's record. The general record must still show 2 afterwards and goes to
    // 0 with its own reset.
    ASSERT_EQ(RVResetStatisticsiSCSI(device, 0), RVXGT_NONE);
    for (const uint64_t word : counters(device, row.model)) EXPECT_EQ(word, 0u);
    EXPECT_EQ(general(device).words[kGeneralInterrupts], 2u);  // the other reset's
    ASSERT_EQ(RVResetStatisticsGen(device, 0), RVXGT_NONE);
    EXPECT_EQ(general(device).words[kGeneralInterrupts], 0u);
  }
}

TEST_F(Counters, AnIpv6PingMovesTheIpv6CountersOnly) {
  const RVXGT_HANDLE device = open("J339");
  ASSERT_EQ(ping(device, kPortalIpv6, true), RVXGT_NONE);
  const std::vector<uint64_t> words = counters(device, "J339");
  EXPECT_EQ(words[kLaterWords.ipv6TxPackets], 1u);
  // 32 + 8 + 40 = 80 bytes. The IPv4 packet count stays at zero, while the MAC counters serve both
  // protocols.
  EXPECT_EQ(words[kLaterWords.ipv6TxBytes], kPingPayload + kIcmpHeader + kIpv6Header);
  EXPECT_EQ(words[kLaterWords.ipTxPackets], 0u);
  EXPECT_EQ(words[kLaterWords.macRxFrames], 1u);
}

TEST_F(Counters, ALoginMovesTheTcpAndIscsiCountersAndAFailedOneTheRetransmissionTimer) {
  for (const char* model : {"J315", "J339"}) {
    SCOPED_TRACE(model);
    // The string_view makes this a comparison of the text; comparing the two char pointers
    // directly would compare addresses.
    const Words& at = std::string_view(model) == "J315" ? kJ315Words : kLaterWords;
    const RVXGT_HANDLE device = open(model);
    login(device, true);
    std::vector<uint64_t> words = counters(device, model);
    EXPECT_EQ(words[at.tcpTxSegments], 3u);  // the connection, its acknowledgement, the login
    EXPECT_EQ(words[at.tcpRxSegments], 2u);
    EXPECT_EQ(words[at.iscsiTxPdus], 1u);
    EXPECT_EQ(words[at.iscsiRxPdus], 1u);
    EXPECT_EQ(words[at.tcpRetransmitTimer], 0u);
    // Nothing is reset between the two logins, so the counts below include the first one. The
    // failed attempt adds one sent segment, 3 + 1 = 4, and one timer expiry; no segment comes
    // back, and no login PDU goes out.
    login(device, false);
    words = counters(device, model);
    EXPECT_EQ(words[at.tcpTxSegments], 4u);
    EXPECT_EQ(words[at.tcpRxSegments], 2u);
    EXPECT_EQ(words[at.iscsiTxPdus], 1u);
    EXPECT_EQ(words[at.tcpRetransmitTimer], 1u);
  }
}

TEST_F(Counters, ASCSICommandMovesTheIscsiCountersAndTheGeneralIoCount) {
  const RVXGT_HANDLE device = open("Y512");
  // The session is there without a login on the wire, so the counts of 1 below belong to the
  // INQUIRY alone.
  ASSERT_TRUE(simctl::addTarget(instance_, 3, 1));  // a session
  inquiry(device, 3);
  const std::vector<uint64_t> words = counters(device, "Y512");
  EXPECT_EQ(words[kLaterWords.iscsiTxPdus], 1u);
  EXPECT_EQ(words[kLaterWords.iscsiRxPdus], 1u);
  // 48 + 36 = 84: header and data arrive in the single received PDU counted above.
  EXPECT_EQ(words[kLaterWords.iscsiRxBytes], kIscsiHeader + kInquiryLength);
  EXPECT_EQ(words[kLaterWords.iscsiCompleteIos], 1u);
  EXPECT_EQ(words[kLaterWords.tcpTxSegments], 1u);
  const HBAGENSTATS counts = general(device);
  EXPECT_EQ(counts.words[kGeneralIoCount], 1u);
  EXPECT_EQ(counts.words[kGeneralInterrupts], 1u);
  // A firmware reset starts the counters again.
  ASSERT_EQ(RVResetHBA(device, nullptr), RVXGT_NONE);
  for (const uint64_t word : counters(device, "Y512")) EXPECT_EQ(word, 0u);
}

/// The same traffic on the driver's path and through the closed library, each in a process of
/// its own, gives the same counters; on the first generation too.
class CountersOnBothPaths : public Counters, public testing::WithParamInterface<bool> {};

// The parameter chooses the path, and the lambda turns it into the last part of the test's name,
// so a run can be filtered by Driver or Library.
INSTANTIATE_TEST_SUITE_P(Path, CountersOnBothPaths, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Library" : "Driver"; });

TEST_P(CountersOnBothPaths, TheSameTrafficReadsTheSame) {
  const struct {
    const char* model;
    const Words& words;
    bool ipv6;
  } kCases[] = {
      {"Y512", kLaterWords, true}, {"J315", kJ315Words, false}, {"J339", kLaterWords, true}};
  for (const auto& row : kCases) {
    SCOPED_TRACE(row.model);
    // Set here instead of through open(), which would always take the driver's path.
    instance_ = firstPortOf(row.model);
    const RVXGT_HANDLE device =
        GetParam() ? openThroughClosedLibrary(
                         instance_, {kM1UseClosedLibrary | kM1JxxxViaLibrary, kM2AcceptY734})
                   : openPort(instance_);
    // Confirms the path really taken. Without it, a library run that fell back to the driver would
    // compare the driver with itself.
    ASSERT_EQ(globalDevice[device].isOPXAPIMode, GetParam() ? 1u : 0u);
    ASSERT_EQ(ping(device, kPortal), RVXGT_NONE);
    if (row.ipv6) {
      ASSERT_EQ(ping(device, kPortalIpv6, true), RVXGT_NONE);
    }
    // Adding the target sends nothing that is counted; the totals below are made up of the pings
    // and the command.
    ASSERT_TRUE(simctl::addTarget(instance_, 2, 0));
    inquiry(device, 2);
    // Taken before the read so that the difference covers just the one counters() call: one
    // library request on the library's path, none on the driver's.
    const size_t libraryReads = simLogLines("request OPXGetStatistics").size();
    const std::vector<uint64_t> words = counters(device, row.model);
    // IPv4 ping, IPv6 ping and command make 3 frames; a model without IPv6 counters skips the
    // middle one and has 2.
    EXPECT_EQ(words[row.words.macTxFrames], row.ipv6 ? 3u : 2u);
    EXPECT_EQ(words[row.words.ipTxPackets], 2u);  // the ping and the command
    EXPECT_EQ(words[row.words.iscsiRxBytes], kIscsiHeader + kInquiryLength);
    if (row.ipv6) {
      EXPECT_EQ(words[row.words.ipv6TxPackets], 1u);
    }
    EXPECT_EQ(simLogLines("request OPXGetStatistics").size() - libraryReads, GetParam() ? 1u : 0u);
  }
}

}  // namespace
