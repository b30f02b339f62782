/*
 * Checks that a converged port, or no port at all, gets a version of three parts with the last two
 * padded to two digits, while a first-generation port keeps its text as given, up to a length
 * limit.
 */
#include "ports/port_version_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/ids.h"

namespace {

TEST(PortVersionText, OnlyConvergedPortsShowTheShortForm) {
  auto converged = std::make_unique<hbaEntry_t>();
  converged->hbaModel = kModelY623;
  auto firstGeneration = std::make_unique<hbaEntry_t>();
  firstGeneration->hbaModel = kModelJ327;
  EXPECT_STREQ(iutils_get_trimmed_fw_version_v2("3.0.1.49", converged.get()), "3.00.01");
  EXPECT_STREQ(iutils_get_trimmed_fw_version_v2("3.0.1.49", firstGeneration.get()), "3.0.1.49");
  EXPECT_STREQ(iutils_get_trimmed_fw_version_v2("1.2", nullptr), "1.02.00");
  EXPECT_STREQ(iutils_get_trimmed_fw_version_v2(nullptr, converged.get()), "");
  // Eighty characters go in and 63 come back, so the untrimmed form is bounded as well.
  const std::string longText(80, '7');
  EXPECT_EQ(std::string(iutils_get_trimmed_fw_version_v2(longText.c_str(), firstGeneration.get())),
            longText.substr(0, 63));
}

}  // namespace
