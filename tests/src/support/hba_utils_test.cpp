/*
 * Checks small text helpers: comparing, hex decoding, fixed words, version texts, field copies and
 * trimming. The tests share no state and can run in any order. Where a hex or field helper refuses
 * its input, the error is 100 and success is 0, and some cases also look at what a refused call
 * leaves in the output.
 */
#include "support/hba_utils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(HbaUtils, CompareIgnoringCase) {
  EXPECT_EQ(iutils__cmp_ignore_case("Reset", "rESET"), 1);
  EXPECT_EQ(iutils__cmp_ignore_case(nullptr, nullptr), 1);
  EXPECT_EQ(iutils__cmp_ignore_case("reset", nullptr), 0);
  EXPECT_EQ(iutils__cmp_ignore_case("reset", "resets"), 0);
  EXPECT_EQ(iutils__cmp_ignore_case("reset", "resat"), 0);
  EXPECT_EQ(iutils__MIN(-3, 2), -3);
}

TEST(HbaUtils, HexByte) {
  uint32_t error = 0;
  EXPECT_EQ(iutils__hex_to_bin("7f", &error), 0x7F);
  EXPECT_EQ(error, 0u);
  EXPECT_EQ(iutils__hex_to_bin("A0", &error), 0xA0);
  for (const char* bad : {"7", "7g", "", "g7"}) {
    error = 0;
    iutils__hex_to_bin(bad, &error);
    EXPECT_EQ(error, 100u) << bad;
  }
  // Without a place for the error the call gives 0 even for good digits, so a caller that leaves
  // it out cannot use the result.
  EXPECT_EQ(iutils__hex_to_bin("7f", nullptr), 0);
}

TEST(HbaUtils, SecretsInHex) {
  EXPECT_EQ(iutils__is_valid_secret_in_hex(""), 0u);
  EXPECT_EQ(iutils__is_valid_secret_in_hex("abc"), 100u);
  EXPECT_EQ(iutils__is_valid_secret_in_hex("zz"), 100u);
  // 198 digits make 99 bytes, which pass; 200 digits make 100 bytes and are refused.
  EXPECT_EQ(iutils__is_valid_secret_in_hex(std::string(198, 'a').c_str()), 0u);
  EXPECT_EQ(iutils__is_valid_secret_in_hex(std::string(200, 'a').c_str()), 100u);
  EXPECT_EQ(iutils__is_valid_secret_in_hex(nullptr), 100u);

  uint8_t secret[16];
  memset(secret, 0xEE, sizeof secret);
  // Four digits give 0A FF, and the 14 bytes left over must be zeroed rather than keep the 0xEE
  // filling.
  EXPECT_EQ(iutils__hex_to_bin_secret("0aFf", secret, sizeof secret), 0u);
  std::vector<uint8_t> expected(16, 0);
  expected[0] = 0x0A;
  expected[1] = 0xFF;
  EXPECT_EQ(std::vector<uint8_t>(secret, secret + 16), expected);

  uint8_t two[2] = {0xEE, 0xEE};
  EXPECT_EQ(iutils__hex_to_bin_secret("0aff", two, sizeof two), 100u);  // one byte stays free
  EXPECT_EQ(iutils__hex_to_bin_secret("0af", secret, sizeof secret), 100u);
  EXPECT_EQ(secret[0], 0);  // cleared even when refused
  EXPECT_EQ(iutils__hex_to_bin_secret("0a", nullptr, 4), 100u);
  EXPECT_EQ(iutils__hex_to_bin_secret("0a", secret, 0), 100u);
}

TEST(HbaUtils, Words) {
  EXPECT_STREQ(dsp_get_boolean_true_false_description(0), "false");
  EXPECT_STREQ(dsp_get_boolean_true_false_description(-5), "true");
  EXPECT_STREQ(dsp_get_boolean_yes_no_description(0), "No");
  EXPECT_STREQ(dsp_get_boolean_yes_no_description(2), "Yes");
}

TEST(HbaUtils, FirmwareVersionTexts) {
  EXPECT_STREQ(iutils_format_str_x_yy_xxx("5.4.2.1"), "5.04.02");
  EXPECT_STREQ(iutils_format_str_x_yy_xxx("3.0.1.49"), "3.00.01");
  EXPECT_STREQ(iutils_format_str_x_yy_xxx("1.2"), "1.02.00");
  EXPECT_STREQ(iutils_format_str_x_yy_xxx("abc"), "0.00.00");
  // A negative part is not formatted: the text comes back as it was, cut to 63 characters if it is
  // longer, as the 104-character text below shows.
  EXPECT_STREQ(iutils_format_str_x_yy_xxx("1.-2"), "1.-2");
  EXPECT_STREQ(iutils_format_str_x_yy_xxx(nullptr), "");
  const std::string longText = "1.-2" + std::string(100, 'x');
  EXPECT_EQ(std::string(iutils_format_str_x_yy_xxx(longText.c_str())).size(), 63u);
  EXPECT_STREQ(iutils_get_trimmed_fw_version("2.1.3.4"), "2.01.03");
  EXPECT_STREQ(iutils_get_trimmed_fw_version(nullptr), "");
}

TEST(HbaUtils, FixedFieldsBecomeTerminatedTexts) {
  const char field[4] = {'a', 'b', 'c', 'd'};  // no terminator
  EXPECT_STREQ(CORE_AdjustSizeForKlocworkSatisfaction(field, sizeof field), "abcd");
  const char shorter[8] = "ab";
  EXPECT_STREQ(CORE_AdjustSizeForKlocworkSatisfaction(shorter, sizeof shorter), "ab");
  const char large[200] = "large";
  // A field of this size is not copied: the very pointer comes back, so the result lives no longer
  // than the field and is terminated only if the field is.
  EXPECT_EQ(CORE_AdjustSizeForKlocworkSatisfaction(large, sizeof large), large);
}

TEST(HbaUtils, TrimsAndFields) {
  std::string text = " \t value \n";
  // Both trims work in place on the characters, while text keeps its old size(); that is why
  // c_str() is compared.
  iutils_trim_left(text.data());
  iutils_trim_right(text.data());
  EXPECT_STREQ(text.c_str(), "value");

  char out[32];
  EXPECT_EQ(iutils_trim_str_to_n_fields("  3.0.1.49 rest", out, sizeof out, 2), 0u);
  EXPECT_STREQ(out, "3.0");
  EXPECT_EQ(iutils_trim_str_to_n_fields("3.0", out, sizeof out, 5), 0u);
  EXPECT_STREQ(out, "3.0");
  EXPECT_EQ(iutils_trim_str_to_n_fields("3.0", out, sizeof out, 0), 100u);
  EXPECT_EQ(iutils_trim_str_to_n_fields(nullptr, out, sizeof out, 1), 100u);
  EXPECT_EQ(iutils_trim_str_to_n_fields("x", out, 0, 1), 100u);
}

}  // namespace
