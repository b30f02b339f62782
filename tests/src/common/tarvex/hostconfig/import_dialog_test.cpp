// The interactive import on the simulated host's eleven ports, with typed answers: instances 0 and
// 1 are Y512, 2 and 3 Y623, 4 and 5 Y734, 6 J315, 7 and 8 J327, 9 and 10 J339.
#include "hostconfig/import_dialog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "adapter/refresh.h"
#include "base/ids.h"
#include "control/sim_control.h"
#include "core/core_errors.h"
#include "hostconfig/host_writer.h"
#include "hostconfig/import_sets.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "support/loaded_ports_console.h"
#include "support/scratch.h"

namespace {

// These constants count from 0, while the dialog prints and reads port numbers from 1: instance 7
// appears as "hba: 8".
constexpr uint32_t kJ315 = 6;
constexpr uint32_t kJ327 = 7;
constexpr uint32_t kJ339 = 9;
// Tested in IPv6Options, whereas kIPv6AutoAddress belongs to IPv6AddOptions. A source with the
// first set and the second clear has a fixed IPv6 address.
constexpr uint16_t kIPv6On = 0x8000;
constexpr uint16_t kIPv6AutoAddress = 0x2;

/// Seven answers to the set questions, "y" for each letter of `letters`.
std::string sets(const char* letters) {
  std::string answers;
  // The answers follow the order in which the dialog asks, not the order of the argument, so "HT"
  // and "TH" give the same input.
  for (char letter : kImportSetLetters) {
    answers += strchr(letters, letter) != nullptr ? "y\n" : "n\n";
  }
  return answers;
}

size_t occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Runs the dialog on records built in memory, so most cases need no host file. A case adds its
// records, sets the current port and passes all answers to run as one text. The current port, the
// option table and the selection are state shared with the code under test.
class ImportDialog : public LoadedPortsConsoleTest {
 protected:
  void SetUp() override {
    LoadedPortsConsoleTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be checked
    // for here.
    if (HasFatalFailure()) return;
    // The option table holds a pointer to this text, which must therefore outlive SetUp.
    static char on[] = "on";
    paramTable[kOptInteractive].value = on;
  }
  void TearDown() override {
    // The option table and the selection outlast the fixture object, so they are reset before the
    // next case can see them.
    paramTable[kOptInteractive].value = nullptr;
    hbaImport_clearSelection();
    LoadedPortsConsoleTest::TearDown();
  }
  // The result is dereferenced unchecked, so the instance must be that of a loaded port.
  static hbaEntry_t& port(uint32_t instance) { return *HBA_getHBA(static_cast<int32_t>(instance)); }
  /// A parsed record of the loaded port, as the reader leaves it: nothing marked, no targets.
  void record(uint32_t instance, const char* alias) {
    const hbaEntry_t& from = port(instance);
    auto made = std::make_unique<hbaEntry_t>();
    made->hbaModel = from.hbaModel;
    made->IPv6Supported = from.IPv6Supported;
    made->IFW = std::make_unique<hbaIFW_t>(*from.IFW);
    // The copied block may bring along change marks of the loaded port, which a record from a file
    // does not have.
    made->IFW->modified = IFW_MOD_NONE;
    made->hbaParms = std::make_unique<HBA_PARAMS>(*from.hbaParms);
    snprintf(made->hbaParms->hbaParms.Alias, kHbaAliasSize, "%s", alias);
    made->TgtTbl = std::make_unique<TGTENTRY[]>(kTargetSlots);
    // Records fill the slots from 0 in the order of the calls; the dialog offers slot 0 as record
    // 1.
    records_[count_++] = std::move(made);
  }
  FW& recordImage(uint32_t slot) { return records_[slot]->IFW->IFW_image; }
  int32_t run(const std::string& answers) {
    typeInput(answers);
    // Drops earlier output, so a case that runs the dialog twice checks the text of each run
    // separately.
    clearPrinted();
    return hbaImport_userInputImport(records_, count_);
  }
  static std::string aliasOf(uint32_t instance) { return port(instance).hbaParms->hbaParms.Alias; }

  ParsedPorts records_;
  uint32_t count_ = 0;
};

TEST_F(ImportDialog, AFileWithoutPortsAsksNothing) {
  EXPECT_EQ(run("1\n"), 100);
  EXPECT_TRUE(shows("There were no hbas in this XML file.\n"));
  EXPECT_FALSE(shows("IMPORT from"));
}

TEST_F(ImportDialog, ThreeInvalidSourceAnswersEndItBeforeTheDestinationQuestion) {
  record(kJ327, "first");
  record(kJ327, "second");
  // 0 and 3 lie just outside the two records and x is no number. The empty line after each answers
  // the request to press a key.
  EXPECT_EQ(run("0\n\n3\n\nx\n\n"), 100);
  EXPECT_TRUE(showsInOrder(" 1. ", {" 2. ", "IMPORT from: "}));
  EXPECT_EQ(occurrences(printed(), "Invalid input.\n"), 3u);
  EXPECT_EQ(occurrences(printed(), "Press a key to continue.\n"), 3u);
  EXPECT_FALSE(shows("You will now specify"));
}

TEST_F(ImportDialog, TheChosenRecordGoesOntoTheCurrentPort) {
  record(kJ327, "first");
  record(kJ327, "second");
  currentHBAInstance = kJ327;
  // 9 is refused and the empty line confirms it, 2 picks the second record and 3 picks the current
  // port as destination. The set answers come last.
  EXPECT_EQ(run("9\n\n2\n3\n" + sets("H")), 0);
  EXPECT_TRUE(showsInOrder(
      "IMPORT from: ",
      {"Invalid input.\n", "IMPORT from: ", "\n\nThe following hbas are",
       "You will now specify the target HBA", "Please select an option: ", "You are now ready",
       "\tHBA Level Settings: ", "\tBoot Settings: ", "About to import to hba: 8\n"}));
  EXPECT_EQ(occurrences(printed(), "About to import"), 1u);
  EXPECT_EQ(aliasOf(kJ327), "second");
  // The import is committed to the port, so no change is left pending.
  EXPECT_EQ(port(kJ327).hbaParms->modified, 0);
}

TEST_F(ImportDialog, ATypedListTakesTheLoadedPortsAndCountsOnlyWhatIsNoList) {
  // The first 1 picks the record. Each 2 opens the typed list, where ALL and then 40 are given. In
  // a list the final 4 would name a loaded port; it is refused because the method question, with
  // its choices 1 to 3, has come back.
  record(kJ327, "typed");
  // x and ALL count, 40 alone names no loaded port and is asked again, 4 is the third count.
  EXPECT_EQ(run("1\nx\n2\nALL\n2\n40\n4\n" + sets("H")), 100);
  EXPECT_EQ(occurrences(printed(), "Mot all hbas specified by user were detected by tarvex\n"), 1u);
  EXPECT_EQ(occurrences(printed(), "Your input was not valid, please try again\n"), 3u);
  EXPECT_FALSE(shows("You are now ready"));

  // Spaces in the list are accepted. 0 and 40 name no loaded port and are dropped, which leaves 9,
  // that is instance 8.
  EXPECT_EQ(run("1\n2\n9, 0,40\n" + sets("H")), 0);
  EXPECT_EQ(occurrences(printed(), "About to import"), 1u);
  EXPECT_TRUE(shows("About to import to hba: 9\n"));
  EXPECT_EQ(aliasOf(8), "typed");
}

TEST_F(ImportDialog, AllPortsGoInSlotOrderAndPairsWithoutARuleAreSkippedSilently) {
  record(2, "converged");  // a Y623 port: only the other Y623 port takes it
  EXPECT_EQ(run("1\n1\n" + sets("H")), 0);
  // Numbers 3 and 4 are instances 2 and 3, the two Y623 ports, the first of them being the
  // record's own source. The other nine ports print nothing.
  EXPECT_TRUE(showsInOrder("Please select an option: ",
                           {"About to import to hba: 3\n", "About to import to hba: 4\n"}));
  EXPECT_EQ(occurrences(printed(), "About to import"), 2u);
  EXPECT_EQ(aliasOf(3), "converged");

  // Every destination skipped is no success.
  currentHBAInstance = kJ327;
  EXPECT_EQ(run("1\n3\n" + sets("H")), 100);
  EXPECT_FALSE(shows("About to import"));
  EXPECT_NE(aliasOf(kJ327), "converged");
}

TEST_F(ImportDialog, TheChipFamilyRuleNarrowsTheSetsOfEachDestination) {
  record(kJ315, "narrowed");
  recordImage(0).EthernetMTU = 9000;
  const uint16_t mtu = port(kJ327).IFW->IFW_image.EthernetMTU;
  // The old value must differ from the record's 9000, otherwise the check after the import could
  // not tell whether the set was applied.
  ASSERT_NE(mtu, 9000);
  currentHBAInstance = kJ327;
  EXPECT_EQ(run("1\n3\n" + sets("HFB")), 0);
  EXPECT_EQ(aliasOf(kJ327), "narrowed");
  // The alias arrived and the MTU did not, so from J315 to J327 set H is applied and set F is left
  // out although it was answered with yes.
  EXPECT_EQ(port(kJ327).IFW->IFW_image.EthernetMTU, mtu);

  currentHBAInstance = kJ315;
  EXPECT_EQ(run("1\n3\n" + sets("HFB")), 0);
  EXPECT_EQ(aliasOf(kJ315), "narrowed");
  // The same record and answers do carry the MTU to a port of the source's own model.
  EXPECT_EQ(port(kJ315).IFW->IFW_image.EthernetMTU, 9000);
}

TEST_F(ImportDialog, ADestinationThatIsNoLoadedPortFails) {
  record(kJ327, "nowhere");
  currentHBAInstance = 20;
  // The current instance is taken as the destination without a check when it is chosen. It fails
  // only at the import, after its number 21 was printed.
  EXPECT_EQ(run("1\n3\n" + sets("H")), 113);
  EXPECT_TRUE(showsInOrder("About to import to hba: 21\n", {"Target hba is not valid\n"}));
}

TEST_F(ImportDialog, AFailedDestinationIsTheResultAndTheNextOneStillGetsItsImport) {
  record(kJ327, "after a failure");
  // Without an address and without DHCP the first destination's commit is refused.
  FW& unusable = port(kJ327).IFW->IFW_image;
  memset(&unusable.IPAddr, 0, sizeof unusable.IPAddr);
  // The complement is computed as an int, so it is cast back to the 16-bit width of the field.
  unusable.DeviceInfo.TCPOptions &= static_cast<uint16_t>(~kImportDhcpBit);
  // The list names instances 7 and 9. The error of the first remains the result even though the
  // second import succeeds.
  EXPECT_EQ(run("1\n2\n8,10\n" + sets("H")), 105);
  EXPECT_TRUE(showsInOrder("About to import to hba: 8\n", {"About to import to hba: 10\n"}));
  EXPECT_EQ(aliasOf(kJ339), "after a failure");
}

TEST_F(ImportDialog, WithoutACurrentPortAtACommitItEndsAtOnce) {
  record(kJ327, "no current port");
  currentHBAInstance = 20;
  // Both listed ports are loaded, but the commit needs a valid current port. Unlike the failure of
  // one destination, this ends the whole list, so port 10 is never announced.
  EXPECT_EQ(run("1\n2\n8,10\n" + sets("H")), 103);
  EXPECT_TRUE(shows("About to import to hba: 8\n"));
  EXPECT_FALSE(shows("About to import to hba: 10\n"));
  EXPECT_EQ(HBA_SaveWithoutAsking(), 0u);
}

TEST_F(ImportDialog, WithoutACurrentPortNoSetTouchesTheDestination) {
  // The commit would refuse: the target set must not have removed the port's targets by then, nor
  // another set have left values pending on it.
  hbaEntry_t& destination = port(kJ327);
  // The simulator addresses ports by the driver's number, which is kept apart from the instance in
  // the port table.
  const auto driverPort = static_cast<uint32_t>(destination.driverInst);
  ASSERT_TRUE(simctl::addTarget(driverPort, 3, 0));
  // Dropping the cached table before the load makes the port read its targets again, so the new
  // one in slot 3 is in the cache.
  destination.TgtTbl.reset();
  ASSERT_EQ(HBA_LoadDDBs(kJ327, 'r'), RVXGT_NONE);
  record(kJ327, "no current port");
  const std::string alias = aliasOf(kJ327);
  currentHBAInstance = 20;
  // The target set runs alone first, then together with another set that would be able to leave
  // values behind.
  for (const char* letters : {"T", "HT"}) {
    SCOPED_TRACE(letters);
    EXPECT_EQ(run(std::string("1\n2\n8\n") + sets(letters)), 103);
    // A removal could show in the simulated port or in the cached table, so both are checked.
    EXPECT_EQ(simctl::targetState(driverPort, 3), 4);
    ASSERT_NE(port(kJ327).TgtTbl[3].dev, nullptr);
    EXPECT_EQ(port(kJ327).TgtTbl[3].modified, 0);
    EXPECT_EQ(aliasOf(kJ327), alias);
    EXPECT_EQ(port(kJ327).hbaParms->modified, 0);
  }
}

TEST_F(ImportDialog, TheFixedAddressQuestionIsAskedOnceForAllDestinations) {
  record(kJ339, "fixed");
  FW& image = recordImage(0);
  // With DHCP off the IPv4 address counts as fixed, and with IPv6 off the address question for
  // IPv4 is the only one left.
  image.DeviceInfo.TCPOptions &= static_cast<uint16_t>(~kImportDhcpBit);
  image.DeviceInfo.IPv6Options &= static_cast<uint16_t>(~kIPv6On);
  const uint8_t address[] = {192, 0, 2, 77};
  memcpy(image.IPAddr.IPAddress, address, sizeof address);
  // After the sets, 7 is refused and 2 is accepted. No further answer is supplied, so a second
  // question for port 11 would meet the end of input and fail the import.
  EXPECT_EQ(run("1\n2\n10,11\n" + sets("N") + "7\n2\n"), 0);
  EXPECT_EQ(occurrences(printed(), "The 'from' port is providing a fixed IP Address.\n"), 1u);
  EXPECT_EQ(occurrences(printed(), "Invalid input. Please try again\n"), 1u);
  // The question comes only once the first destination is announced, and its answer is kept for
  // the second.
  EXPECT_TRUE(showsInOrder("About to import to hba: 10\n",
                           {"Please choose an option: ", "About to import to hba: 11\n"}));
  for (uint32_t instance : {kJ339, kJ339 + 1}) {
    EXPECT_EQ(memcmp(port(instance).IFW->IFW_image.IPAddr.IPAddress, address, sizeof address), 0)
        << instance;
  }
}

TEST_F(ImportDialog, EndOfInputAtAnyQuestionEndsItWithNothingImported) {
  // Record 1 leads to the IPv4 question. Record 2 has DHCP on and a fixed IPv6 address, so it
  // passes over that one and reaches the IPv6 question.
  record(kJ339, "fixed IPv4");
  recordImage(0).DeviceInfo.TCPOptions &= static_cast<uint16_t>(~kImportDhcpBit);
  record(kJ339, "fixed IPv6");
  FW& image = recordImage(1);
  image.DeviceInfo.TCPOptions |= kImportDhcpBit;
  image.DeviceInfo.IPv6Options |= kIPv6On;
  image.IPv6AddOptions &= static_cast<uint16_t>(~kIPv6AutoAddress);
  struct Case {
    const char* at;
    std::string answers;
  };
  // The input of each row stops where the named question needs an answer; in the "sets" row only
  // one of the seven answers is there.
  const Case cases[] = {
      {"source", ""},
      {"method", "1\n"},
      {"typed list", "1\n2\n"},
      {"sets", "1\n3\ny\n"},
      {"IPv4 choice", "1\n3\n" + sets("HN")},
      {"IPv4 choice after a wrong one", "1\n3\n" + sets("HN") + "5\n"},
      {"IPv6 question", "2\n3\n" + sets("HN")},
  };
  currentHBAInstance = kJ339;
  const std::string alias = aliasOf(kJ339);
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.answers), 100) << c.at;
    // Some rows also chose set H. The unchanged alias shows that no set is applied until the
    // network questions are answered.
    EXPECT_EQ(aliasOf(kJ339), alias) << c.at;
    EXPECT_EQ(port(kJ339).IFW->modified, IFW_MOD_NONE) << c.at;
  }
}

/// The network questions alone.
TEST_F(ImportDialog, TheNetworkQuestionsFollowTheSourcesAddressesAndBothModels) {
  // A row gives the source's address settings, the typed answers, and the expected result, options
  // and questions. Rows that end early expect 9 and 9, values no answer produces.
  struct Case {
    const char* name;
    uint32_t source;
    uint32_t destination;
    bool dhcp;
    uint16_t ipv6Options;
    uint16_t addOptions;
    const char* answers;
    int32_t result;
    importNetOptions_t options;
    bool askedIPv4;
    bool askedIPv6;
  };
  // The IPv6 question needs a fixed IPv6 address and models on both sides that take it: J339 to
  // J327 skips it even with IPv6 on. A yes gives 1 and a no gives 0.
  const Case cases[] = {
      {"DHCP, fixed IPv6 on two J339",
       kJ339,
       kJ339 + 1,
       true,
       kIPv6On,
       0,
       "y\n",
       0,
       {2, 1},
       false,
       true},
      {"fixed IPv4 and IPv6 on two J339",
       kJ339,
       kJ339,
       false,
       kIPv6On,
       0,
       "3\n1\nno\n",
       0,
       {1, 0},
       true,
       true},
      {"J339 to J327", kJ339, kJ327, false, kIPv6On, 0, "2\n", 0, {2, 0}, true, false},
      {"two converged, auto addresses",
       0,
       4,
       true,
       kIPv6On,
       kIPv6AutoAddress,
       "",
       0,
       {2, 0},
       false,
       false},
      {"two converged, IPv6 off", 0, 4, true, 0, 0, "", 0, {2, 0}, false, false},
      {"end at IPv4", kJ327, kJ327, false, 0, 0, "", 100, {9, 9}, true, false},
      {"end at IPv6", 0, 1, true, kIPv6On, 0, "", 100, {9, 9}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting again at slot 0 replaces the record of the previous row.
    count_ = 0;
    record(c.source, "");
    FW& image = recordImage(0);
    image.DeviceInfo.TCPOptions = c.dhcp ? kImportDhcpBit : 0;
    image.DeviceInfo.IPv6Options = c.ipv6Options;
    image.IPv6AddOptions = c.addOptions;
    // Failing rows start from 9 and 9 to prove that the options are left alone. The others start
    // from the defaults, which is what an unasked question must leave in place.
    importNetOptions_t options{9, 9};
    if (c.result == 0) options = kImportNetDefaults;
    typeInput(c.answers);
    clearPrinted();
    EXPECT_EQ(hbaImport_askNetworkOptions(*records_[0], port(c.destination), &options), c.result);
    EXPECT_EQ(options.ipv4Choice, c.options.ipv4Choice);
    EXPECT_EQ(options.ipv6AutoConfig, c.options.ipv6AutoConfig);
    EXPECT_EQ(shows("Please choose an option: "), c.askedIPv4);
    EXPECT_EQ(shows("auto configuration for the target port? "), c.askedIPv6);
  }
}

TEST_F(ImportDialog, TheWholeImportReadsTheNamedFileAndPutsTheCurrentPortBack) {
  const std::string file = scratchPath("host.xml");
  // The file is written from the loaded ports themselves, so its eleven records match the ports in
  // number and order.
  ASSERT_EQ(hbaImport_SaveHostToFile_Implementation(file.c_str()), 0);
  currentHBAInstance = kJ327;
  uint32_t count = 99;
  EXPECT_EQ(hbaImport_ImportAndUserInput_GetCount(&count, file.c_str()), 0);
  EXPECT_EQ(count, 11u);

  // Record 10 is the port of instance 9 (J339); it goes to instance 10 and the current port stays.
  typeInput(file + "\n10\n2\n11\n" + sets("H"));
  clearPrinted();
  EXPECT_EQ(hbaImport_ImportAndUserInput(), 0u);
  EXPECT_TRUE(shows("About to import to hba: 11\n"));
  // The import makes its destination current while it works, and the earlier port must be current
  // again afterwards.
  EXPECT_EQ(HBA_getCurrentInstance(), static_cast<int32_t>(kJ327));

  writeText(scratchPath("broken.xml"), "<Host><hba>");
  // The 1 would answer the source question, which must not appear because reading the unclosed
  // document already failed.
  typeInput(scratchPath("broken.xml") + "\n1\n");
  clearPrinted();
  EXPECT_EQ(hbaImport_ImportAndUserInput(), 110u);
  EXPECT_FALSE(shows("IMPORT from"));
  count = 99;
  EXPECT_EQ(hbaImport_ImportAndUserInput_GetCount(&count, scratchPath("broken.xml").c_str()), 110);
  // The count is optional: a null pointer still lets the file be read and gives success.
  EXPECT_EQ(hbaImport_ImportAndUserInput_GetCount(nullptr, file.c_str()), 0);
}

}  // namespace
