// The statistics display and its software reset on the simulated ports: the counter table's
// groups, the byte order of the readers, the baseline's arithmetic and the baseline file's checks.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/ids.h"
#include "diag/byte_order.h"
#include "diag/stats_baseline.h"
#include "diag/stats_display.h"
#include "diag/stats_family.h"
#include "params/option_table.h"
#include "support/loaded_ports_console.h"

namespace {

// Checks the statistics code from the inside out: the counter table and byte reversal, the
// arithmetic on records in memory, the baseline files in a temporary folder, and last the display
// on simulated ports. The display tests write a block of counters into the simulator, take a
// baseline by a reset, write another block and search the printed text. A baseline belongs to one
// port and one level, where 0 is the HBA level and 1 the port level. Baselines are files that
// remain after a display, so the fixture removes them after each test.
size_t countOf(const std::string& text, std::string_view part) {
  size_t count = 0;
  // The search resumes one character after a hit, so overlapping occurrences would count
  // separately.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(StatsTable, LabelsAreOneWordAndEachColumnAscends) {
  for (const StatsFamily& family : kStatsFamilyTable) {
    // Starts below word 0, so that the first word of a record passes the strict comparison.
    int last = -1;
    for (const StatsCounter& counter : kStatsCounters) {
      EXPECT_LE(strlen(counter.label), kStatsLabelWidth);
      // A report line is the label, padding, a colon and the value, so a blank or colon inside a
      // label would make the line ambiguous.
      EXPECT_EQ(strpbrk(counter.label, " \t:"), nullptr) << counter.label;
      const int word = counter.word[family.id];
      // The counter does not exist in this family, and its place must not disturb the ascending
      // order of the others.
      if (word == kNoStatsWord) continue;
      // Strictly greater also means that no word of a record is shown under two labels.
      EXPECT_GT(word, last) << family.name << " " << counter.label;
      last = word;
    }
  }
}

TEST(StatsTable, ByteReversalIsInPlace) {
  uint8_t bytes[] = {1, 2, 3, 4, 5};
  // The fifth byte lies outside the given length and must keep its value.
  hbaDiag_chg_endian(bytes, 4);
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 5), (std::vector<uint8_t>{4, 3, 2, 1, 5}));
}

// The converged record's extra fields lie reversed: 255 to 256 is a rise, and the difference
// keeps the reversed form.
TEST(StatsArithmetic, ReversedFieldsCompareByValue) {
  const StatsFamily& y512 = kStatsFamilyTable[kStatsY512];
  HBASTATS_Y512 baseline{}, current{}, difference{};
  // Reversed, 255 is 0xFF000000 and 256 is 0x00010000. Compared as they lie, the rise would look
  // like a fall.
  auto reversed = [](uint32_t value) {
    hbaDiag_chg_endian(reinterpret_cast<uint8_t*>(&value), sizeof value);
    return value;
  };
  baseline.extra32b[3] = reversed(255);
  current.extra32b[3] = reversed(256);
  baseline.words[5] = 7;
  current.words[5] = 5;  // port level only
  baseline.words[71] = 1;
  current.words[71] = 4;
  // The one fall is word 5, from 7 to 5. It counts at port level and is ignored at HBA level.
  EXPECT_EQ(stats_negativeCount(y512, &current, &baseline, 1), 1);
  EXPECT_EQ(stats_negativeCount(y512, &current, &baseline, 0), 0);
  current.words[5] = 9;
  EXPECT_EQ(stats_Y512_neg_cnt(&current, &baseline, 1), 0);
  ASSERT_EQ(stats_Y512_diff(&difference, &current, &baseline, 1), 0);
  // 256 minus 255 is 1, stored reversed like its operands, so that the display can treat a
  // difference like a record read from the port.
  EXPECT_EQ(difference.extra32b[3], reversed(1));
  EXPECT_EQ(difference.words[5], 2u);
  EXPECT_EQ(difference.words[71], 0u);  // the other level's field
  ASSERT_EQ(stats_Y512_diff(&difference, &current, &baseline, 0), 0);
  // Word 71 belongs to the HBA level, where 4 minus 1 gives 3; at port level it was left at 0.
  EXPECT_EQ(difference.words[71], 3u);
  // Null records are refused, and the two functions use different codes: -1 for the count, where 0
  // would mean that nothing fell, and 100 for the difference.
  EXPECT_EQ(stats_J315_neg_cnt(nullptr, nullptr), -1);
  EXPECT_EQ(stats_J315_diff(&reinterpret_cast<HBASTATS_J315&>(difference), nullptr, nullptr), 100);
  // A negative difference becomes 0 instead of wrapping to a huge unsigned number.
  EXPECT_EQ(stats_A_minus_B(3, 5), 0u);
  EXPECT_EQ(stats_A_minus_B_v2(9, 9), 0u);
}

// The file checks, on files outside the simulated host's folder.
class BaselineFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so the pattern must be a writable
    // array.
    char pattern[] = "/tmp/stats-baseline-test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    name_ = dir_ + "/base.bin";
    mksign(&header_, kModelJ339, 9);
  }
  void TearDown() override {
    for (const char* leaf : {"/base.bin", "/other.bin", "/second.bin"})
      unlink((dir_ + leaf).c_str());
    // rmdir removes only an empty folder, so a test that creates a file under another name has to
    // delete it itself.
    rmdir(dir_.c_str());
  }
  std::string dir_;
  std::string name_;
  statsBaselineHeader_t header_{};
};

TEST_F(BaselineFileTest, WrittenRecordReadsBackOnlyUnderItsOwnHeader) {
  HBASTATS_J339 record{}, back{};
  record.words[3] = 42;
  ASSERT_EQ(stats_set_stats(name_.c_str(), &header_, &record, sizeof record), 0);
  struct stat info {};
  ASSERT_EQ(stat(name_.c_str(), &info), 0);
  // The file holds the header as well as the record, so its size guards the stored layout as a
  // whole.
  EXPECT_EQ(info.st_size, 1072);
  EXPECT_EQ(info.st_mode & 0777, kBaselineFileMode);
  ASSERT_EQ(stats_get_stats(name_.c_str(), &header_, &back, sizeof back), 0);
  EXPECT_EQ(back.words[3], 42u);
  statsBaselineHeader_t other{};
  // The header is built from a model and a number, and a difference in either one must make the
  // file unreadable for the caller.
  mksign(&other, kModelJ339, 8);
  EXPECT_EQ(stats_get_stats(name_.c_str(), &other, &back, sizeof back), 1);
  mksign(&other, kModelY512, 9);
  EXPECT_EQ(stats_get_stats(name_.c_str(), &other, &back, sizeof(HBASTATS_Y512)), 1);
  // The header fits here; the requested record size alone causes the refusal.
  EXPECT_EQ(stats_get_stats(name_.c_str(), &header_, &back, sizeof(HBASTATS_Y512)), 1);
  // A file cut short is refused too, rather than returned as a partly filled record.
  ASSERT_EQ(truncate(name_.c_str(), 100), 0);
  EXPECT_EQ(stats_get_stats(name_.c_str(), &header_, &back, sizeof back), 1);
}

TEST_F(BaselineFileTest, LinksAndPipesAreRefusedAndLeftWhole) {
  const std::string other = dir_ + "/other.bin";
  const std::string text = "keep me";
  {
    UniqueFd file(open(other.c_str(), O_WRONLY | O_CREAT, 0600));
    ASSERT_TRUE(file);
    ASSERT_EQ(writeAll(file.get(), bytesOfText(text)), 0);
  }
  HBASTATS_J339 record{};
  // A symbolic link under the baseline's name must be neither written through nor read through.
  ASSERT_EQ(symlink(other.c_str(), name_.c_str()), 0);
  EXPECT_EQ(stats_set_stats(name_.c_str(), &header_, &record, sizeof record), 1);
  EXPECT_EQ(stats_get_stats(name_.c_str(), &header_, &record, sizeof record), 1);
  ASSERT_EQ(unlink(name_.c_str()), 0);
  ASSERT_EQ(link(other.c_str(), name_.c_str()), 0);  // two links
  EXPECT_EQ(stats_set_stats(name_.c_str(), &header_, &record, sizeof record), 1);
  struct stat info {};
  ASSERT_EQ(stat(other.c_str(), &info), 0);
  // The size is checked after the attempts through both kinds of link; a record written through
  // either would have changed the seven bytes.
  EXPECT_EQ(info.st_size, static_cast<off_t>(text.size()));
  ASSERT_EQ(unlink(name_.c_str()), 0);
  ASSERT_EQ(mkfifo(name_.c_str(), 0600), 0);  // would block an ordinary open
  EXPECT_FALSE(stats_openBaseline(name_.c_str(), false));
  // The caller can tell a refused file from an absent one by errno: ENOENT is kept for the case
  // where nothing has that name.
  EXPECT_NE(errno, ENOENT);
  EXPECT_EQ(stats_set_stats(name_.c_str(), &header_, &record, sizeof record), 1);
  ASSERT_EQ(unlink(name_.c_str()), 0);
  EXPECT_FALSE(stats_openBaseline(name_.c_str(), false));
  EXPECT_EQ(errno, ENOENT);
}

// Undoing the resets needs the loaded ports, so the cleanup runs before the base class takes them
// down. It covers both levels of each occupied slot, and a port without a baseline is no error
// there.
class StatsDisplayTest : public LoadedPortsConsoleTest {
 protected:
  void TearDown() override {
    FW_clearParam(paramTable, kOptFieldOutput);
    for (uint32_t slot = 0; slot < kMaxPorts; ++slot)
      if (HBA_getHBA(static_cast<int32_t>(slot)) != nullptr)
        for (uint32_t level : {0u, 1u}) stats_UNreset_statistics_implementation(slot, level);
    LoadedPortsConsoleTest::TearDown();
  }
  /// The instance of the first port of `model`, with word `word` of its block set to `value`.
  static uint32_t portWith(int32_t model, uint32_t word = 0, uint64_t value = 0) {
    const auto instance = static_cast<uint32_t>(current(model).tableInst);
    // The whole block is replaced, so the words not named fall back to 0. A later call for another
    // word therefore also resets the one set before.
    std::vector<uint8_t> block(sizeof(HBASTATS_J339));
    memcpy(block.data() + word * sizeof value, &value, sizeof value);
    EXPECT_TRUE(simctl::setStatistics(instance, block));
    return instance;
  }
  std::string display(uint32_t instance, uint32_t portLevel) {
    clearPrinted();
    EXPECT_EQ(stats_display_statistics_implementation(instance, portLevel), 0);
    return printed();
  }
};

TEST_F(StatsDisplayTest, EachFamilyPrintsItsGroups) {
  struct Case {
    int32_t model;
    size_t hbaLines;
    size_t portLines;
  };
  // A block of zeros makes each counter print ": 0", so the number of hits is the number of lines
  // in the group. The Y512 has a single line at HBA level and 81 at port level.
  for (const Case& c : {Case{kModelJ315, 34, 34}, Case{kModelJ327, 31, 37},
                        Case{kModelJ339, 32, 50}, Case{kModelY512, 1, 81}}) {
    const uint32_t instance = portWith(c.model);
    EXPECT_EQ(countOf(display(instance, 0), ": 0\n"), c.hbaLines) << c.model;
    EXPECT_EQ(countOf(display(instance, 1), ": 0\n"), c.portLines) << c.model;
  }
  const std::string converged = display(portWith(kModelY512), 1);
  const size_t dropped = converged.find("MACRxFramesDropped         : ");
  const size_t multicast = converged.find("MACRxMulticast             : ");
  const size_t broadcast = converged.find("MACRxBroadcast             : ");
  const size_t crc = converged.find("MACCRCErrorCount           : ");
  // A missing label gives npos, the largest value. With the last position known to be real, the
  // strictly rising chain below also proves that the other three were found.
  ASSERT_NE(crc, std::string::npos);
  EXPECT_LT(dropped, multicast);
  EXPECT_LT(multicast, broadcast);
  EXPECT_LT(broadcast, crc);
  EXPECT_EQ(display(portWith(kModelY512), 0).find("ECCErrorCorrectionCount    : 0\n") !=
                std::string::npos,
            true);
}

TEST_F(StatsDisplayTest, CountersComeInHostOrderAndFieldsOnOneLine) {
  // All 64 bits set must print as an unsigned number, without a sign or a cut to 32 bits.
  const uint32_t j315 = portWith(kModelJ315, StatsJ315::kiSCSISeqErrorCount, UINT64_MAX);
  EXPECT_NE(display(j315, 1).find("iSCSISeqErrorCount         : 18446744073709551615\n"),
            std::string::npos);
  ASSERT_EQ(setFieldOutput("on"), 0u);
  const std::string fields = display(j315, 1);
  // 33 separators divide the 34 counters that the J315 prints as lines.
  EXPECT_EQ(countOf(fields, "|"), 33u);
  // In field output the same 64 set bits appear as a signed number.
  EXPECT_NE(fields.find("0|0|-1\n"), std::string::npos);
  // Field output is the J315's alone.
  const uint32_t j339 = portWith(kModelJ339, 32, 1234);
  // Field output is still switched on, yet this family keeps its labelled lines.
  EXPECT_NE(display(j339, 1).find("IPTxPacketsCount           : 1234\n"), std::string::npos);
  EXPECT_EQ(stats_displayStatsByInst(31, 1, 1), 103);
}

TEST_F(StatsDisplayTest, ResetShowsMovementUntilTheCountersFall) {
  const uint32_t instance = portWith(kModelJ339, 32, 5);
  // Takes the baseline at 5, so the later count of 7 is shown as 2.
  ASSERT_EQ(stats_reset_statistics_implementation(instance, 1), 0);
  portWith(kModelJ339, 32, 7);
  EXPECT_NE(display(instance, 1).find("IPTxPacketsCount           : 2\n"), std::string::npos);
  // The HBA level has its own baseline, which was never taken.
  portWith(kModelJ339, 0, 3);
  // The block written for this step also sets word 32 to 0, which prepares the stale baseline
  // below. The HBA display must not touch the port level's file.
  EXPECT_NE(display(instance, 0).find("MACTxFramesCount           : 3\n"), std::string::npos);
  // Word 32 fell back to 0: the baseline is stale, shown absolute and gone.
  const std::string absolute = display(instance, 1);
  EXPECT_NE(absolute.find("IPTxPacketsCount           : 0\n"), std::string::npos);
  // Displaying the fallen counter deletes the file, so undoing the reset afterwards finds nothing
  // and still succeeds.
  EXPECT_EQ(access(stats_get_reset_file_name(instance, 1), F_OK), -1);
  EXPECT_EQ(stats_UNreset_statistics_implementation(instance, 1), 0);
  EXPECT_EQ(stats_reset_statistics_implementation(31, 1), 113);
  EXPECT_EQ(stats_UNreset_statistics_implementation(31, 1), 113);
}

TEST_F(StatsDisplayTest, ConvergedExtrasRisingAcrossAByteKeepTheBaseline) {
  auto withExtra = [](uint32_t value) {
    const auto instance = static_cast<uint32_t>(current(kModelY512).tableInst);
    std::vector<uint8_t> block(sizeof(HBASTATS_J339));
    // The value goes to the field's byte offset, because the extras are 32-bit fields and cannot
    // be addressed by portWith's 64-bit words.
    memcpy(block.data() + offsetof(HBASTATS_Y512, extra32b), &value, sizeof value);
    EXPECT_TRUE(simctl::setStatistics(instance, block));
    return instance;
  };
  const uint32_t instance = withExtra(255);
  ASSERT_EQ(stats_reset_statistics_implementation(instance, 1), 0);
  withExtra(256);
  // Called for its side effect: a rise mistaken for a fall would delete the baseline file checked
  // next.
  display(instance, 1);
  EXPECT_EQ(access(stats_get_reset_file_name(instance, 1), F_OK), 0);
}

TEST_F(StatsDisplayTest, UndoingAResetFailsOnlyForAFileThatStays) {
  const uint32_t instance = portWith(kModelJ327);
  const std::string name = stats_get_reset_file_name(instance, 0);
  EXPECT_NE(name.find("-hba-stats."), std::string::npos);
  EXPECT_NE(name.find(".root.bin"), std::string::npos);
  EXPECT_EQ(stats_UNreset_statistics_implementation(instance, 0), 0);
  // A directory under the baseline's name can be neither written as a file nor removed as one, so
  // reset and undo both report failure.
  ASSERT_EQ(mkdir(name.c_str(), 0700), 0);
  EXPECT_EQ(stats_reset_statistics_implementation(instance, 0), 1);
  EXPECT_EQ(stats_UNreset_statistics_implementation(instance, 0), 1);
  // Cleared here, because the undo in TearDown cannot remove a directory.
  ASSERT_EQ(remove(name.c_str()), 0);
}

}  // namespace
