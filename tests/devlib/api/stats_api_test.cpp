// The statistics calls on simulated ports of each family: every converted word is the reply's
// word reversed, the words never written keep the caller's bytes, the converged record's u32
// fields are reversed as u32, a model the call does not serve sends nothing, and a port opened
// through the closed library sends nothing for the driver-only calls.
#include "api/stats_api.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "access/device_open.h"
#include "access/device_table.h"
#include "access/identity.h"
#include "access/opx_library.h"
#include "api/diag_api.h"
#include "base/bytes.h"
#include "sim_control.h"
#include "support/device_fixtures.h"
#include "support/driver_port.h"

namespace {

constexpr uint32_t kDriverFailure = 1;
// Words of the general counters.
constexpr uint32_t kGeneralIoCount = 2;
constexpr uint32_t kGeneralInterrupts = 4;
constexpr uint8_t kCallerByte = 0xA5;
/// Each test gives the port's counters their word number, plus one, from bit 48 up.
constexpr uint32_t kWordNumberShift = 48;
constexpr uint32_t kBlockWords = 131;

/// Gives every word of the port's statistics block its number, so that each word differs.
void numberCounters(uint32_t instance) {
  uint8_t block[kBlockWords * 8] = {};
  for (uint32_t word = 0; word < kBlockWords; ++word) {
    const uint64_t value = uint64_t(word + 1) << kWordNumberShift;
    memcpy(block + 8 * word, &value, sizeof value);
  }
  EXPECT_TRUE(simctl::setStatistics(instance, block));
}

uint64_t callerWord() {
  uint64_t word = 0;
  memset(&word, kCallerByte, sizeof word);
  return word;
}

/// The reply word number that a reversed record word holds.
uint64_t replyWordNumber(uint64_t recordWord) {
  return (byteSwapped(recordWord) >> kWordNumberShift) - 1;
}

class Statistics : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    g_IRVApiFeatures = {0, 0};
  }

  /// Opens the first port of model `name`.
  RVXGT_HANDLE open(std::string_view name) {
    instance_ = firstPortOf(name);
    EXPECT_LT(instance_, simctl::portCount()) << name;
    const RVXGT_HANDLE device = openPort(instance_);
    numberCounters(instance_);
    startSimLog();
    return device;
  }

  template <typename Record>
  static Record callerRecord() {
    Record record;
    memset(&record, kCallerByte, sizeof record);
    return record;
  }

  uint32_t instance_ = 0;
};

/// Each word of `words` listed as written holds reply word `w` reversed; every other keeps the
/// caller's bytes.
template <size_t kCount>
void expectReversedRuns(const uint64_t (&words)[kCount], uint32_t written, uint32_t skipped) {
  for (uint32_t word = 0; word < kCount; ++word) {
    if (word < written && word != skipped) {
      EXPECT_EQ(replyWordNumber(words[word]), word) << "word " << word;
    } else {
      EXPECT_EQ(words[word], callerWord()) << "word " << word;
    }
  }
}

TEST_F(Statistics, EachFamilyRecordHoldsItsReplyWordsReversedAndKeepsTheRest) {
  const RVXGT_HANDLE j315 = open("J315");
  HBASTATS_J315 basic = callerRecord<HBASTATS_J315>();
  ASSERT_EQ(RVGetStatisticsiSCSI(j315, &basic), RVXGT_NONE);
  expectReversedRuns(basic.words, 35, 13);

  const RVXGT_HANDLE j327 = open("J327");
  HBASTATS_J327EXT extended = callerRecord<HBASTATS_J327EXT>();
  ASSERT_EQ(RVGetStatisticsiSCSIExtend(j327, &extended), RVXGT_NONE);
  expectReversedRuns(extended.words, 68, StatsJ327Ext::kIPv6RxPacketsCount);

  const RVXGT_HANDLE j339 = open("J339");
  HBASTATS_J339 later = callerRecord<HBASTATS_J339>();
  ASSERT_EQ(RVGetStatisticsiSCSIJ339(j339, &later), RVXGT_NONE);
  expectReversedRuns(later.words, 82, 82);
}

TEST_F(Statistics, AConvergedRecordReversesItsU32FieldsAsU32) {
  const RVXGT_HANDLE device = open("Y512");
  HBASTATS_Y512 stats = callerRecord<HBASTATS_Y512>();
  ASSERT_EQ(RVGetStatisticsiSCSIY512(device, &stats), RVXGT_NONE);
  expectReversedRuns(stats.words, 82, 82);
  // Reply word 82 covers the u32 fields at 656 and 660: its count half, then its number half.
  EXPECT_EQ(byteSwapped(stats.extra32a[1]) >> (kWordNumberShift - 32), 83u);
  EXPECT_EQ(replyWordNumber(stats.extra64[0]), 84u);
  // The last u32 field, at 1036, is the number half of reply word 129.
  EXPECT_EQ(byteSwapped(stats.extra32b[87]) >> (kWordNumberShift - 32), 130u);
}

TEST_F(Statistics, AJ327BasicRecordTakesItsWordsFromTheExtendedReply) {
  const RVXGT_HANDLE device = open("J327");
  HBASTATS_J315 basic = callerRecord<HBASTATS_J315>();
  ASSERT_EQ(RVGetStatisticsiSCSI(device, &basic), RVXGT_NONE);
  for (const StatsWordCopy& copy : kJ327IntoJ315) {
    EXPECT_EQ(replyWordNumber(basic.words[copy.basic]), copy.extended) << int(copy.basic);
  }
  // TCPTimerExpiredCount: the persist and the retransmission timers' counters added.
  EXPECT_EQ(byteSwapped(basic.words[StatsJ315::kTCPTimerExpiredCount]), uint64_t(48 + 49)
                                                                            << kWordNumberShift);
  EXPECT_EQ(basic.words[13], callerWord());
  EXPECT_EQ(basic.words[35], callerWord());
}

TEST_F(Statistics, AModelTheCallDoesNotServeOrANullRecordSendsNothing) {
  struct Case {
    const char* model;
    RVXGT_STATUS (*call)(RVXGT_HANDLE, bool nullRecord);
    RVXGT_STATUS expected;
  };
  const Case cases[] = {
      {"J339",
       [](RVXGT_HANDLE d, bool n) {
         HBASTATS_Y512 s{};
         return RVGetStatisticsiSCSIY512(d, n ? nullptr : &s);
       },
       RVXGT_COMMAND_NOT_SUPPORTED},
      {"Y512",
       [](RVXGT_HANDLE d, bool n) {
         HBASTATS_J339 s{};
         return RVGetStatisticsiSCSIJ339(d, n ? nullptr : &s);
       },
       RVXGT_COMMAND_NOT_SUPPORTED},
      {"J339",
       [](RVXGT_HANDLE d, bool n) {
         HBASTATS_J315 s{};
         return RVGetStatisticsiSCSI(d, n ? nullptr : &s);
       },
       RVXGT_COMMAND_NOT_SUPPORTED},
      {"J315",
       [](RVXGT_HANDLE d, bool n) {
         HBASTATS_J327EXT s{};
         return RVGetStatisticsiSCSIExtend(d, n ? nullptr : &s);
       },
       RVXGT_COMMAND_NOT_SUPPORTED},
  };
  for (const Case& each : cases) {
    const RVXGT_HANDLE device = open(each.model);
    const size_t before = simLogLines("request").size();
    EXPECT_EQ(each.call(device, false), each.expected) << each.model;
    EXPECT_EQ(each.call(device, true), RVXGT_INVALID_PARAMETER) << each.model;
    EXPECT_EQ(simLogLines("request").size(), before) << each.model;
  }
  HBAGENSTATS general{};
  EXPECT_EQ(RVGetStatisticsGen(open("J315"), nullptr), RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(RVGetStatisticsGen(999, &general), RVXGT_INVALID_HANDLE);
  EXPECT_EQ(RVGetStatisticsiSCSIY512(999, nullptr), RVXGT_INVALID_HANDLE);
}

TEST_F(Statistics, AFailedFetchLeavesTheRecordAsItWasAndReturnsItsStatus) {
  const RVXGT_HANDLE device = open("Y512");
  HBASTATS_Y512 stats = callerRecord<HBASTATS_Y512>();
  ASSERT_TRUE(simctl::failNextRequest(instance_, kDriverFailure));
  EXPECT_NE(RVGetStatisticsiSCSIY512(device, &stats), RVXGT_NONE);
  const HBASTATS_Y512 untouched = callerRecord<HBASTATS_Y512>();
  EXPECT_EQ(memcmp(&stats, &untouched, sizeof stats), 0);

  ASSERT_TRUE(simctl::failNextRequest(instance_, kDriverFailure));
  EXPECT_NE(RVResetStatisticsiSCSI(device, 0), RVXGT_NONE);
  EXPECT_EQ(RVResetStatisticsiSCSI(device, 0), RVXGT_NONE);
  EXPECT_EQ(RVResetStatisticsGen(device, 0), RVXGT_NONE);
  EXPECT_EQ(simLogLines("request EXT_CC_SET_DATA").size(), 3u);
}

TEST_F(Statistics, TheGeneralCountersComeAsTheyAreAndMoveWithAPing) {
  const RVXGT_HANDLE device = open("J339");
  HBAGENSTATS first{};
  HBAGENSTATS second{};
  ASSERT_EQ(RVGetStatisticsGen(device, &first), RVXGT_NONE);
  EXPECT_EQ(first.words[kGeneralInterrupts], 0u);
  PingRecord ping{};
  const uint8_t portal[4] = {192, 0, 2, 100};
  memcpy(ping.Address.IPAddress, portal, sizeof portal);
  ASSERT_EQ(RVDiagPing(device, &ping, 0), RVXGT_NONE);
  ASSERT_EQ(RVGetStatisticsGen(device, &second), RVXGT_NONE);
  EXPECT_EQ(second.words[kGeneralInterrupts], 1u);  // not reversed
  EXPECT_EQ(second.words[kGeneralIoCount], 0u);
}

TEST_F(Statistics, AClosedLibraryPortFetchesThroughTheLibraryAndSendsNothingForTheRest) {
  ASSERT_EQ(simctl::modelOf(0), "Y512");
  constexpr uint32_t kEveryFeature[5] = {1, 0, 0, 0xFFFFFFFF, 0};
  ASSERT_TRUE(simctl::setClosedLibraryFeatures(kEveryFeature));
  g_IRVApiFeatures = {kM1UseClosedLibrary, kM2AcceptY734};
  uint8_t init[kOpxInitSize] = {};
  const std::string folder = std::string(getenv("TARVSIM_DIR")) + "/";
  memcpy(init + kOpxInitInstallDirOffset, folder.data(), folder.size());
  ASSERT_EQ(RVIRVXAPIInit(init), RVXGT_NONE);
  RVXGT_HANDLE device = 0;
  ASSERT_EQ(RVOpenDeviceiSCSI(0, &device), RVXGT_NONE);
  ASSERT_EQ(globalDevice[device].isOPXAPIMode, 1u);
  numberCounters(0);
  startSimLog();

  HBASTATS_Y512 stats = callerRecord<HBASTATS_Y512>();
  ASSERT_EQ(RVGetStatisticsiSCSIY512(device, &stats), RVXGT_NONE);
  expectReversedRuns(stats.words, 82, 82);
  EXPECT_EQ(simLogLines("request OPXGetStatistics").size(), 1u);

  HBAGENSTATS general{};
  EXPECT_EQ(RVGetStatisticsGen(device, &general), RVXGT_COMMAND_NOT_SUPPORTED);
  EXPECT_EQ(RVResetStatisticsGen(device, 0), RVXGT_COMMAND_NOT_SUPPORTED);
  EXPECT_EQ(RVResetStatisticsiSCSI(device, 0), RVXGT_COMMAND_NOT_SUPPORTED);
  EXPECT_EQ(simLogLines("request").size(), 1u);
}

}  // namespace
