// The CHAP switches on simulated ports: the argument checks and the rows they fill, and whole
// command lines whose changes a new process finds, with no secret in any output or trace.
#include "commands/chap_switches.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/ids.h"
#include "commands/command_frame.h"
#include "commands/registry.h"
#include "control/sim_control.h"
#include "core/core_errors.h"
#include "framework/cmdline_parser.h"
#include "params/chap_param_table.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "support/loaded_ports_console.h"
#include "support/scratch.h"
#include "support/tarvex_run.h"
#include "targets/tgt_param_table.h"

namespace {

/// The RAM slot of the target that the lines link.
constexpr uint32_t kLinkedSlot = 3;

class ChapSwitches : public LoadedPortsConsoleTest {
 protected:
  void TearDown() override {
    freeAllCmdTbl();
    cl_clearCommandPendingValues();
    FW_clearParamTbl(paramTable);
    LoadedPortsConsoleTest::TearDown();
  }
  static uint32_t check(uint32_t (*handler)(uint32_t, char**), std::vector<std::string> texts) {
    std::vector<char*> arguments;
    for (std::string& text : texts) arguments.push_back(text.data());
    arguments.push_back(nullptr);
    return handler(static_cast<uint32_t>(texts.size()), arguments.data());
  }
  static const char* pending(uint32_t row) {
    return static_cast<const char*>(ChapParam[row].value);
  }
};

TEST_F(ChapSwitches, ArgumentCountsNamesAndNumbersAreChecked) {
  const std::string port = std::to_string(current(kModelJ339).tableInst);
  struct Case {
    uint32_t (*handler)(uint32_t, char**);
    std::vector<std::string> texts;
    uint32_t result;
  };
  const Case cases[] = {
      {cl_linkCHAP_params, {port, "1", "3", "TGTBCA"}, CORE_ERR_INV},
      {cl_linkCHAP_params, {port, "1", "3", "BCA", "on"}, CORE_ERR_INV},
      {cl_linkCHAP_params, {port, "1", "600"}, 1},
      {cl_linkCHAP_params, {"40", "1", "3", "TGTBCA", "on"}, CORE_ERR_INV},
      {cl_linkCHAP_params, {port, "1", "3"}, 0},
      {cl_linkCHAP_params, {port, "128", "3"}, 1},
      {cl_defBIDI_params, {port, "a", "b"}, CORE_ERR_INV},
      {cl_edCHAP_params, {port}, CORE_ERR_NO_PAIR},
      {cl_edCHAP_params, {port, "1", "CNAME"}, CORE_ERR_NO_PAIR},
      {cl_edCHAP_params, {port, "1", "NOSUCH", "x"}, CORE_ERR_INV},
      {cl_edCHAP_params, {port, "2"}, 0},
      {cl_delCHAP_params, {}, CORE_ERR_NO_HBA},
      {cl_delCHAP_params, {port, "1", "2"}, CORE_ERR_INV},
      {cl_addCHAP_params, {port, "name"}, CORE_ERR_INV},
      {cl_addCHAP_params, {port, "name", "0a1g", "hex"}, CORE_ERR_INV},
      {cl_displayCHAP_params, {}, 0},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& text : c.texts) line += text + " ";
    EXPECT_EQ(check(c.handler, c.texts), c.result) << line;
    cl_clearCommandPendingValues();
  }
  // A refused port stores nothing in the target rows.
  EXPECT_EQ(TgtParam[TGTISCSIO_Bidi_CHAP_Authentication].value, nullptr);
}

TEST_F(ChapSwitches, TheChapEntryNumberDoesNotOutliveItsCommand) {
  // A -CE left behind would become the CHAP entry of a later send-target add on the same run.
  const std::string port = std::to_string(current(kModelY623).tableInst);
  struct Case {
    uint32_t (*params)(uint32_t, char**);
    uint32_t (*handler)();
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {cl_linkCHAP_params, cl_linkCHAP, {port, "1", "600"}},
      {cl_linkCHAP_params, cl_linkCHAP, {port, "1", "3", "BCA", "on"}},
      {cl_linkCHAP_params, cl_linkCHAP, {port, "1", "3"}},
      {cl_edCHAP_params, cl_edCHAP, {port, "1", "NOSUCH", "x"}},
      {cl_edCHAP_params, cl_edCHAP, {port, "1"}},
      {cl_delCHAP_params, cl_delCHAP, {port, "128"}},
      {cl_delCHAP_params, cl_delCHAP, {port, "1"}},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& text : c.texts) line += text + " ";
    if (check(c.params, c.texts) == 0) c.handler();
    EXPECT_EQ(paramTable[kOptChapEntry].value, nullptr) << line;
    cl_clearCommandPendingValues();
  }
}

/// Runs one whole command line in this process and empties the parameter tables after it, as
/// the command-line export does between lines.
uint32_t runLine(std::vector<std::string> words) {
  words.insert(words.begin(), "tarvex");
  std::vector<char*> vector;
  for (std::string& word : words) vector.push_back(word.data());
  const uint32_t result =
      parseCmdLine(static_cast<uint32_t>(vector.size()), vector.data(), paramTable);
  cl_clearCommandPendingValues();
  return result;
}

/// The cached CHAP entry of port `instance` named `name`, or null.
const ChapEntry* entryNamed(uint32_t instance, const std::string& name) {
  for (const auto& slot : HBA_getHBA(static_cast<int32_t>(instance))->ChapTbl.ct) {
    if (slot && !slot->deleted && name == reinterpret_cast<const char*>(slot->ce.ChapName)) {
      return &slot->ce;
    }
  }
  return nullptr;
}

TEST_F(ChapSwitches, HexAndBidiChoicesDoNotOutliveTheirLine) {
  // A later line of the same run must neither decode its secret as hex nor make a BIDI entry
  // because an earlier line, refused or not, asked for it.
  initAllCmdTbl();
  const uint32_t instance = current(kModelY623).tableInst;
  const std::string port = std::to_string(instance);
  struct Line {
    std::vector<std::string> words;
    uint32_t result;
  };
  struct Case {
    const char* name;
    Line first;
    Line second;
    const char* entry;  ///< after the second line: not BIDI, and its secret this long
    uint8_t secretLength;
  };
  const Case cases[] = {
      {"hex add, then an edit",
       {{"-addchap", port, "hexed", "0a1b", "HEX"}, 0},
       {{"-edchap", port, "1", "CSECRET", "abcd"}, 0},
       "hexed",
       4},
      {"refused hex add, then an edit",
       {{"-addchap", port, "bad", "0a1g", "HEX"}, CORE_ERR_INV},
       {{"-edchap", port, "1", "CSECRET", "12345678"}, 0},
       "hexed",
       8},
      {"BIDI add, then a plain add",
       {{"-addchap", port, "bidi", "first-secret", "-BIDI"}, 0},
       {{"-addchap", port, "plain", "second-secret"}, 0},
       "plain",
       13},
      {"refused BIDI add, then a plain add",
       {{"-addchap", port, "lone", "-BIDI"}, CORE_ERR_INV},
       {{"-addchap", port, "later", "third-secret"}, 0},
       "later",
       12},
      // Last: the default BIDI entry becomes entry 1 of the display.
      {"hex edit, then a default BIDI secret of odd length",
       {{"-edchap", port, "1", "CSECRET", "0a0b0c", "-CEINHEX", "1"}, 0},
       {{"-defbidi", port, "abc"}, 0},
       "hexed",
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(runLine(c.first.words), c.first.result);
    EXPECT_EQ(paramTable[kOptChapEntryInHex].value, nullptr);
    EXPECT_EQ(paramTable[kOptBidi].value, nullptr);
    ASSERT_EQ(runLine(c.second.words), c.second.result);
    const ChapEntry* entry = entryNamed(instance, c.entry);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->ChapSecretLength, c.secretLength);
    EXPECT_EQ(entry->Flags & kChapBidi, 0);
  }
  // The option given on its own line still counts there.
  const ChapEntry* bidi = entryNamed(instance, "bidi");
  ASSERT_NE(bidi, nullptr);
  EXPECT_NE(bidi->Flags & kChapBidi, 0);
}

TEST_F(ChapSwitches, AddAndDefaultBidiFillTheChapRows) {
  const std::string port = std::to_string(current(kModelY623).tableInst);
  EXPECT_EQ(check(cl_addCHAP_params, {port, "name", "0a1B", "Hex"}), 0u);
  EXPECT_TRUE(hbaChap_secretInHex());
  EXPECT_STREQ(pending(kChapParamName), "name");
  EXPECT_EQ(*static_cast<const uint32_t*>(ChapParam[kChapParamBidi].value), 2u);  // off

  EXPECT_EQ(check(cl_addCHAP_params, {port, "name", "0a1B", "other"}), 0u);
  EXPECT_FALSE(hbaChap_secretInHex());

  EXPECT_EQ(check(cl_defBIDI_params, {port, "bidi-secret-1"}), 0u);
  EXPECT_STREQ(pending(kChapParamName), "");
  EXPECT_STREQ(pending(kChapParamSecret), "bidi-secret-1");
}

/// Runs tarvex in a new process on this case's simulated host.
ProgramRun tarvexLine(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "tarvex");
  return runProgram(simctl::runnerPath(), arguments);
}

/// Makes the simulated host's tarvex.cfg trace everything, in the application and the device
/// library, to the console and to files.
void traceEverything() {
  ASSERT_EQ(tarvexLine({"-ver"}).status, 0);
  const std::string config = std::string(getenv("TARVSIM_DIR")) + "/tarvex.cfg";
  writeText(config, fileText(config) +
                        "iscsi.cli.trace.level = 1001\n"
                        "iscsi.cli.trace.output.file = 1\n"
                        "iscsi.rvx.trace.level = 1001\n"
                        "iscsi.rvx.trace.output.console = 1\n"
                        "iscsi.rvx.trace.output.file = 1\n");
}

}  // namespace

TEST(ChapSwitchLines, EntriesAreAddedLinkedEditedAndDeletedOnEachGenerationWithoutShowingSecrets) {
  constexpr const char* kSecret = "Zq7-secret-4all";
  constexpr const char* kEdited = "Yp8-changed-4all";
  // Instance 0 is a converged Y512 (driver port 0), instance 10 a first-generation J339.
  for (const auto& [instance, driverPort] : {std::pair{"0", 0u}, std::pair{"10", 10u}}) {
    SCOPED_TRACE(instance);
    ASSERT_TRUE(simctl::addTarget(driverPort, kLinkedSlot, 0));
    ProgramRun run = tarvexLine({"-addchap", instance, "first", kSecret});
    ASSERT_EQ(run.status, 0) << run.text;
    run = tarvexLine({"-dspchap", instance});
    ASSERT_EQ(run.status, 0) << run.text;
    EXPECT_NE(run.out.find("Entry: 1\n    Name: first\n    Secret: " + std::string(15, '*')),
              std::string::npos)
        << run.text;

    run = tarvexLine({"-linkchap", instance, "1", std::to_string(kLinkedSlot), "TGTBCA", "on"});
    ASSERT_EQ(run.status, 0) << run.text;
    EXPECT_NE(run.out.find("Successfully assigned CHAP to target.\n"), std::string::npos);
    run = tarvexLine({"-chapmap", instance});
    EXPECT_NE(run.out.find("Target ID: 3 IP: 192.0.2.100 Port: 3260\n"), std::string::npos)
        << run.text;
    EXPECT_NE(run.out.find("    Name: first\n"), std::string::npos) << run.text;
    EXPECT_NE(run.out.find("    This target uses a BIDI Chap Entry\n"), std::string::npos);
    // Without a port every port's map is shown under its heading.
    run = tarvexLine({"-chapmap"});
    EXPECT_EQ(run.status, 0) << run.text;
    EXPECT_NE(run.out.find("\ninst " + std::string(instance) +
                           " *** CHAP MAP(s) ***\nTargets configured for CHAP:\n"
                           "Target ID: 3 IP: 192.0.2.100 Port: 3260\n"),
              std::string::npos)
        << run.text;
    EXPECT_NE(run.out.find("\ninst 1 *** CHAP MAP(s) ***\nTargets configured for CHAP:\n"
                           "No Targets mapped to CHAP entries.\n"),
              std::string::npos)
        << run.text;

    run = tarvexLine({"-edchap", instance, "1", "CNAME", "renamed", "CSECRET", kEdited});
    ASSERT_EQ(run.status, 0) << run.text;
    run = tarvexLine({"-dspchap", instance});
    EXPECT_NE(run.out.find("    Name: renamed\n"), std::string::npos) << run.text;
    run = tarvexLine({"-edchap", instance, "7", "CNAME", "x"});
    EXPECT_EQ(run.status, static_cast<int>(CORE_ERR_INV)) << run.text;

    run = tarvexLine({"-delchap", instance, "1"});
    ASSERT_EQ(run.status, 0) << run.text;
    run = tarvexLine({"-dspchap", instance});
    EXPECT_NE(run.out.find("CHAP table is empty.\n"), std::string::npos) << run.text;
    run = tarvexLine({"-chapmap", instance});
    EXPECT_NE(run.out.find("No Targets mapped to CHAP entries.\n"), std::string::npos) << run.text;
  }
}

TEST(ChapSwitchLines, DefaultBidiEntryIsSetAndAnEmptySecretRemovesItForGood) {
  ProgramRun run = tarvexLine({"-defbidi", "4", "bidi-secret-7"});
  ASSERT_EQ(run.status, 0) << run.text;
  run = tarvexLine({"-dspchap", "4"});
  EXPECT_NE(
      run.out.find("Entry: 1 (DEFAULT BIDI CHAP entry)\n    Name: \n    Secret: *************\n"
                   "    This is a BIDI Chap Entry\n"),
      std::string::npos)
      << run.text;
  run = tarvexLine({"-defbidi", "4", ""});
  ASSERT_EQ(run.status, 0) << run.text;
  EXPECT_NE(run.out.find("CHAP Secret entered is NULL, removing default BIDI entry.\n"),
            std::string::npos);
  run = tarvexLine({"-dspchap", "4"});
  EXPECT_NE(run.out.find("CHAP table is empty.\n"), std::string::npos) << run.text;
}

TEST(ChapSwitchLines, NoSecretReachesOutputTraceConfigOrDiscoveryFilesAtTheHighestLevel) {
  traceEverything();
  constexpr const char* kSecret = "Xr5-hidden-4all";
  constexpr const char* kBidi = "Wq3-bidi-secret";
  std::string seen;
  for (const std::vector<std::string>& line :
       {std::vector<std::string>{"-addchap", "0", "traced", kSecret},
        {"-defbidi", "0", kBidi},
        {"-edchap", "0", "2", "CSECRET", kSecret},
        {"-dspchap"},
        {"-chapmap", "0"},
        {"-delchap", "0", "2"},
        {"-defbidi", "0", ""}}) {
    const ProgramRun run = tarvexLine(line);
    EXPECT_EQ(run.status, 0) << line[0] << "\n" << run.text;
    seen += run.text;
  }
  // The case's folder holds the outputs and the trace files; the simulated host's folder inside
  // it holds the config and discovery files beside the adapters' own memory, which keeps the
  // secret as an adapter does.
  const std::string host = getenv("TARVSIM_DIR");
  std::error_code error;
  for (const auto& file : std::filesystem::recursive_directory_iterator(scratchPath(""), error)) {
    const std::string path = file.path().string();
    const bool hostFile = path.rfind(host, 0) == 0;
    if (!file.is_regular_file() || (hostFile && file.path().extension() != ".cfg")) continue;
    seen += fileText(path);
  }
  EXPECT_NE(seen.find("RVSetCHAPTableEntry"), std::string::npos);
  EXPECT_NE(seen.find("Secret: ***************"), std::string::npos);
  EXPECT_EQ(seen.find(kSecret), std::string::npos);
  EXPECT_EQ(seen.find(kBidi), std::string::npos);
}
