#include "core/core_errors.h"

#include <gtest/gtest.h>

#include "base/ids.h"
#include "core/core_err_catalogue.h"

namespace {

TEST(CoreErrorsTest, DigitStrings) {
  struct Case {
    const char* text;
    uint32_t result;
  } const cases[] = {{"0012", 0}, {"7", 0},  {"12a", 100},  {"-1", 100},
                     {" 1", 100}, {"", 100}, {nullptr, 100}};
  for (const Case& c : cases)
    EXPECT_EQ(CORE_verifyNumStr(c.text), c.result) << (c.text ? c.text : "null");
}

TEST(CoreErrorsTest, ConvergedModelsAreTheSecondGeneration) {
  for (const int32_t model : {kModelY512, kModelY623, kModelY734}) {
    EXPECT_EQ(CORE_IsiSCSIGen2ChipSupported(model), 1) << model;
  }
  for (const int32_t model : {kModelJ315, kModelJ327, kModelJ339, kModelJ340, 0, -1}) {
    EXPECT_EQ(CORE_IsiSCSIGen2ChipSupported(model), 0) << model;
  }
}

TEST(CoreErrorsTest, CatalogueCoversEveryCodeOnce) {
  EXPECT_EQ(CORE_findErr(99), nullptr);
  EXPECT_EQ(CORE_findErr(180), nullptr);
  EXPECT_STREQ(CORE_findErr(CORE_ERR_NO_IMP_HBAS)->text, CORE_findErr(CORE_ERR_NO_HBAS)->text);
  for (uint32_t code = kCoreErrFirst; code <= kCoreErrLast; ++code) {
    const CoreErrEntry* entry = CORE_findErr(code);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->code, code);
    EXPECT_NE(std::string(entry->text).back(), '\n') << code;
    EXPECT_EQ(std::string(entry->statusName).rfind("TARV_STATUS_CORE_ERR_", 0), 0u) << code;
  }
}

}  // namespace
