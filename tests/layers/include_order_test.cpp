// The folders of the library stand one above the other, and a source includes only from its own
// floor and the floors below it. The CMake targets catch a wrong include between the top-level
// layers only; this reads the include lines of every source and fails on one that points up a
// floor inside a layer. A failure names the file, the line and the header.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir = TARV_SOURCE_DIR;

/// The floors, top first; folders of one floor share a number.
struct Floor {
  std::string_view folder;
  int level;
};
constexpr Floor kFloors[] = {
    {"src/common/tarv", 0},
    {"src/common/tarvex/commands", 1},
    {"src/common/tarvex/menus", 2},
    {"src/common/tarvex/hostconfig", 3},
    {"src/common/tarvex/diag", 3},
    {"src/common/tarvex/screens", 4},
    {"src/common/tarvex/adapter", 5},
    {"src/common/tarvex/targets", 6},
    {"src/common/tarvex/params", 7},
    {"src/common/tarvex/dumps", 8},
    {"src/common/tarvex/ports", 9},
    {"src/common/tarvex/support", 10},
    {"common/framework", 11},
    {"common/core", 12},
    {"devlib/api", 13},
    {"devlib/oxfu", 14},
    {"devlib/access", 15},
    {"devlib/osdep", 16},
    {"devlib/base", 17},
};

/// The folders that quoted includes are written from, as the layers' include paths give them.
constexpr std::string_view kIncludeRoots[] = {"devlib", "common", "src/common/tarvex",
                                              "src/common/tarv", "include"};

/// The folders whose sources are read.
constexpr std::string_view kSourceTrees[] = {"src", "common", "devlib"};

/// Includes that still point up, each with the reason it stays; one that no longer occurs must
/// leave this list too.
struct KnownUpward {
  std::string_view file;
  std::string_view header;
};
constexpr KnownUpward kKnownUpward[] = {
    // The main menu's Help item prints the switch help, which lives with the switch table.
    {"src/common/tarvex/menus/main_menu.cpp", "commands/help_printers.h"},
};

std::optional<int> floorOf(const std::string& path) {
  for (const Floor& floor : kFloors) {
    if (path.starts_with(std::string(floor.folder) + "/")) return floor.level;
  }
  return std::nullopt;
}

/// The included file relative to the source folder, or empty when it is not one of ours.
std::string resolve(const std::string& source, const std::string& header) {
  std::vector<fs::path> roots{fs::path(source).parent_path()};
  for (std::string_view root : kIncludeRoots) roots.emplace_back(root);
  for (const fs::path& root : roots) {
    const fs::path candidate = (root / header).lexically_normal();
    if (fs::exists(kSourceDir / candidate)) return candidate.string();
  }
  return {};
}

/// The quoted header of an include line, or empty.
std::string quotedInclude(std::string_view line) {
  const size_t hash = line.find_first_not_of(" \t");
  if (hash == std::string_view::npos || line[hash] != '#') return {};
  line.remove_prefix(hash + 1);
  line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
  if (!line.starts_with("include")) return {};
  const size_t open = line.find('"');
  const size_t close = open == std::string_view::npos ? open : line.find('"', open + 1);
  if (close == std::string_view::npos) return {};
  return std::string(line.substr(open + 1, close - open - 1));
}

struct UpwardInclude {
  std::string file;
  int line;
  std::string header;
};

std::vector<UpwardInclude> upwardIncludes() {
  std::vector<UpwardInclude> found;
  for (std::string_view tree : kSourceTrees) {
    for (const auto& entry : fs::recursive_directory_iterator(kSourceDir / tree)) {
      const fs::path& path = entry.path();
      if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h")) {
        continue;
      }
      const std::string source = path.lexically_relative(kSourceDir).string();
      const std::optional<int> own = floorOf(source);
      if (!own) continue;
      std::ifstream file(path);
      std::string text;
      for (int number = 1; std::getline(file, text); ++number) {
        const std::string header = quotedInclude(text);
        if (header.empty()) continue;
        const std::optional<int> target = floorOf(resolve(source, header));
        if (target && *target < *own) found.push_back({source, number, header});
      }
    }
  }
  return found;
}

bool isKnown(const UpwardInclude& include) {
  return std::any_of(std::begin(kKnownUpward), std::end(kKnownUpward), [&](const KnownUpward& k) {
    return include.file == k.file && include.header == k.header;
  });
}

TEST(IncludeOrder, NoSourceIncludesFromAFloorAboveItsOwn) {
  const std::vector<UpwardInclude> found = upwardIncludes();
  for (const UpwardInclude& include : found) {
    EXPECT_TRUE(isKnown(include)) << include.file << ":" << include.line << " includes "
                                  << include.header << " from a floor above its own";
  }
  for (const KnownUpward& known : kKnownUpward) {
    const bool stillThere = std::any_of(found.begin(), found.end(), [&](const UpwardInclude& i) {
      return i.file == known.file && i.header == known.header;
    });
    EXPECT_TRUE(stillThere) << known.file << " no longer includes " << known.header
                            << "; take it off the list";
  }
}

TEST(IncludeOrder, ReadsIncludeLinesAndFindsTheirFloors) {
  EXPECT_EQ(quotedInclude("#include \"access/scsi.h\""), "access/scsi.h");
  EXPECT_EQ(quotedInclude("  #  include \"base/bytes.h\"  // bytes"), "base/bytes.h");
  EXPECT_EQ(quotedInclude("#include <vector>"), "");
  EXPECT_EQ(quotedInclude("// #include is how it is done"), "");
  EXPECT_EQ(floorOf(resolve("devlib/osdep/os_services.cpp", "access/scsi.h")), 15);
  EXPECT_EQ(floorOf(resolve("src/common/tarvex/menus/main_menu.cpp", "ports/port_table.h")), 9);
  EXPECT_EQ(floorOf(resolve("devlib/osdep/os_services.cpp", "no/such.h")), std::nullopt);
}

}  // namespace
