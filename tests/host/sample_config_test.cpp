// The installed sample config file: every key of the library once, each written out with its
// default unless its mere presence would change something, and every line read without a warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/config_keys.h"
#include "core/listm.h"
#include "core/trace.h"
#include "support/scratch.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

/// Present with any value, this key turns the comparison of one port's records on.
constexpr const char kCompareInstanceKey[] = "iscsi.cli.trace.output.dump.mem.fw.cmp.inst";

struct Setting {
  std::string name;
  std::string value;
};

/// The text of a key's default in the file.
std::string defaultText(const CfgKey& key) {
  switch (key.kind) {
    case CfgKind::kBool:
      return key.defaultNumber ? "true" : "false";
    case CfgKind::kNumber:
      return std::to_string(key.defaultNumber);
    default:
      return key.defaultText ? key.defaultText : "";
  }
}

/// Whether the sample must leave the key out: it has no default to write, or being present at
/// all changes what the library does.
bool absentByDefault(const CfgKey& key) {
  return key.kind == CfgKind::kSwitch || key.kind == CfgKind::kTime ||
         key.kind == CfgKind::kRevision || std::string(key.name) == kCompareInstanceKey;
}

class SampleConfig : public testing::Test {
 protected:
  void SetUp() override {
    cfg_init_trace_cfg_values();
    trace_init_glob_vars();
  }

  const std::string sample = fileText(TARV_SAMPLE_CONFIG);

  /// The settings the library reads from `text`, as its own reader finds them.
  static std::vector<Setting> settingsOf(const std::string& text) {
    listm_t list{};
    listm_init(&list, 4, 4, sizeof(cfg_name_value_t));
    EXPECT_EQ(cfg_read_config_file(writeText(scratchPath("tarvex.cfg"), text).c_str(), &list), 0);
    std::vector<Setting> settings;
    for (uint64_t index = 0; index < listm_get_size(&list); ++index) {
      const auto* entry = static_cast<const cfg_name_value_t*>(listm_get_node(&list, index));
      settings.push_back({entry->name, entry->value});
    }
    free_name_value_list(&list);
    return settings;
  }

  /// The lines "#NAME = VALUE" that hold a setting left out by default.
  std::vector<Setting> disabledSettings() const {
    static const std::regex disabled(R"(^#([a-z][a-z0-9.]*) = (.*)$)");
    std::vector<Setting> settings;
    std::istringstream lines(sample);
    std::smatch match;
    for (std::string line; std::getline(lines, line);) {
      if (std::regex_match(line, match, disabled)) settings.push_back({match[1], match[2]});
    }
    return settings;
  }

  /// Reads and applies `text`; returns what was printed at the default level.
  static std::string apply(const std::string& text) {
    listm_t list{};
    listm_init(&list, 4, 4, sizeof(cfg_name_value_t));
    cfg_read_config_file(writeText(scratchPath("tarvex.cfg"), text).c_str(), &list);
    CaptureStdout();
    cfg_set_trace_cfg_values(&list);
    free_name_value_list(&list);
    return GetCapturedStdout();
  }
};

TEST_F(SampleConfig, HoldsEveryKeyOnceWrittenOutWithItsDefaultOrLeftOut) {
  ASSERT_FALSE(sample.empty());
  const std::vector<Setting> written = settingsOf(sample);
  const std::vector<Setting> disabled = disabledSettings();
  EXPECT_EQ(written.size() + disabled.size(), kCfgKeyCount);
  for (const CfgKey& key : kCfgKeys) {
    SCOPED_TRACE(key.name);
    const auto named = [&](const Setting& setting) { return setting.name == key.name; };
    const auto shown = std::find_if(written.begin(), written.end(), named);
    EXPECT_EQ(std::count_if(written.begin(), written.end(), named) +
                  std::count_if(disabled.begin(), disabled.end(), named),
              1);
    if (absentByDefault(key)) {
      EXPECT_EQ(shown, written.end());
    } else {
      ASSERT_NE(shown, written.end());
      EXPECT_EQ(shown->value, defaultText(key));
    }
  }
}

TEST_F(SampleConfig, ReadsWithoutAWarningAsItIsAndWithEveryLeftOutKeyGiven) {
  EXPECT_EQ(apply(sample), "");
  const std::string enabled = std::regex_replace(sample, std::regex("\n#([a-z])"), "\n$1");
  ASSERT_EQ(settingsOf(enabled).size(), kCfgKeyCount);
  SetUp();
  EXPECT_EQ(apply(enabled), "");
  EXPECT_TRUE(cfgSwitchOn(cfg_get_trace_cfg_values()->iscsi_cli_trace_config_5_code));
}

}  // namespace
