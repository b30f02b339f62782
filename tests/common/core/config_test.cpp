/*
 * Exercises the configuration code through scratch files: lines are read into a name and value
 * list, the list is applied to one shared settings record, and the trace level, flags and listing
 * are derived from that record. Because the record outlives a test, the fixture restores the
 * defaults before each one. Text goes either through a helper that stops after reading or through
 * one that also applies it and captures the printed output. The rewrite tests change one key in an
 * existing file and compare the resulting text, and the last one does so from several processes at
 * once.
 */
#include "core/config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/listm.h"
#include "core/trace.h"
#include "support/scratch.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// A copy of one list entry that stays usable after the list is freed; equality covers the line
// number as well as name and value.
struct Entry {
  std::string name;
  std::string value;
  uint64_t line;
  bool operator==(const Entry&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, so an entry
// shows as "3:a=c" instead of raw bytes.
void PrintTo(const Entry& entry, std::ostream* out) {
  *out << entry.line << ":" << entry.name << "=" << entry.value;
}

class ConfigTest : public testing::Test {
 protected:
  // Also called by hand inside a table test, so it must stay repeatable within one test.
  void SetUp() override {
    cfg_init_trace_cfg_values();
    trace_init_glob_vars();
  }

  // Bound to the library's own record, not a copy: a value assigned through it is what the cfg_
  // functions read next.
  trace_config_values& settings = *cfg_get_trace_cfg_values();

  /// Reads `text` as a config file and returns its entries.
  std::vector<Entry> entriesOf(std::string_view text) {
    listm_t list{};
    listm_init(&list, 4, 4, sizeof(cfg_name_value_t));
    EXPECT_EQ(cfg_read_config_file(writeText(scratchPath("tarvex.cfg"), text).c_str(), &list), 0);
    std::vector<Entry> entries;
    for (uint64_t index = 0; index < listm_get_size(&list); ++index) {
      const auto* entry = static_cast<const cfg_name_value_t*>(listm_get_node(&list, index));
      // Name and value become strings here because the list's storage is released before the
      // return.
      entries.push_back({entry->name, entry->value, entry->line});
    }
    free_name_value_list(&list);
    return entries;
  }

  /// Reads and applies `text`; returns what was printed at the default level.
  std::string apply(std::string_view text) {
    listm_t list{};
    listm_init(&list, 4, 4, sizeof(cfg_name_value_t));
    cfg_read_config_file(writeText(scratchPath("tarvex.cfg"), text).c_str(), &list);
    // Capturing starts after the read, so only what applying the list prints is returned.
    CaptureStdout();
    cfg_set_trace_cfg_values(&list);
    free_name_value_list(&list);
    return GetCapturedStdout();
  }
};

TEST_F(ConfigTest, DefaultsAreSetBeforeAnyFile) {
  // Zero means that no file has been applied yet; applying even an empty one changes it to 1.
  EXPECT_EQ(cfg_is_cfg_present(), 0u);
  EXPECT_EQ(settings.iscsi_cli_clear_screen.value, 1);
  EXPECT_EQ(settings.iscsi_cli_trace_level.value, 100);
  EXPECT_EQ(settings.iscsi_cli_trace_output_console.value, 1);
  EXPECT_EQ(settings.iscsi_cli_trace_output_file.value, 0);
  EXPECT_EQ(settings.iscsi_cli_trace_output_file_datetimeprefix.value, 1);
  EXPECT_STREQ(settings.iscsi_cli_trace_output_file_filename.text, "tarvex.trace");
  EXPECT_STREQ(settings.iscsi_cli_trace_output_file_archive_filename_extension.text, "archive");
  EXPECT_EQ(settings.iscsi_rvx_trace_level.value, 50);
  EXPECT_STREQ(settings.iscsi_rvx_trace_output_file_filename.text, "rvx");
  EXPECT_STREQ(settings.iscsi_rvx_trace_output_file_filename_extension.text, "trace");
  EXPECT_EQ(settings.iscsi_cli_trace_output_dump_mem_targets.value, 1);
  EXPECT_EQ(settings.iscsi_cli_trace_output_dump_mem_fw_cmp_inst.value, 0);
  EXPECT_EQ(settings.iscsi_cli_trace_config_5_code.active, 0u);
}

TEST_F(ConfigTest, ReadingKeepsNamedLinesAndSkipsTheRest) {
  const std::string longValue(300, 'v');
  const std::vector<Entry> expected{
      {"a", "c", 3},    {"key", "value", 4},    {"crlf", "x", 5},
      {"empty", "", 8}, {"long", longValue, 9},
  };
  EXPECT_EQ(entriesOf("# comment\n"
                      "\n"
                      "a = b = c\n"
                      "\t key = value # note\n"
                      "crlf = x\r\n"
                      "no sign here\n"
                      " = nameless\n"
                      "empty =\n"
                      "long = " +
                      longValue + "\n"),
            expected);
}

TEST_F(ConfigTest, UnreadableFileIsReportedAndLeavesTheDefaults) {
  listm_t list{};
  listm_init(&list, 4, 4, sizeof(cfg_name_value_t));
  // A file that cannot be opened gives 100 and adds no node, but the caller still frees the list.
  EXPECT_EQ(cfg_read_config_file(scratchPath("absent.cfg").c_str(), &list), 100);
  EXPECT_EQ(listm_get_size(&list), 0u);
  free_name_value_list(&list);
}

TEST_F(ConfigTest, EmptyFileActivatesTheDefaultsAndListsThem) {
  // The Debug lines are printed at this level; at the default of 100 the same step prints only
  // warnings. The empty file sets no key, so 700 stays in force while the list is applied.
  settings.iscsi_cli_trace_level.value = 700;
  const std::string printed = apply("");
  EXPECT_EQ(cfg_is_cfg_present(), 1u);
  // Searching backwards from position 0 can match only at the start, so this checks that the
  // output begins with the line.
  EXPECT_EQ(printed.rfind("Debug: tarvex_cfg_active = 1\n", 0), 0u) << printed;
  EXPECT_NE(printed.find("Debug: iscsi_cli_clear_screen = true (active=0)\n"), std::string::npos);
}

// A suspect value is still stored: "abc" becomes 0 and -5 stays -5, each with a warning. A maximum
// size of 0 becomes kCfgMaxSizeNever for the rvx key but stays 0 for the cli key. Text that is too
// long is cut to 79 characters without a warning, and of two lines with the same key the later
// wins.
TEST_F(ConfigTest, ValuesAreConvertedAndSuspectedOnesWarned) {
  struct Case {
    const char* line;
    bool warns;
    std::function<bool(const trace_config_values&)> holds;
  } const cases[] = {
      {"iscsi.cli.trace.level = abc", true,
       [](auto& s) { return s.iscsi_cli_trace_level.value == 0; }},
      {"iscsi.cli.trace.level = 400", false,
       [](auto& s) { return s.iscsi_cli_trace_level.value == 400; }},
      {"iscsi.cli.trace.level = -5", true,
       [](auto& s) { return s.iscsi_cli_trace_level.value == -5; }},
      {"iscsi.cli.clear.screen = yes", true,
       [](auto& s) {
         // "yes" is neither true nor false, so the value falls to 0, yet the setting is marked
         // active because the file named it.
         return s.iscsi_cli_clear_screen.value == 0 && s.iscsi_cli_clear_screen.active;
       }},
      {"iscsi.cli.trace.output.file = TRUE", false,
       [](auto& s) { return s.iscsi_cli_trace_output_file.value == 1; }},
      {"iscsi.cli.trace.config.14.code = L", false,
       [](auto& s) { return cfgSwitchOn(s.iscsi_cli_trace_config_14_code); }},
      {"iscsi.cli.trace.config.14.code =", true,
       [](auto& s) {
         // Active and on are separate: a switch given without a value is active but does not count
         // as on.
         return s.iscsi_cli_trace_config_14_code.active &&
                !cfgSwitchOn(s.iscsi_cli_trace_config_14_code);
       }},
      {"iscsi.cli.trace.config.5.code = on", false,
       [](auto& s) { return !cfgSwitchOn(s.iscsi_cli_trace_config_5_code); }},
      {"iscsi.rvx.trace.output.file.maxsize = 0", false,
       [](auto& s) { return s.iscsi_rvx_trace_output_file_maxsize.value == kCfgMaxSizeNever; }},
      {"iscsi.cli.trace.output.file.maxsize = 0", false,
       [](auto& s) { return s.iscsi_cli_trace_output_file_maxsize.value == 0; }},
      {"tarvex.cli.last.system.boot.time = 18446744073709551615", false,
       [](auto& s) { return s.tarvex_cli_last_system_boot_time.value == UINT64_MAX; }},
      {"tarvex.cli.last.inbox.driver.revision = "
       "0123456789012345678901234567890123456789012345678901234567890123456789012345678901234",
       false, [](auto& s) { return strlen(s.tarvex_cli_last_inbox_driver_revision.text) == 79; }},
      {"iscsi.cli.trace.output.file.filename = /var/log/t", false,
       [](auto& s) { return !strcmp(s.iscsi_cli_trace_output_file_filename.text, "/var/log/t"); }},
      {"no.such.key = 1", true, [](auto& s) { return s.iscsi_cli_trace_level.value == 100; }},
      {"iscsi.cli.trace.level = 300\niscsi.cli.trace.level = 200", false,
       [](auto& s) { return s.iscsi_cli_trace_level.value == 200; }},
  };
  for (const Case& c : cases) {
    // The fixture resets the record once per test, not per row; without this call a value or
    // active mark from one row would reach the next.
    SetUp();
    const std::string printed = apply(c.line);
    // Looks only for the start of the message, so it tells that some warning was printed, not how
    // many or for which key.
    const bool warned = printed.find("Warning: Suspected value for tag: \"") != std::string::npos;
    EXPECT_EQ(warned, c.warns) << c.line << "\n" << printed;
    EXPECT_TRUE(c.holds(settings)) << c.line;
  }
}

TEST_F(ConfigTest, WarningNamesTheKey) {
  // The whole output is compared, so there is one warning per line, in file order, and an unknown
  // key is reported just like a bad value.
  EXPECT_EQ(apply("iscsi.cli.clear.screen = yes\nother = 2\n"),
            "Warning: Suspected value for tag: \"iscsi.cli.clear.screen\"\n"
            "Warning: Suspected value for tag: \"other\"\n");
}

TEST_F(ConfigTest, ListingPutsTheDeviceLibraryKeysInTheirOwnOrder) {
  CaptureStdout();
  cfg_show_trace_struct(0);
  const std::string printed = GetCapturedStdout();
  const char* const order[] = {
      "tarvex_cfg_active = 0\n",
      "iscsi_cli_trace_config_4_code = 0 (active=0)\n",
      "iscsi_cli_trace_config_5_code =  (active=0)\n",
      "iscsi_cli_trace_output_file_maxsize = 0 (active=0)\n",
      "iscsi_rvx_trace_level = 50 (active=0)\n",
      "iscsi_rvx_trace_output_file = false (active=0)\n",
      "iscsi_rvx_trace_output_setlevelonly",
      "iscsi_rvx_trace_output_to_one_file",
      "iscsi_cli_trace_output_src_line_and_file",
      "iscsi_rvx_trace_output_file_maxsize",
      "iscsi_rvx_trace_output_file_filename_extension = trace (active=0)\n",
      "iscsi_rvx_trace_output_file_filename = rvx (active=0)\n",
      "iscsi_rvx_trace_output_file_archive_filename_extension",
      "iscsi_cli_trace_output_dump_mem_ddb = true (active=0)\n",
      "iscsi_cli_trace_output_dump_mem_portal",
      "iscsi_cli_trace_output_dump_mem_targets",
      "iscsi_cli_trace_output_dump_mem_fw_cmp_inst = 0 (active=0)\n",
  };
  size_t at = 0;
  for (const char* line : order) {
    // Each search starts where the previous one matched, so the strings must appear in this order
    // while other lines may stand between them.
    const size_t found = printed.find(line, at);
    ASSERT_NE(found, std::string::npos) << line;
    at = found;
  }
  // The total catches a line added or dropped between the ones searched for above.
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 69);
  // The boot time and driver revision can be set from a file but are left out of the listing.
  EXPECT_EQ(printed.find("boot_time"), std::string::npos);
  EXPECT_EQ(printed.find("driver_revision"), std::string::npos);
}

TEST_F(ConfigTest, DeviceLibraryLevelAndFlags) {
  // The level's decimal digits are reused as hex digits: 50 gives 0x50 and 1000 gives 0x1000. With
  // neither console nor file output 0x2000000 is added, while file output alone adds nothing.
  // Level 800 gives 0, as level 0 does.
  struct Case {
    int32_t level;
    bool console, file, buffered, onlyThatLevel;
    uint32_t flags;
  } const cases[] = {
      {50, false, true, false, false, 0x50},     {50, false, false, false, false, 0x2000050},
      {1000, true, true, true, true, 0x5101000}, {900, false, true, false, false, 0x900},
      {800, false, true, false, false, 0},       {0, false, true, false, false, 0},
  };
  for (const Case& c : cases) {
    settings.iscsi_rvx_trace_level.value = c.level;
    settings.iscsi_rvx_trace_output_console.value = c.console;
    settings.iscsi_rvx_trace_output_file.value = c.file;
    settings.iscsi_rvx_trace_output_buffered.value = c.buffered;
    settings.iscsi_rvx_trace_output_setlevelonly.value = c.onlyThatLevel;
    EXPECT_EQ(cfg_get_rvx_trace_flags(), c.flags) << c.level;
  }
  settings.iscsi_cli_trace_level.value = 400;
  EXPECT_EQ(cfg_get_cli_trace_level(), 400);
  // 411 is not an accepted level, so the getter answers 0 instead of rounding to 400.
  settings.iscsi_cli_trace_level.value = 411;
  EXPECT_EQ(cfg_get_cli_trace_level(), 0);
}

TEST_F(ConfigTest, ValueTests) {
  // A number is digits only, so "0012" passes and "-1" does not. "1" and "0" count both as numbers
  // and as truth values, whereas empty and null text fail all four tests.
  struct Case {
    const char* text;
    int isTrue, isFalse, isNumber, isString;
  } const cases[] = {
      {"1", 1, 0, 1, 1},     {"TrUe", 1, 0, 0, 1}, {"0", 0, 1, 1, 1},
      {"FALSE", 0, 1, 0, 1}, {"yes", 0, 0, 0, 1},  {"0012", 0, 0, 1, 1},
      {"-1", 0, 0, 0, 1},    {"", 0, 0, 0, 0},     {nullptr, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const char* shown = c.text ? c.text : "(null)";
    EXPECT_EQ(cfg_is_true(c.text), c.isTrue) << shown;
    EXPECT_EQ(cfg_is_false(c.text), c.isFalse) << shown;
    EXPECT_EQ(cfg_is_number(c.text), c.isNumber) << shown;
    EXPECT_EQ(cfg_is_string(c.text), c.isString) << shown;
  }
}

TEST_F(ConfigTest, NameAndValueOfALine) {
  char name[32] = {};
  // The starting text shows that a line without a sign leaves the caller's buffer alone rather
  // than emptying it.
  char value[32] = "kept";
  cfg_get_value(" no sign ", value);
  EXPECT_STREQ(value, "kept");
  // The name ends at the first sign and the value begins after the last, both trimmed; the middle
  // part "b" is lost.
  cfg_get_name(" a = b = c\n", name);
  cfg_get_value(" a = b = c\n", value);
  EXPECT_STREQ(name, "a");
  EXPECT_STREQ(value, "c");
  // A writable array is needed because both trims change the text in place.
  char text[] = "\t x \n";
  cfg_trim_left(text);
  cfg_trim_right(text);
  EXPECT_STREQ(text, "x");
}

class ConfigRewriteTest : public ConfigTest {
 protected:
  std::string path = scratchPath("tarvex.cfg");
};

TEST_F(ConfigRewriteTest, ReplacesEveryOccurrenceAndKeepsOtherLines) {
  // At 302 characters, this line shows that long lines are carried over whole.
  const std::string longLine = "# " + std::string(300, 'c');
  writeText(path,
            "# header\n"
            "\n" +
                longLine +
                "\n"
                "key=old # note\n"
                "  other   =   1  \n"
                "no sign\r\n"
                " = nameless\n"
                "key = older\n");
  // Both "key" lines change and the note behind the first goes. Other entries are written back as
  // "name = value" with single spaces, the nameless line disappears, and a line without a sign
  // keeps even its carriage return.
  EXPECT_EQ(cfg_update_config_file(path.c_str(), "key", "new"), 0);
  EXPECT_EQ(fileText(path), "# header\n\n" + longLine +
                                "\n"
                                "key = new\n"
                                "other = 1\n"
                                "no sign\r\n"
                                "key = new\n");
}

TEST_F(ConfigRewriteTest, AppendsAnAbsentKeyOnALineOfItsOwn) {
  // There is no final newline, so the rewrite has to add one first; otherwise the new key would
  // run on from "a = 1".
  writeText(path, "a = 1");
  EXPECT_EQ(cfg_update_config_file(path.c_str(), kCfgKeyLastBootTime, "12"), 0);
  EXPECT_EQ(fileText(path), "a = 1\ntarvex.cli.last.system.boot.time = 12\n");
}

TEST_F(ConfigRewriteTest, KeepsTheModeAndLeavesNoTemporaryFile) {
  writeText(path, "a = 1\n");
  // The content passes through a temporary file, so the mode has to be carried over to the result
  // explicitly; 0640 makes a lost mode visible.
  chmod(path.c_str(), 0640);
  EXPECT_EQ(cfg_update_config_file(path.c_str(), "a", "2"), 0);
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  // The mask drops the file type bits and keeps the permission, set-id and sticky bits.
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_NE(access(scratchPath(kCfgTemporaryName).c_str(), F_OK), 0);
}

TEST_F(ConfigRewriteTest, DoesNotFollowALinkAtTheTemporaryName) {
  const std::string victim = writeText(scratchPath("victim"), "precious\n");
  // The temporary name is already taken by a link to another file. The rewrite must not write
  // through the link, and must still succeed.
  ASSERT_EQ(symlink(victim.c_str(), scratchPath(kCfgTemporaryName).c_str()), 0);
  writeText(path, "a = 1\n");
  EXPECT_EQ(cfg_update_config_file(path.c_str(), "a", "2"), 0);
  EXPECT_EQ(fileText(victim), "precious\n");
  EXPECT_EQ(fileText(path), "a = 2\n");
}

TEST_F(ConfigRewriteTest, FailureReturns100AndLeavesTheFileAsItWas) {
  const std::string original = "a = 1\n";
  const std::string missing = scratchPath("missing.cfg");
  writeText(path, original);
  // The rejected texts would not read back as one entry: a newline would start a second line, "#"
  // would begin a comment, and "=" in the key would move the split. An empty key, a null value and
  // a path that cannot be opened fail the same way.
  struct Case {
    const char* path;
    const char* key;
    const char* value;
  } const cases[] = {
      {"/nonexistent/tarvex.cfg", "a", "2"},
      {path.c_str(), "a", "2\nb = 3"},
      {path.c_str(), "a", "x # y"},
      {path.c_str(), "a=b", "2"},
      {path.c_str(), "", "2"},
      {path.c_str(), "a", nullptr},
      {missing.c_str(), "a", "2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cfg_update_config_file(c.path, c.key, c.value), 100) << c.key;
    // Checked after every row, including those that name another path.
    EXPECT_EQ(fileText(path), original);
  }
  // A rewrite needs an existing file; it does not create one.
  EXPECT_NE(access(missing.c_str(), F_OK), 0);
}

TEST_F(ConfigRewriteTest, ConcurrentRewritesLoseNothing) {
  // Four processes make 40 rewrites each, 160 in all, on one file.
  constexpr int kWriters = 4;
  constexpr int kRounds = 40;
  writeText(path, "# shared\n");
  std::vector<pid_t> children;
  for (int writer = 0; writer < kWriters; ++writer) {
    // Separate processes share no memory, so the rewrites have to be kept apart by something that
    // works between processes.
    const pid_t child = fork();
    if (child == 0) {
      for (int round = 0; round < kRounds; ++round) {
        const std::string key = "writer." + std::to_string(writer);
        if (cfg_update_config_file(path.c_str(), key.c_str(), std::to_string(round).c_str()) != 0)
          _exit(1);
      }
      // _exit skips the exit handlers and stdio buffers inherited from the parent, so a child
      // neither repeats pending output nor goes on into the remaining tests.
      _exit(0);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    // Starts nonzero so that a failed wait cannot pass for a child that exited with 0.
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_EQ(status, 0);
  }
  // Rounds run from 0 to 39, so each key must end at 39; an overwritten update would leave a
  // missing key or an older number.
  const std::vector<Entry> expected{
      {"writer.0", "39", 0}, {"writer.1", "39", 0}, {"writer.2", "39", 0}, {"writer.3", "39", 0}};
  std::vector<Entry> entries = entriesOf(fileText(path));
  // Which writer appends its key first varies between runs, so line numbers are cleared and the
  // entries sorted by name before comparing.
  for (Entry& entry : entries) entry.line = 0;
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.name < b.name; });
  EXPECT_EQ(entries, expected);
}

}  // namespace
