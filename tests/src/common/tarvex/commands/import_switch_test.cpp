/*
 * Runs the import switch against host files that the tests write themselves from the loaded ports.
 * The arguments pass through the parameter handler and then the handler, which reads the file and
 * carries the chosen sets from a source port in it to the destination ports. Tests save the host
 * first, then change the ports, the user or the file, and import. Whether a port was touched is
 * judged by the simulator's request counts or by the values in memory, and the printed lines tell
 * the outcome for each destination.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "adapter/refresh.h"
#include "base/ids.h"
#include "commands/hostconfig_switches.h"
#include "control/sim_control.h"
#include "core/core_errors.h"
#include "hostconfig/host_writer.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "support/loaded_ports_console.h"
#include "support/scratch.h"

namespace {

/// The instance of the `nth` loaded port of `model`, or -1.
int32_t instanceOf(int32_t model, int32_t nth = 0) {
  // Empty slots are skipped, and nth is lowered at matching ports alone. With nth 1 the first
  // match lowers it to 0 and the second is returned.
  for (int32_t slot = 0; slot < kMaxPorts; ++slot) {
    const hbaEntry_t* hba = HBA_getHBA(slot);
    if (hba != nullptr && hba->hbaModel == static_cast<uint32_t>(model) && nth-- == 0) return slot;
  }
  return -1;
}

/// The driver requests of every port so far.
std::vector<int64_t> requestsOfEveryPort() {
  // Indexed by the simulator's port number, not by table slot. Equal lists before and after a
  // command mean that it sent no request at all, not even a read.
  std::vector<int64_t> counts;
  for (uint32_t port = 0; port < simctl::portCount(); ++port) {
    counts.push_back(simctl::requestCount(port));
  }
  return counts;
}

class ImportSwitch : public LoadedPortsConsoleTest {
 protected:
  void SetUp() override {
    LoadedPortsConsoleTest::SetUp();
    // The path is set here but the file is not written, so a test that needs it calls saveHost
    // first.
    file_ = scratchPath("host.xml");
  }
  /// The host's configuration as the ports hold it in memory.
  void saveHost() { ASSERT_EQ(hbaImport_writeHostFile(file_.c_str()), 0); }
  /// The arguments through the parameter handler, then the handler.
  static uint32_t import(const std::string& destinations, const std::string& source,
                         const char* letters, const std::string& file) {
    // The handler takes writable pointers, so the words are held in local strings that live until
    // both calls are done.
    std::vector<std::string> words{destinations, source, letters, file};
    std::vector<char*> arguments;
    for (std::string& word : words) arguments.push_back(word.data());
    const uint32_t checked = cl_importHba_params(4, arguments.data());
    return checked != 0 ? checked : cl_importHba();
  }
  static std::string text(int32_t number) { return std::to_string(number); }
  std::string file_;
};

TEST_F(ImportSwitch, TheArgumentsAreCheckedBeforeAnyFileIsRead) {
  std::vector<std::string> words{"ALL", "0", "A", "none.xml"};
  std::vector<char*> arguments;
  for (std::string& word : words) arguments.push_back(word.data());
  // The array holds four pointers in both calls. A count of five must therefore be refused before
  // a fifth argument is read.
  EXPECT_EQ(cl_importHba_params(3, arguments.data()), uint32_t{CORE_ERR_INV});
  EXPECT_EQ(cl_importHba_params(5, arguments.data()), uint32_t{CORE_ERR_INV});
  // H is refused together with B or A and when repeated, and a lower-case letter is not taken for
  // its capital.
  for (const char* letters : {"BH", "HH", "AH", "X", "h"}) {
    SCOPED_TRACE(letters);
    EXPECT_EQ(import("ALL", "0", letters, file_), uint32_t{CORE_ERR_INV});
  }
  // The list has an empty element and one that is no number.
  EXPECT_EQ(import("1,,x", "0", "H", file_), uint32_t{CORE_ERR_INV});
  // The host file was not written in this test, and the results above are argument errors, not the
  // file error.
  EXPECT_FALSE(shows("About to import"));
}

TEST_F(ImportSwitch, AllWithoutPortsSaysNoneWereDetected) {
  // The file is written while the ports are still in the table. It is complete, so the empty table
  // is the one reason for the refusal.
  saveHost();
  HBA_cleanHBATable();
  EXPECT_EQ(import("ALL", "0", "A", file_), uint32_t{CORE_ERR_NO_HBA});
  EXPECT_TRUE(shows("No hbas were detected by tarvex\n"));
}

TEST_F(ImportSwitch, OnlyTheNamedPortsThatArePresentAreImportedOnto) {
  saveHost();
  const int32_t port = instanceOf(kModelJ327);
  // Neither slot holds a port, so nothing is left to import onto. The semicolon separates ports
  // just as the comma does below.
  EXPECT_EQ(import("40;41", text(port), "H", file_), uint32_t{CORE_ERR_INV});
  EXPECT_TRUE(shows("The hbas specified by user were not detected by tarvex\n"));
  clearPrinted();
  // One absent port beside a present one is passed over, and the result is still 0.
  EXPECT_EQ(import("40," + text(port), text(port), "H", file_), 0u);
  const std::string line = "from file hba inst " + text(port) + " to hba inst " + text(port);
  EXPECT_TRUE(showsInOrder(
      "", {("About to import " + line).c_str(), ("Successful import " + line).c_str()}));
  // The first and the last occurrence are the same, so one import was announced and none for the
  // absent port 40.
  EXPECT_EQ(printed().find("About to import"), printed().rfind("About to import"));
}

TEST_F(ImportSwitch, ASourceBeyondTheFileGives149ForEveryDestination) {
  saveHost();
  int32_t ports = 0;
  while (HBA_getHBA(ports) != nullptr) ++ports;
  // The loop stops at the first empty slot, which is one past the last port: with ports in slots 0
  // to 4 the source would be 5.
  const std::string source = text(ports);
  EXPECT_EQ(import("0,1", source, "H", file_), uint32_t{CORE_ERR_INVALID_SOURCE_HBA});
  EXPECT_TRUE(showsInOrder("", {"Unsuccessful import from file hba inst", "to hba inst 0",
                                "Unsuccessful import from file hba inst", "to hba inst 1"}));
}

TEST_F(ImportSwitch, AnUnreadableFileChangesNoPort) {
  saveHost();
  const std::string whole = fileText(file_);
  // The start of a good file, cut off after 700 characters, against a file whose tags close in the
  // wrong order and one that does not exist.
  const std::string truncated = writeText(scratchPath("truncated.xml"), whole.substr(0, 700));
  const std::string malformed =
      writeText(scratchPath("malformed.xml"), "<Host><hba><port></hba></port></Host>\n");
  for (const std::string& file : {truncated, malformed, scratchPath("missing.xml")}) {
    SCOPED_TRACE(file);
    clearPrinted();
    const std::vector<int64_t> before = requestsOfEveryPort();
    EXPECT_EQ(import("ALL", "0", "A", file), uint32_t{CORE_ERR_INVFILE});
    // The counts cover every port, so the failure must come before the first request to any
    // destination.
    EXPECT_EQ(requestsOfEveryPort(), before);
    EXPECT_TRUE(shows("Unsuccessful import from file hba inst 0 to hba inst 0\n"));
    EXPECT_FALSE(shows("Successful import"));
  }
}

TEST_F(ImportSwitch, AUserWithoutWritePrivilegeChangesNoPort) {
  saveHost();
  const int32_t port = instanceOf(kModelJ339);
  for (const char* letters : {"A", "HNIF", "T"}) {
    SCOPED_TRACE(letters);
    clearPrinted();
    const std::vector<int64_t> before = requestsOfEveryPort();
    // The counts were taken before this change of user, and root is back before any check, so
    // nothing but the import runs as guest.
    setenv("TARVSIM_USER", "guest", 1);
    EXPECT_EQ(import(text(port), text(port), letters, file_),
              uint32_t{CORE_ERR_USER_NOT_PRIVILEGED_FOR_OPERATION});
    setenv("TARVSIM_USER", "root", 1);
    EXPECT_EQ(requestsOfEveryPort(), before);
    EXPECT_TRUE(shows("Unsuccessful import from file hba inst"));
    // Reads the port again as root, so values from a refused import do not stay in memory for the
    // next letters. This may send requests of its own, which is why each round takes new counts.
    HBA_RefreshByInst(static_cast<uint32_t>(port));
  }
}

TEST_F(ImportSwitch, AModelPairTheRuleCannotCarryIsSkippedAndTheOthersStillRun) {
  const int32_t source = instanceOf(kModelY512);
  const int32_t refused = instanceOf(kModelJ339);
  const int32_t accepted = instanceOf(kModelY512, 1);
  saveHost();
  const auto refusedPort = static_cast<uint32_t>(HBA_getHBA(refused)->driverInst);
  const int64_t before = simctl::requestCount(refusedPort);
  // The refused port is named first, so the second import shows that the loop goes on. The result
  // still reports the refusal, although the last import succeeded.
  EXPECT_EQ(import(text(refused) + "," + text(accepted), text(source), "H", file_),
            uint32_t{CORE_ERR_INV});
  EXPECT_EQ(simctl::requestCount(refusedPort), before);
  // The expected lines name the source as instance 0, so the first port of that model has to sit
  // in slot 0. They must match the printed wording letter for letter.
  EXPECT_TRUE(showsInOrder(
      "",
      {"OPERATION NOT DEFINED for one or more chip family; source hba chip family 6102 (inst 0) "
       "not equal to destination hba hip family 3339",
       "Skipping import\n",
       ("Unsuccessful import from file hba inst 0 to hba inst " + text(refused)).c_str(),
       ("Successful import from file hba inst 0 to hba inst " + text(accepted)).c_str()}));
}

TEST_F(ImportSwitch, BetweenDifferentModelsOnlyTheSetsTheRuleKeepsAreCopied) {
  // The J315's MTU differs in the file only; F does not carry from a J315 onto a J327.
  const int32_t older = instanceOf(kModelJ315);
  const int32_t port = instanceOf(kModelJ327);
  const int32_t twin = instanceOf(kModelJ327, 1);
  const uint16_t mtu = HBA_getHBA(port)->IFW->IFW_image.EthernetMTU;
  // Picks a value that differs from the port's own in either case: 9000 becomes 1500, and anything
  // else becomes 9000.
  const uint16_t other = mtu == 9000 ? 1500 : 9000;
  HBA_getHBA(older)->IFW->IFW_image.EthernetMTU = other;
  HBA_getHBA(twin)->IFW->IFW_image.EthernetMTU = other;
  saveHost();
  // The changed value was needed in memory just for the save. The file keeps it, while this port
  // goes back to what its adapter holds.
  HBA_RefreshByInst(static_cast<uint32_t>(twin));

  // The result is 0 even though the set was left out, so only the unchanged MTU shows it.
  EXPECT_EQ(import(text(port), text(older), "F", file_), 0u);
  EXPECT_EQ(HBA_getHBA(port)->IFW->IFW_image.EthernetMTU, mtu);
  // The same letter from a port of the same model does bring the file's value over. Without this
  // step, the unchanged MTU above could also mean that F never carries it.
  EXPECT_EQ(import(text(port), text(twin), "F", file_), 0u);
  EXPECT_EQ(HBA_getHBA(port)->IFW->IFW_image.EthernetMTU, other);
}

}  // namespace
