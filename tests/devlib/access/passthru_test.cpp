// The data pass-through on the simulated host: the area and offset each read and write names, as
// the driver sees them, and the requests refused before anything is sent.
#include "access/passthru.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sim_control.h"
#include "support/driver_port.h"

namespace {

constexpr RVXGT_HANDLE kDevice = 2;
constexpr uint32_t kConvergedPort = 0;
constexpr uint8_t kDdbRegion = 0x6A;
constexpr uint8_t kChapRegion = 0x63;

std::vector<uint8_t> pattern(size_t length, uint8_t seed) {
  std::vector<uint8_t> bytes(length);
  for (size_t at = 0; at < length; ++at) bytes[at] = static_cast<uint8_t>(seed + at * 3);
  return bytes;
}

std::string logged(const char* request, uint32_t typeAndOffset) {
  char line[96];
  snprintf(line, sizeof line, "request %s 1 %u 0 %#010x", request, kConvergedPort, typeAndOffset);
  return line;
}

class Passthru : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    ASSERT_EQ(simctl::modelOf(kConvergedPort), "Y512");
    ASSERT_GE(openDriverPort(kDevice, kConvergedPort), 0);
    startSimLog();
  }
};

TEST_F(Passthru, ReadsNameTheirAreaAndOffsetInTheTypeWord) {
  const int64_t ddbs = simctl::regionStart(kConvergedPort, kDdbRegion);
  const int64_t chap = simctl::regionStart(kConvergedPort, kChapRegion);
  ASSERT_GT(ddbs, 0);
  ASSERT_GT(chap, 0);
  const struct {
    uint32_t type;
    uint32_t length;
    uint32_t options;
    uint32_t index;
    uint32_t word;    // as the driver receives it
    int64_t address;  // where the bytes lie in flash
  } cases[] = {
      {passthruType(kPassthruFlashDdb), 512, 0, 3, 0x8A000600, ddbs + 0x600},
      // These options make the index the offset itself.
      {passthruType(kPassthruFlashDdb), 64, kDdbDirectIndex, 0x1400, 0x8A001400, ddbs + 0x1400},
      {passthruType(kPassthruChap), 364, 0, 5, 0x0600071C, chap + 5 * 364},
      {passthruType(kPassthruChap), 16, kChapDirectIndex, 0x20, 0x06000020, chap + 0x20},
      {passthruType(kPassthruRawFlash), 8, 0, 0x3F1000, 0x8E3F1000, 0x3F1000},
  };
  for (const auto& one : cases) {
    const std::vector<uint8_t> planted = pattern(one.length, static_cast<uint8_t>(one.index));
    ASSERT_TRUE(simctl::writeFlash(kConvergedPort, static_cast<uint32_t>(one.address), planted));
    std::vector<uint8_t> read(one.length + 4, 0x5A);

    ASSERT_EQ(RVGetDataPassthru(kDevice, one.type, one.length, one.options, one.index, read.data()),
              RVXGT_NONE)
        << std::hex << one.word;
    EXPECT_EQ(simLogLines("request").back(), logged("INT_CC_GET_DATA", one.word));
    EXPECT_EQ(std::vector<uint8_t>(read.begin(), read.begin() + one.length), planted);
    EXPECT_EQ(read[one.length], 0x5A) << "nothing beyond the length asked";
  }
}

TEST_F(Passthru, WritesLandWhereTheTypeWordSaysAndKeepTheirNeighbours) {
  const int64_t ddbs = simctl::regionStart(kConvergedPort, kDdbRegion);
  constexpr uint32_t kAddress = 0x200010;
  const std::vector<uint8_t> before = simctl::readFlash(kConvergedPort, kAddress - 2, 8);
  const std::vector<uint8_t> written = {1, 2, 3, 4};

  ASSERT_EQ(RVSetDataPassthru(kDevice, passthruType(kPassthruRawFlash), 4, kFlashFirstChunk,
                              kAddress, written.data()),
            RVXGT_NONE);
  EXPECT_EQ(simLogLines("request").back(), logged("INT_CC_SET_DATA", 0x8E200010));
  std::vector<uint8_t> expected = before;
  std::copy(written.begin(), written.end(), expected.begin() + 2);
  EXPECT_EQ(simctl::readFlash(kConvergedPort, kAddress - 2, 8), expected);

  const std::vector<uint8_t> entry = pattern(512, 9);
  ASSERT_EQ(RVSetDataPassthru(kDevice, passthruType(kPassthruFlashDdb), 512, 0, 2, entry.data()),
            RVXGT_NONE);
  EXPECT_EQ(simLogLines("request").back(), logged("INT_CC_SET_DATA", 0x8A000400));
  EXPECT_EQ(simctl::readFlash(kConvergedPort, static_cast<uint32_t>(ddbs + 0x400), 512), entry);

  // Other areas take no index on a write: an offset goes in the caller's type word.
  const std::vector<uint8_t> block = pattern(16, 40);
  ASSERT_EQ(
      RVSetDataPassthru(kDevice, passthruType(kPassthruInitFwFlash) | 0x20, 16, 0, 7, block.data()),
      RVXGT_NONE);
  EXPECT_EQ(simLogLines("request").back(), logged("INT_CC_SET_DATA", 0x04000020));
}

TEST_F(Passthru, RefusesWhatItCannotSendAndSendsNothing) {
  std::vector<uint8_t> buffer(kPassthruDataSize + 1, 0x5A);
  const int64_t before = simctl::requestCount(kConvergedPort);
  const struct {
    bool write;
    uint32_t type;
    uint32_t length;
    uint32_t index;
  } cases[] = {
      {true, passthruType(kPassthruRawFlash), kPassthruDataSize + 1, 0},
      {false, passthruType(kPassthruRawFlash), kPassthruDataSize + 1, 0},
      {true, passthruType(kPassthruBootCode), 16, 0},
      {true, passthruType(kPassthruCrashRecord), 16, 0},
      {false, 0x05000000, 16, 0},
      // An offset that does not fit 24 bits would reach another area.
      {false, passthruType(kPassthruFlashDdb), 16, 0x8000},
      {true, passthruType(kPassthruRawFlash), 16, 0x1000000},
  };
  for (const auto& one : cases) {
    const RVXGT_STATUS status =
        one.write ? RVSetDataPassthru(kDevice, one.type, one.length, 0, one.index, buffer.data())
                  : RVGetDataPassthru(kDevice, one.type, one.length, 0, one.index, buffer.data());
    EXPECT_EQ(status, RVXGT_INVALID_PARAMETER) << std::hex << one.type << " " << one.index;
  }
  EXPECT_EQ(simctl::requestCount(kConvergedPort), before);
  EXPECT_EQ(buffer, std::vector<uint8_t>(kPassthruDataSize + 1, 0x5A));
}

TEST_F(Passthru, AFailedReadLeavesTheBufferAlone) {
  ASSERT_TRUE(simctl::failNextRequest(kConvergedPort, 11));
  std::vector<uint8_t> buffer(64, 0x5A);
  EXPECT_EQ(RVGetDataPassthru(kDevice, passthruType(kPassthruRawFlash), 64, 0, 0, buffer.data()),
            RVXGT_FW_MAILBOX);
  EXPECT_EQ(buffer, std::vector<uint8_t>(64, 0x5A));
}

}  // namespace
