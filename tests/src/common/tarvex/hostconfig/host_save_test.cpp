// The three ways to save the host: the -save switch, the menu's prompt and the exports.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/hostconfig_switches.h"
#include "control/sim_control.h"
#include "core/core_errors.h"
#include "hostconfig/host_writer.h"
#include "support/loaded_ports_console.h"
#include "support/scratch.h"
#include "support/tarvex_run.h"
#include "tarv/tarv.h"

namespace {

/// Runs the built tarvex in a new process on this case's simulated host.
ProgramRun runTarvex(const std::vector<std::string>& arguments) {
  // The tarvex program is expected in the same folder as the runner, so its path is the runner's
  // path with the last part replaced.
  const std::string tarvex =
      (std::filesystem::path(simctl::runnerPath()).parent_path() / "tarvex").string();
  return runProgram(tarvex, arguments);
}

bool holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

size_t countOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  // Each search starts one character after the last match, so overlapping matches count too: "aa"
  // occurs twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST(SaveSwitch, SavesEveryPortAndTellsTheOutcome) {
  const std::string path = scratchPath("host.xml");
  const ProgramRun run = runTarvex({"-save", path});
  EXPECT_EQ(run.status, 0) << run.text;
  EXPECT_TRUE(holds(run.out, "Successfully saved Host info to file " + path + ".\n"));
  const std::string document = fileText(path);
  // The simulated host's eleven ports, each followed by its comment.
  EXPECT_EQ(countOf(document, "  <hba>\n"), 11u);
  // End comments are numbered from 0, so the eleventh port closes with No. 10 and is followed
  // directly by the end of the host.
  EXPECT_TRUE(holds(document, "</hba>\n<!-- End HBA No. 0 -->\n  <hba>"));
  EXPECT_TRUE(holds(document, "</hba>\n<!-- End HBA No. 10 -->\n</Host>\n"));
}

TEST(SaveSwitch, CarriesWhatOtherCommandsChangedButNoSecret) {
  // Each command runs in a process of its own, so the save can show a change only if the simulated
  // host kept it between processes.
  ASSERT_EQ(runTarvex({"-addchap", "0", "init&user", "SecretWord1234"}).status, 0);
  ASSERT_EQ(
      runTarvex({"-pa", "7", "192.0.2.100", "-INAME", "iqn.2026-01.example.store:disk0"}).status,
      0);
  ASSERT_EQ(runTarvex({"-n", "7", "KATO", "40"}).status, 0);
  const std::string path = scratchPath("changed.xml");
  ASSERT_EQ(runTarvex({"-save", path}).status, 0);
  const std::string document = fileText(path);
  // Everything before the first end comment belongs to port 0, the port that got the CHAP entry.
  const std::string first = document.substr(0, document.find("<!-- End HBA No. 0 -->"));
  EXPECT_TRUE(holds(first,
                    "<sChapName>init&amp;user</sChapName>\n"
                    "          <aChapSecret></aChapSecret>\n"
                    "          <bChapSecretLength>00</bChapSecretLength>\n"));
  // Port 7's section lies between the end comments of ports 6 and 7, so a match in it cannot come
  // from another port.
  const size_t seventh = document.find("<!-- End HBA No. 6 -->");
  const std::string port7 =
      document.substr(seventh, document.find("<!-- End HBA No. 7 -->") - seventh);
  // 40 is 0x28, and the two-byte field is written high byte first, which gives 00,28.
  EXPECT_TRUE(holds(port7, "<bkeepAliveTimeout>00,28</bkeepAliveTimeout>"));
  EXPECT_TRUE(holds(port7, "<TargetEntry>\n          <bTargetID>00,02</bTargetID>\n"));
  EXPECT_TRUE(holds(port7, "<siSCSIName>iqn.2026-01.example.store:disk0</siSCSIName>"));
  // The secret neither as text nor as its bytes ("Secr").
  EXPECT_FALSE(holds(document, "SecretWord1234"));
  EXPECT_FALSE(holds(document, "53,65,63,72"));
  // GTEST_SKIP returns from the case, so it stands after the checks that can do without xmllint.
  if (access("/usr/bin/xmllint", X_OK) != 0) GTEST_SKIP() << "no xmllint";
  const ProgramRun lint = runProgram("/usr/bin/xmllint", {"--noout", path});
  EXPECT_EQ(lint.status, 0) << lint.text;
}

TEST(SaveSwitch, ArgumentsAndFailuresGiveTheirCodesAndMessages) {
  const std::string folder = scratchPath("folder");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  // A null message means that only the exit status and the absence of a success line are checked.
  // FOLDER stands for the scratch folder, whose path is known only at run time. /dev/full can be
  // opened but refuses every write, so it reaches the later of the two failures.
  const struct {
    std::vector<std::string> arguments;
    int status;
    const char* message;
  } cases[] = {
      {{"-save"}, CORE_ERR_INV, nullptr},
      {{"-save", "one.xml", "two.xml"}, CORE_ERR_INV, nullptr},
      {{"-save", folder},
       CORE_ERR_INVFILE,
       "Unable to open FOLDER for writing.\nFailed to save Host info to file FOLDER.\n"},
      {{"-save", "/dev/full"},
       CORE_ERR_WRITE_FAILED,
       "Failed to save Host info to file /dev/full.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    const ProgramRun run = runTarvex(c.arguments);
    EXPECT_EQ(run.status, c.status) << run.text;
    if (c.message != nullptr) {
      std::string message = c.message;
      // The search starts again from the front after each replacement. It ends because the
      // inserted path does not itself contain FOLDER in capitals.
      for (size_t at = message.find("FOLDER"); at != std::string::npos;
           at = message.find("FOLDER")) {
        message.replace(at, 6, folder);
      }
      EXPECT_TRUE(holds(run.out, message)) << run.text;
    }
    EXPECT_FALSE(holds(run.out, "Successfully"));
  }
  // With two names the command is refused before it writes, so the first name must not have
  // received a document.
  EXPECT_EQ(fileText("one.xml"), "");
}

// These cases call the save functions inside the test process, with typed input and captured
// output, instead of starting tarvex.
class SavePromptTest : public LoadedPortsConsoleTest {};

TEST_F(SavePromptTest, SaveSwitchWithoutFileNameSaysSo) {
  // The handler takes the name from the option table, so the entry has to be unset for the null
  // case to be reached.
  ASSERT_EQ(paramTable[kOptSaveFile].value, nullptr);
  EXPECT_EQ(cl_saveHost(), uint32_t{CORE_ERR_INVFILE});
  EXPECT_TRUE(showsInOrder("Invalid file name: NULL.\n", {"Failed to save Host info to file.\n"}));
}

TEST_F(SavePromptTest, AsksForTheNameThenSaves) {
  const std::string path = scratchPath("menu.xml");
  typeInput(path + "\n");
  EXPECT_EQ(hbaImport_SaveHostToFile(), 0u);
  EXPECT_TRUE(showsInOrder("What is the filename you would like to save this Host to? ",
                           {"Successfully saved Host info to file "}));
  EXPECT_TRUE(holds(fileText(path), "<!-- End HBA No. 10 -->"));
}

TEST_F(SavePromptTest, EmptyAnswerIsAnInvalidNameAndEndOfInputSavesNothing) {
  // An empty line is an answer and gives the invalid-file code, while input that ends without a
  // line gives CORE_ERR_INV.
  typeInput("\n");
  EXPECT_EQ(hbaImport_SaveHostToFile(), uint32_t{CORE_ERR_INVFILE});
  EXPECT_TRUE(showsInOrder("That filename is invalid.\n", {"Failed to save Host info to file"}));
  typeInput("");
  EXPECT_EQ(hbaImport_SaveHostToFile(), uint32_t{CORE_ERR_INV});
}

TEST_F(SavePromptTest, NameLongerThanThePromptTakesIsRefusedNotCut) {
  const std::string name = scratchPath("");
  // Fills the path up to exactly 255 characters: a folder path of 40 gets 215 letters. The folder
  // path must be shorter than 255, as the subtraction is unsigned. The typed name has one
  // character more, so a prompt that cut it would create this very file.
  const std::string longest = name + std::string(255 - name.size(), 'n');
  typeInput(longest + "x\n");
  EXPECT_EQ(hbaImport_SaveHostToFile(), uint32_t{CORE_ERR_INVFILE});
  EXPECT_TRUE(shows("That filename is invalid.\n"));
  EXPECT_EQ(fileText(longest), "");
}

TEST_F(SavePromptTest, ExportsSaveIntoTheNamedOrAskedFile) {
  // A null name is refused as a bad parameter, while the empty string below gets as far as the
  // file name check.
  EXPECT_EQ(tarv_ExportHostConfiguration(nullptr), TARV_STATUS_INVALID_CALL_PARAMETER);
  const std::string path = scratchPath("export.xml");
  EXPECT_EQ(tarv_ExportHostConfiguration(path.c_str()), 0);
  EXPECT_TRUE(holds(fileText(path), "<Host>\n  <hba>\n"));
  EXPECT_EQ(tarv_ExportHostConfiguration(""), CORE_ERR_INVFILE);

  const std::string asked = scratchPath("asked.xml");
  typeInput(asked + "\n");
  EXPECT_EQ(tarv_SaveHostConfigurationInteractive(3), 0);
  // The instance passed in stays the current one after the save.
  EXPECT_EQ(HBA_getCurrentInstance(), 3);
  // Choosing instance 3 does not narrow the save: both files hold the whole host, and nothing
  // changed between them.
  EXPECT_EQ(fileText(asked), fileText(path));
}

}  // namespace
