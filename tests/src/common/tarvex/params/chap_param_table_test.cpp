// The CHAP parameter table: what each row writes into a CHAP entry, the hex form of the secret,
// and the secret kept out of sight in the group editor.
#include "params/chap_param_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/api_records.h"
#include "commands/command_frame.h"
#include "common/framework/console_fixture.h"
#include "params/group_editor.h"
#include "params/option_table.h"
#include "support/scratch.h"

namespace {

class ChapParamTable : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    entry_ = ChapEntry{};
  }
  void TearDown() override {
    FW_clearParamTbl(ChapParam);
    FW_clearParam(paramTable, kOptChapEntryInHex);
    ConsoleTest::TearDown();
  }
  static void hexMode(const char* value) {
    ASSERT_EQ(paramTable[kOptChapEntryInHex].set(value), 0u);
  }
  /// Sets the row by name and applies it when its check passes, as the CHAP apply does.
  uint32_t apply(const char* name, const char* value, uint32_t row) {
    const uint32_t stored = cl_setCHAPParam(name, value);
    if (stored != 0) return stored;
    return ChapParam[row].toRecord(&entry_, 0);
  }
  std::string secret() const {
    return std::string(reinterpret_cast<const char*>(entry_.ChapSecret), entry_.ChapSecretLength);
  }
  ChapEntry entry_{};
};

TEST_F(ChapParamTable, TheRowsWriteNameSecretAndBidiChoice) {
  EXPECT_EQ(apply("CNAME", "iqn.2026-01.example.host:chap", kChapParamName), 0u);
  EXPECT_STREQ(reinterpret_cast<char*>(entry_.ChapName), "iqn.2026-01.example.host:chap");
  EXPECT_EQ(apply("CHAPSecret", "open-sesame-1", kChapParamSecret), 0u);
  EXPECT_EQ(secret(), "open-sesame-1");

  entry_.Flags = kChapLocal;
  EXPECT_EQ(apply("CBIDI", "on", kChapParamBidi), 0u);
  EXPECT_EQ(entry_.Flags, kChapBidi);
  EXPECT_EQ(hbaChap_getBidi(&entry_, nullptr), kChapBidi);
  EXPECT_EQ(apply("Set CHAP as Bidi entry", "off", kChapParamBidi), 0u);
  EXPECT_EQ(entry_.Flags, kChapLocal);

  // A refused BIDI text leaves the row empty, so nothing is applied and the flags stay.
  EXPECT_EQ(cl_setCHAPParam("CBIDI", "yes"), 100u);
  EXPECT_EQ(ChapParam[kChapParamBidi].value, nullptr);
  EXPECT_EQ(hbaChap_checkBidi(), 100u);
  EXPECT_EQ(hbaChap_BidiToCHAP(&entry_, 0), 100u);
  EXPECT_EQ(entry_.Flags, kChapLocal);

  char text[kParamGetTextSize];
  EXPECT_EQ(hbaChap_getName(&entry_, text), 0u);
  EXPECT_STREQ(text, "iqn.2026-01.example.host:chap");
}

TEST_F(ChapParamTable, ATextSecretIsCutToTheEntry) {
  EXPECT_EQ(apply("CSECRET", std::string(120, 's').c_str(), kChapParamSecret), 0u);
  EXPECT_EQ(entry_.ChapSecretLength, 100);
  EXPECT_EQ(secret(), std::string(100, 's'));
  // A shorter secret leaves nothing of the longer one behind.
  EXPECT_EQ(apply("CSECRET", "abc", kChapParamSecret), 0u);
  EXPECT_EQ(entry_.ChapSecretLength, 3);
  EXPECT_EQ(entry_.ChapSecret[3], 0);
  EXPECT_EQ(entry_.ChapSecret[99], 0);
}

TEST_F(ChapParamTable, AHexSecretIsDecodedPairByPair) {
  hexMode("1");
  EXPECT_EQ(apply("CSECRET", "0aF1", kChapParamSecret), 0u);
  EXPECT_EQ(entry_.ChapSecretLength, 2);
  EXPECT_EQ(entry_.ChapSecret[0], 0x0a);
  EXPECT_EQ(entry_.ChapSecret[1], 0xf1);

  struct Case {
    const char* text;
    uint32_t check;
  };
  const Case cases[] = {{"abc", 100}, {"zz", 100}, {"", 0}, {"00ff00", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(hbaChap_setSecret(c.text), 0u);
    EXPECT_EQ(hbaChap_checkSecret(), c.check);
  }
  // A text the check refused does not decode, and the stored secret stays whole.
  ASSERT_EQ(hbaChap_setSecret("abc"), 0u);
  EXPECT_EQ(hbaChap_SecretToCHAP(&entry_, 0), 100u);
  EXPECT_EQ(entry_.ChapSecretLength, 2);
  EXPECT_EQ(entry_.ChapSecret[1], 0xf1);

  // -CEINHEX 0 is text mode.
  hexMode("0");
  ASSERT_EQ(hbaChap_setSecret("abc"), 0u);
  EXPECT_EQ(hbaChap_checkSecret(), 0u);
}

TEST_F(ChapParamTable, MissingValuesAreRefusedAndChangeNothing) {
  const ChapEntry before = entry_;
  for (uint32_t row = 0; row < kChapParamRows; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(ChapParam[row].check(), 100u);
    EXPECT_EQ(ChapParam[row].toRecord(&entry_, 0), 100u);
  }
  EXPECT_EQ(memcmp(&before, &entry_, sizeof entry_), 0);
  // The command line's pending values end with the line.
  ASSERT_EQ(cl_setCHAPParam("CNAME", "x"), 0u);
  cl_clearCommandPendingValues();
  EXPECT_EQ(ChapParam[kChapParamName].value, nullptr);
  EXPECT_EQ(cl_setCHAPParam("NOSUCH", "x"), 100u);
}

TEST_F(ChapParamTable, TheEditorMasksEachSecretByteAndEnterKeepsTheSecret) {
  // Bytes set in hex mode, a zero among them, that no text answer could carry.
  const uint8_t bytes[] = {'k', 0, 'e', 'y', 0x9f};
  memcpy(entry_.ChapSecret, bytes, sizeof bytes);
  entry_.ChapSecretLength = sizeof bytes;
  strcpy(reinterpret_cast<char*>(entry_.ChapName), "chap-one");
  typeInput("\n\n\n");
  EXPECT_EQ(HBA_readGrp(kChapGroupEntry, ChapParam, &entry_), 0u);
  const std::string shown = printed();
  EXPECT_NE(shown.find("CHAPSecret [*****] :"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("key"), std::string::npos) << shown;
  EXPECT_EQ(ChapParam[kChapParamSecret].value, nullptr);
  EXPECT_STREQ(static_cast<const char*>(ChapParam[kChapParamName].value), "chap-one");
  for (uint32_t row = 0; row < kChapParamRows; ++row) {
    if (ChapParam[row].check() == 0) {
      EXPECT_EQ(ChapParam[row].toRecord(&entry_, 0), 0u);
    }
  }
  EXPECT_EQ(entry_.ChapSecretLength, sizeof bytes);
  EXPECT_EQ(memcmp(entry_.ChapSecret, bytes, sizeof bytes), 0);

  // The secret alone is asked for the default BIDI entry; a typed refusal is masked.
  clearPrinted();
  hexMode("1");
  typeInput("not-hex\n");
  HBA_readGrp(kChapGroupDefaultBidi, ChapParam, &entry_);
  const std::string bidi = printed();
  EXPECT_EQ(bidi.find("CHAPName"), std::string::npos) << bidi;
  EXPECT_EQ(bidi.find("not-hex"), std::string::npos) << bidi;
  EXPECT_NE(bidi.find("invalid for CHAPSecret"), std::string::npos) << bidi;
}

}  // namespace
