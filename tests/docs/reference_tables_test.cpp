// The reference pages of docs/ hold one row for each result code and each config key, written as
// the code's own tables give them: a code added, renamed or reworded, or a key added or given a new
// default, fails here until its page says so. A failure prints the row the page lacks.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "core/config_keys.h"
#include "core/core_err_catalogue.h"
#include "tarv/tarv.h"

namespace {

constexpr const char kResultCodesPage[] = TARV_DOCS_DIR "/result-codes.md";
constexpr const char kConfigKeysPage[] = TARV_DOCS_DIR "/config-keys.md";

std::string pageText(const char* path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

/// A text as a table cell shows it: line breaks as <br>, bars escaped.
std::string cell(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    if (c == '\n') {
      shown += "<br>";
    } else if (c == '|') {
      shown += "\\|";
    } else {
      shown += c;
    }
  }
  return shown;
}

bool holdsLine(const std::string& page, const std::string& line) {
  return page.find("\n" + line + "\n") != std::string::npos;
}

bool holdsLineStart(const std::string& page, const std::string& start) {
  return page.find("\n" + start) != std::string::npos;
}

/// The lines of `page` that begin with one of `starts`.
size_t countLines(const std::string& page, std::initializer_list<std::string_view> starts) {
  size_t count = 0;
  std::istringstream lines(page);
  for (std::string line; std::getline(lines, line);) {
    for (const std::string_view start : starts) {
      if (line.starts_with(start)) ++count;
    }
  }
  return count;
}

std::string catalogueRow(const CoreErrEntry& entry) {
  return "| " + std::to_string(entry.code) + " | `" + entry.statusName + "` | " + cell(entry.text) +
         " | " + (entry.statusDescription ? cell(entry.statusDescription) : std::string()) + " |";
}

std::string exportRow(const TARV_STATUS_INFO& info) {
  return "| " + std::to_string(info.code) + " | `" + info.name + "` | " + cell(info.description) +
         " |";
}

bool inCatalogue(int64_t code) { return code >= kCoreErrFirst && code <= kCoreErrLast; }

TEST(ReferencePagesTest, ResultCodesPageHoldsEveryCodeOfTheStatusTable) {
  const std::string page = pageText(kResultCodesPage);
  ASSERT_FALSE(page.empty()) << kResultCodesPage;
  for (const CoreErrEntry& entry : Core_err) {
    const std::string row = catalogueRow(entry);
    EXPECT_TRUE(holdsLine(page, row)) << row;
  }
  uint32_t count = 0;
  const TARV_STATUS_INFO* table = tarv_GetStatusTable(&count);
  ASSERT_GT(count, 1u);
  size_t others = 0;
  for (uint32_t at = 0; at + 1 < count; ++at) {
    if (inCatalogue(table[at].code)) continue;
    ++others;
    const std::string row = exportRow(table[at]);
    EXPECT_TRUE(holdsLine(page, row)) << row;
  }
  // A row left behind by a code that is gone counts too.
  EXPECT_EQ(countLines(page, {"| 0 ", "| 1", "| 5"}), kCoreErrCount + others);
}

const char* kindWord(CfgKind kind) {
  switch (kind) {
    case CfgKind::kBool:
      return "true/false";
    case CfgKind::kNumber:
      return "number";
    case CfgKind::kSwitch:
      return "text";
    case CfgKind::kText:
      return "name";
    case CfgKind::kTime:
      return "seconds";
    case CfgKind::kRevision:
      return "revision";
  }
  return "";
}

std::string defaultWord(const CfgKey& key) {
  switch (key.kind) {
    case CfgKind::kBool:
      return key.defaultNumber ? "true" : "false";
    case CfgKind::kNumber:
      return std::to_string(key.defaultNumber);
    case CfgKind::kText:
      return std::string("`") + key.defaultText + "`";
    case CfgKind::kSwitch:
    case CfgKind::kTime:
    case CfgKind::kRevision:
      break;
  }
  return "unset";
}

TEST(ReferencePagesTest, ConfigKeysPageHoldsEveryKeyWithItsKindAndDefault) {
  const std::string page = pageText(kConfigKeysPage);
  ASSERT_FALSE(page.empty()) << kConfigKeysPage;
  for (const CfgKey& key : kCfgKeys) {
    const std::string start = std::string("| `") + key.name + "` | " + kindWord(key.kind) + " | " +
                              defaultWord(key) + " |";
    EXPECT_TRUE(holdsLineStart(page, start)) << start;
  }
  EXPECT_EQ(countLines(page, {"| `iscsi.", "| `tarvex."}), kCfgKeyCount);
}

}  // namespace
