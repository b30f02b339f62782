// Reading the config file, and rewriting one key of it.
#include <cstring>
#include <string>
#include <string_view>

#include "base/text.h"
#include "core/config.h"
#include "core/listm.h"
#include "core/trace.h"
#include "osdep/file.h"

namespace {

constexpr std::string_view kBlanks = " \t\n";
/// Characters that would not read back as they were written.
constexpr std::string_view kUnwritable = "=#\r\n";

enum class LineKind {
  kOther,   ///< blank, a comment, or no '=': ignored, and copied unchanged by a rewrite
  kNoName,  ///< nothing before the '=': ignored, and dropped by a rewrite
  kPair,
};

struct CfgLine {
  LineKind kind = LineKind::kOther;
  std::string_view name;
  std::string_view value;
};

std::string_view trimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

/// One line of the file, without its newline. The name is the text before the first '=', the
/// value the text after the last one; a '#' starts a comment.
CfgLine parseLine(std::string_view line) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  line = trimBlanks(line);
  if (line.empty()) return {};
  line = line.substr(0, line.find('#'));
  const size_t first = line.find('=');
  if (line.empty() || first == std::string_view::npos) return {};
  CfgLine parsed{LineKind::kPair, trimBlanks(line.substr(0, first)),
                 trimBlanks(line.substr(line.rfind('=') + 1))};
  if (parsed.name.empty()) parsed.kind = LineKind::kNoName;
  return parsed;
}

/// Calls `visit` with every whole line of `content`, without its newline.
template <typename Visit>
void forEachLine(std::string_view content, Visit visit) {
  while (!content.empty()) {
    const size_t end = content.find('\n');
    visit(content.substr(0, end));
    content = end == std::string_view::npos ? std::string_view{} : content.substr(end + 1);
  }
}

bool writable(std::string_view text) { return text.find_first_of(kUnwritable) == text.npos; }

}  // namespace

int32_t cfg_read_config_file(const char* path, listm_t* list) {
  LOG_TRACE("cfg_file=%s\n", path ? path : "");
  std::string content;
  if (!path || !list || readFile(path, content) != 0) {
    LOG_AT(TraceLevel::Config, "Unable to open %s\n", path ? path : "");
    return 100;
  }
  uint64_t number = 0;
  forEachLine(content, [&](std::string_view line) {
    ++number;
    const CfgLine parsed = parseLine(line);
    if (parsed.kind != LineKind::kPair) return;
    cfg_name_value_t entry{};
    cfg_fill_name_value_structure(&entry, std::string(parsed.name).c_str(),
                                  std::string(parsed.value).c_str());
    entry.line = number;
    listm_append(list, &entry);
  });
  return 0;
}

int32_t cfg_update_config_file(const char* path, const char* key, const char* value) {
  if (!path || !key || !value) return 100;
  if (!*key || trimBlanks(key) != key || !writable(key) || !writable(value)) {
    LOG_WARNING("Suspected value for tag: \"%s\"\n", key);
    return 100;
  }
  // Another process rewriting at the same time would lose this change or that one.
  const DirectoryLock lock(path);
  std::string content;
  if (!lock.held() || readFile(path, content) != 0) {
    LOG_AT(TraceLevel::Config, "Unable to open %s\n", path);
    return 100;
  }

  std::string rewritten;
  bool found = false;
  forEachLine(content, [&](std::string_view line) {
    const CfgLine parsed = parseLine(line);
    switch (parsed.kind) {
      case LineKind::kOther:
        rewritten.append(line).push_back('\n');
        break;
      case LineKind::kNoName:
        break;
      case LineKind::kPair: {
        const bool matches = parsed.name == key;
        found = found || matches;
        rewritten.append(parsed.name).append(" = ");
        rewritten.append(matches ? std::string_view(value) : parsed.value).push_back('\n');
        break;
      }
    }
  });
  if (!found) rewritten.append(formatText("%s = %s\n", key, value));

  if (replaceFile(path, rewritten, kCfgTemporaryName) != 0) {
    LOG_AT(TraceLevel::Config, "Unable to open %s\n", path);
    return 100;
  }
  return 0;
}
