#include "hostconfig/import_sets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "adapter/commit.h"
#include "adapter/refresh.h"
#include "base/ids.h"
#include "control/sim_control.h"
#include "core/core_errors.h"
#include "params/option_table.h"
#include "params/suphba_table.h"
#include "ports/boot_state.h"
#include "ports/port_table.h"
#include "support/loaded_ports_console.h"
#include "support/scratch.h"

namespace {

constexpr uint16_t kIPv6RoutableAuto = 0x2;

/// A parsed record as the reader leaves it: the port's own values, nothing marked, an empty target
/// table and no CHAP entries.
std::unique_ptr<hbaEntry_t> recordOf(const hbaEntry_t& port) {
  auto record = std::make_unique<hbaEntry_t>();
  record->hbaModel = port.hbaModel;
  record->IPv6Supported = port.IPv6Supported;
  record->IFW = std::make_unique<hbaIFW_t>(*port.IFW);
  record->IFW->modified = IFW_MOD_NONE;
  record->IFW->isnsModified = 0;
  record->hbaParms = std::make_unique<HBA_PARAMS>(*port.hbaParms);
  record->hbaParms->modified = 0;
  record->TgtTbl = std::make_unique<TGTENTRY[]>(kTargetSlots);
  return record;
}

void setAddress(ISCSIIPADDR& address, uint8_t last) {
  const uint8_t bytes[] = {192, 0, 2, last};
  memset(&address, 0, sizeof address);
  memcpy(address.IPAddress, bytes, sizeof bytes);
}

void selectSets(const char* letters) {
  hbaImport_clearSelection();
  for (const char* letter = letters; *letter != '\0'; ++letter) {
    Parameters[importSetOfLetter(*letter)].selected = 1;
  }
}

std::vector<uint32_t> commits;
int32_t commitResult = 0;
int32_t recordCommit(uint32_t instance) {
  commits.push_back(instance);
  return commitResult;
}

class ParameterSets : public LoadedPortsConsoleTest {
 protected:
  void SetUp() override {
    LoadedPortsConsoleTest::SetUp();
    commits.clear();
    commitResult = 0;
    hbaImport_clearSelection();
  }
  void TearDown() override {
    paramTable[kOptInteractive].value = nullptr;
    setHBAAliasModified(0);
    hbaImport_clearSelection();
    LoadedPortsConsoleTest::TearDown();
  }
  static void interactive(bool on) {
    static char text[] = "on";
    paramTable[kOptInteractive].value = on ? text : nullptr;
  }
  /// Puts a session target into the port's RAM table at each slot and reloads the port's table.
  static void addTargets(hbaEntry_t& port, std::initializer_list<uint32_t> slots) {
    for (uint32_t slot : slots) {
      ASSERT_TRUE(simctl::addTarget(static_cast<uint32_t>(port.driverInst), slot, 0));
    }
    port.TgtTbl.reset();
    ASSERT_EQ(HBA_LoadDDBs(static_cast<uint32_t>(port.tableInst), 'r'), RVXGT_NONE);
    for (uint32_t slot : slots) ASSERT_NE(port.TgtTbl[slot].dev, nullptr);
  }
};

const int32_t kBothGenerations[] = {kModelJ339, kModelY734};

TEST_F(ParameterSets, TheTableListsTheSevenSetsInLetterOrder) {
  const char* labels[] = {
      "HBA Level Settings", "Network Settings",
      "iSCSI Name",         "Firmware Settings",
      "CHAP Table",         "Target Settings (required if Boot Settings is needed)",
      "Boot Settings"};
  for (uint32_t row = 0; row < kImportSetCount; ++row) {
    EXPECT_EQ(Parameters[row].index, row);
    EXPECT_STREQ(Parameters[row].label, labels[row]);
    EXPECT_EQ(importSetOfLetter(kImportSetLetters[row]), row);
  }
  selectSets("HNIFCTB");
  hbaImport_clearSelection();
  for (const importParam_t& row : Parameters) EXPECT_EQ(row.selected, 0u);
}

TEST_F(ParameterSets, TheFirstCommitFollowsTheChapRowOnlyWhenAnEarlierSetRan) {
  struct Case {
    const char* letters;
    size_t commits;
  };
  const Case cases[] = {{"H", 2}, {"B", 1}, {"", 1}, {"NB", 2}};
  hbaEntry_t& port = current(kModelJ327);
  const auto source = recordOf(port);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letters);
    commits.clear();
    selectSets(c.letters);
    EXPECT_EQ(hbaImport_applySelection(&port, source.get(), nullptr, recordCommit), 0);
    EXPECT_EQ(commits.size(), c.commits);
    for (uint32_t instance : commits) EXPECT_EQ(instance, static_cast<uint32_t>(port.tableInst));
  }
}

TEST_F(ParameterSets, AFailedFirstCommitEndsThePortsImportBeforeItsTargetsAreTouched) {
  hbaEntry_t& port = current(kModelJ339);
  addTargets(port, {3});
  const auto source = recordOf(port);
  commitResult = CORE_ERR_SAVE_INITFW;
  selectSets("HT");
  EXPECT_EQ(hbaImport_applySelection(&port, source.get(), nullptr, recordCommit),
            CORE_ERR_SAVE_INITFW);
  EXPECT_EQ(commits.size(), 1u);
  ASSERT_NE(port.TgtTbl[3].dev, nullptr);
  EXPECT_EQ(port.TgtTbl[3].modified, 0);
  EXPECT_EQ(simctl::targetState(static_cast<uint32_t>(port.driverInst), 3), 4);
}

TEST_F(ParameterSets, TheNetworkSetTakesTheIPv4AnswerOnlyInInteractiveMode) {
  struct Case {
    const char* name;
    bool interactive;
    bool withOptions;
    uint32_t ipv4Choice;
    bool dhcp;    // the destination ends with DHCP on
    bool copied;  // the destination ends with the source's addresses
  };
  const Case cases[] = {
      {"DHCP chosen", true, true, kImportTurnOnDhcp, true, false},
      {"copy chosen", true, true, kImportCopyAddresses, false, true},
      {"neither", true, true, 0, false, false},
      {"not interactive", false, true, kImportTurnOnDhcp, false, true},
      {"no options", true, false, 0, false, true},
  };
  for (int32_t model : kBothGenerations) {
    uint8_t last = 70;  // a new source address for each case
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << std::hex << model << " " << c.name);
      ++last;
      hbaEntry_t& port = current(model);
      FW& image = port.IFW->IFW_image;
      image.DeviceInfo.TCPOptions &= static_cast<uint16_t>(~kImportDhcpBit);
      port.IFW->modified = IFW_MOD_NONE;
      const ISCSIIPADDR own = image.IPAddr;
      auto source = recordOf(port);
      setAddress(source->IFW->IFW_image.IPAddr, last);
      setAddress(source->IFW->IFW_image.Gateway, last);
      interactive(c.interactive);
      const importNetOptions_t options{c.ipv4Choice, 0};
      ASSERT_EQ(
          hbaImport_setNetworkSettings(&port, source.get(), c.withOptions ? &options : nullptr), 0);
      EXPECT_EQ((image.DeviceInfo.TCPOptions & kImportDhcpBit) != 0, c.dhcp);
      const ISCSIIPADDR& expected = c.copied ? source->IFW->IFW_image.IPAddr : own;
      EXPECT_EQ(memcmp(image.IPAddr.IPAddress, expected.IPAddress, kIPv6AddressSize), 0);
      EXPECT_EQ(image.Gateway.IPAddress[3] == last, c.copied);
      EXPECT_EQ(port.IFW->modified, IFW_MOD_ACB);
      EXPECT_EQ(port.IFW->isnsModified, 1u);
    }
  }
}

TEST_F(ParameterSets, TheNetworkSetKeepsAddressTypesAndFollowsTheIPv6Answer) {
  for (int32_t model : kBothGenerations) {
    for (uint32_t autoConfig : {0u, 1u}) {
      SCOPED_TRACE(testing::Message() << std::hex << model << " auto " << autoConfig);
      hbaEntry_t& port = current(model);
      ASSERT_EQ(port.IPv6Supported, 1u);
      FW& image = port.IFW->IFW_image;
      image.IPv6AddOptions = 0;
      memset(&image.IPv6Address0, 0, sizeof image.IPv6Address0);
      auto source = recordOf(port);
      ISCSIIPADDR& server = source->IFW->iSNSInfo.ipAddr;
      memset(server.IPAddress, 0x20, kIPv6AddressSize);
      server.Type = kAddressIPv6;
      ISCSIIPADDR& routable = source->IFW->IFW_image.IPv6Address0;
      memset(routable.IPAddress, 0x21, kIPv6AddressSize);
      routable.Type = kAddressIPv6;
      source->IFW->IFW_image.IPv6AddOptions = 0;
      interactive(true);
      const importNetOptions_t options{kImportCopyAddresses, autoConfig};
      ASSERT_EQ(hbaImport_setNetworkSettings(&port, source.get(), &options), 0);
      EXPECT_EQ(port.IFW->iSNSInfo.ipAddr.Type, kAddressIPv6);
      EXPECT_EQ(port.IFW->iSNSInfo.ipAddr.IPAddress[15], 0x20);
      EXPECT_EQ(image.IPv6Address0.IPAddress[0] == 0x21, autoConfig == 0);
      EXPECT_EQ((image.IPv6AddOptions & kIPv6RoutableAuto) != 0, autoConfig == 1);
    }
  }
}

TEST_F(ParameterSets, TheNameSetCopiesAtMostItsCharactersAndOnlyWhereIsnsIsServed) {
  for (uint8_t notSupported : {uint8_t{0}, uint8_t{1}}) {
    SCOPED_TRACE(notSupported);
    hbaEntry_t& port = current(kModelY623);
    port.IFW->iSNSInfo.iSNSNotSupported = notSupported;
    port.IFW->modified = IFW_MOD_NONE;
    const std::string own(reinterpret_cast<const char*>(port.IFW->IFW_image.iSCSIName));
    auto source = recordOf(port);
    memset(source->IFW->IFW_image.iSCSIName, 'q', 255);
    ASSERT_EQ(hbaImport_setiSCSIName(&port, source.get(), nullptr), 0);
    const std::string name(reinterpret_cast<const char*>(port.IFW->IFW_image.iSCSIName));
    if (notSupported == 0) {
      EXPECT_EQ(name, std::string(kImportNameChars, 'q'));
      EXPECT_EQ(port.IFW->modified, IFW_MOD_ACB);
    } else {
      EXPECT_EQ(name, own);
      EXPECT_EQ(port.IFW->modified, IFW_MOD_NONE);
    }
  }
}

TEST_F(ParameterSets, TheFirmwareSetMarksTheWholeBlockWhicheverSetRunsAfterIt) {
  hbaEntry_t& port = current(kModelJ327);
  const auto source = recordOf(port);
  for (const char* order : {"NF", "FN", "FI"}) {
    SCOPED_TRACE(order);
    port.IFW->modified = IFW_MOD_NONE;
    selectSets(order);
    for (const char* letter = order; *letter != '\0'; ++letter) {
      ASSERT_EQ(Parameters[importSetOfLetter(*letter)].set(&port, source.get(), nullptr), 0);
    }
    EXPECT_EQ(port.IFW->modified, IFW_MOD_INITFW);
    EXPECT_EQ(port.hbaParms->modified, 1);
  }
}

TEST_F(ParameterSets, TheFirmwareSetKeepsTheDhcpAnswerOfTheNetworkSet) {
  for (bool networkSelected : {true, false}) {
    SCOPED_TRACE(networkSelected);
    hbaEntry_t& port = current(kModelJ339);
    port.IFW->IFW_image.DeviceInfo.TCPOptions &= static_cast<uint16_t>(~kImportDhcpBit);
    const auto source = recordOf(port);
    interactive(true);
    selectSets(networkSelected ? "NF" : "F");
    const importNetOptions_t dhcp{kImportTurnOnDhcp, 0};
    if (networkSelected) {
      ASSERT_EQ(hbaImport_setNetworkSettings(&port, source.get(), &dhcp), 0);
    }
    ASSERT_EQ(hbaImport_setFirmwareSettings(&port, source.get(), nullptr), 0);
    EXPECT_EQ((port.IFW->IFW_image.DeviceInfo.TCPOptions & kImportDhcpBit) != 0, networkSelected);
  }
}

TEST_F(ParameterSets, FirmwareValuesOutsideTheAddressBlockReachTheAdapter) {
  for (int32_t model : kBothGenerations) {
    SCOPED_TRACE(testing::Message() << std::hex << model);
    hbaEntry_t& port = current(model);
    const auto instance = static_cast<uint32_t>(port.tableInst);
    auto source = recordOf(port);
    FW& recorded = source->IFW->IFW_image;
    recorded.EthernetMTU = port.IFW->IFW_image.EthernetMTU == 9000 ? 1500 : 9000;
    recorded.DeviceInfo.keepAliveTimeout =
        static_cast<uint16_t>(port.IFW->IFW_image.DeviceInfo.keepAliveTimeout + 7);
    selectSets("NF");
    ASSERT_EQ(hbaImport_applySelection(&port, source.get(), nullptr, HBA_SaveHBASettings), 0);
    // The commit read the port back from the adapter.
    const FW& image = HBA_getHBA(static_cast<int32_t>(instance))->IFW->IFW_image;
    EXPECT_EQ(image.EthernetMTU, recorded.EthernetMTU);
    EXPECT_EQ(image.DeviceInfo.keepAliveTimeout, recorded.DeviceInfo.keepAliveTimeout);
  }
}

TEST_F(ParameterSets, TheAdapterLevelSetWritesTheAliasOfAConvergedPort) {
  hbaEntry_t& port = current(kModelY512);
  const auto instance = static_cast<uint32_t>(port.tableInst);
  currentHBAInstance = static_cast<int32_t>(instance + 1);  // the set marks its own port
  auto source = recordOf(port);
  strcpy(source->hbaParms->hbaParms.Alias, "imported-alias");
  selectSets("H");
  ASSERT_EQ(hbaImport_setHbaLevelParams(&port, source.get(), nullptr), 0);
  EXPECT_EQ(HBA_aliasModifiedFor(static_cast<int32_t>(instance)), 1u);
  EXPECT_EQ(HBA_aliasModifiedFor(static_cast<int32_t>(instance + 1)), 0u);
  EXPECT_EQ(currentHBAInstance, static_cast<int32_t>(instance + 1));
  ASSERT_EQ(HBA_SaveHBASettings(instance), 0);
  HBA_cleanHBATable();
  ASSERT_EQ(HBA_initHBATable(), 0);
  EXPECT_STREQ(HBA_getHBA(static_cast<int32_t>(instance))->hbaParms->hbaParms.Alias,
               "imported-alias");
}

TEST_F(ParameterSets, TheChapSetReplacesEveryEntryOfThePort) {
  hbaEntry_t& port = current(kModelJ339);
  HBACHAPTBL& table = port.ChapTbl;
  for (uint32_t index : {0u, 5u, 9u}) {
    table.ct[index] = std::make_unique<ChapTblEntry>();
    strcpy(reinterpret_cast<char*>(table.ct[index]->ce.ChapName), "old");
    table.ct[index]->ce.ChapSecretLength = 12;
    table.ct[index]->ce.Link = 0x1234;
  }
  table.entries = 3;
  table.need_conv = 1;
  auto source = recordOf(port);
  for (uint32_t index : {5u, 7u}) {
    source->ChapTbl.ct[index] = std::make_unique<ChapTblEntry>();
    strcpy(reinterpret_cast<char*>(source->ChapTbl.ct[index]->ce.ChapName), "new");
  }
  ASSERT_EQ(hbaImport_setChapTable(&port, source.get(), nullptr), 0);
  for (uint32_t index : {5u, 7u}) {
    SCOPED_TRACE(index);
    ASSERT_NE(table.ct[index], nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(table.ct[index]->ce.ChapName), "new");
    EXPECT_EQ(table.ct[index]->ce.ChapSecretLength, 0);
    EXPECT_EQ(table.ct[index]->modified, 1u);
    EXPECT_EQ(table.ct[index]->deleted, 0u);
  }
  for (uint32_t index : {0u, 9u}) {
    SCOPED_TRACE(index);
    ASSERT_NE(table.ct[index], nullptr);
    EXPECT_EQ(table.ct[index]->ce.ChapName[0], 0);
    EXPECT_EQ(table.ct[index]->ce.ChapSecretLength, 0);
    EXPECT_EQ(table.ct[index]->ce.Link, 0x1234);
    EXPECT_EQ(table.ct[index]->modified, 1u);
    EXPECT_EQ(table.ct[index]->deleted, 1u);
  }
  EXPECT_EQ(table.entries, 2u);
  EXPECT_EQ(table.modified, 1u);
  EXPECT_EQ(table.need_conv, 0u);
}

TEST_F(ParameterSets, ARefusedTargetSetLeavesThePortsTargetsInPlace) {
  struct Case {
    const char* name;
    const char* user;
    bool noAddress;
    int32_t result;
  };
  const Case cases[] = {
      {"not privileged", "guest", false, CORE_ERR_USER_NOT_PRIVILEGED_FOR_OPERATION},
      {"no address", "root", true, CORE_ERR_SAVE_INITFW},
  };
  for (int32_t model : kBothGenerations) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << std::hex << model << " " << c.name);
      hbaEntry_t& port = current(model);
      addTargets(port, {3});
      const auto driverPort = static_cast<uint32_t>(port.driverInst);
      auto source = recordOf(port);
      source->TgtTbl[4].dev = std::make_unique<DEVICEENTRYISCSI>(*port.TgtTbl[3].dev);
      if (c.noAddress) {
        port.IFW->IFW_image.DeviceInfo.IPOptions = 0;
        port.IFW->IFW_image.DeviceInfo.IPv6Options = 0;
      }
      setenv("TARVSIM_USER", c.user, 1);
      const int64_t requests = simctl::requestCount(driverPort);
      EXPECT_EQ(hbaImport_setTargetSettings(&port, source.get(), nullptr), c.result);
      setenv("TARVSIM_USER", "root", 1);
      EXPECT_EQ(simctl::requestCount(driverPort), requests);
      EXPECT_EQ(simctl::targetState(driverPort, 3), 4);
      ASSERT_NE(port.TgtTbl[3].dev, nullptr);
      EXPECT_EQ(port.TgtTbl[3].modified, 0);
      EXPECT_EQ(port.TgtTbl[4].dev, nullptr);
      HBA_RefreshByInst(static_cast<uint32_t>(port.tableInst));
    }
  }
}

TEST_F(ParameterSets, TheBootQuestionIsAskedBeforeTheRemovalAndItsYesHoldsForTheCommit) {
  hbaEntry_t& port = current(kModelJ339);
  addTargets(port, {3});
  const auto driverPort = static_cast<uint32_t>(port.driverInst);
  auto source = recordOf(port);
  source->TgtTbl[4].dev = std::make_unique<DEVICEENTRYISCSI>(*port.TgtTbl[3].dev);
  interactive(true);
  selectSets("T");

  port.BootcodeInfo.BootcodeData.Flags = 0x100;
  ASSERT_EQ(hbaBootcode_IsEnabled(&port), 1);
  typeInput("n\n");
  EXPECT_EQ(hbaImport_applySelection(&port, source.get(), nullptr, recordCommit), 0);
  EXPECT_TRUE(commits.empty());
  EXPECT_EQ(simctl::targetState(driverPort, 3), 4);
  EXPECT_EQ(port.TgtTbl[3].modified, 0);
  EXPECT_EQ(port.TgtTbl[4].dev, nullptr);

  clearPrinted();
  typeInput("y\ny\n");  // boot, then both ports
  EXPECT_EQ(hbaImport_applySelection(&port, source.get(), nullptr, HBA_SaveHBASettings), 0);
  const std::string shown = printed();
  const std::string question = "Save with boot enabled?";
  EXPECT_EQ(shown.find(question, shown.find(question) + 1), std::string::npos) << shown;
  EXPECT_NE(simctl::targetState(driverPort, 3), 4);
  ASSERT_NE(HBA_getHBA(port.tableInst)->TgtTbl[4].dev, nullptr);
}

TEST_F(ParameterSets, WithTheInteractiveImportsOptionsTheBootWarningIsShownAndNothingAsked) {
  hbaEntry_t& port = current(kModelJ339);
  addTargets(port, {3});
  auto source = recordOf(port);
  source->TgtTbl[4].dev = std::make_unique<DEVICEENTRYISCSI>(*port.TgtTbl[3].dev);
  interactive(true);
  selectSets("T");
  port.BootcodeInfo.BootcodeData.Flags = 0x100;
  ASSERT_EQ(hbaBootcode_IsEnabled(&port), 1);
  clearPrinted();
  const importNetOptions_t options = kImportNetDefaults;
  EXPECT_EQ(hbaImport_applySelection(&port, source.get(), &options, recordCommit), 0);
  EXPECT_EQ(commits.size(), 1u);
  EXPECT_EQ(printed().find("Save with boot enabled?"), std::string::npos) << printed();
  EXPECT_NE(printed().find("Possible OS Crash"), std::string::npos) << printed();
  EXPECT_NE(simctl::targetState(static_cast<uint32_t>(port.driverInst), 3), 4);
  ASSERT_NE(port.TgtTbl[4].dev, nullptr);
}

TEST_F(ParameterSets, TheTargetSetRemovesTheOldTargetsAtOnceAndTakesTheRecordedSlots) {
  for (int32_t model : kBothGenerations) {
    SCOPED_TRACE(testing::Message() << std::hex << model);
    hbaEntry_t& port = current(model);
    addTargets(port, {2, 3});
    const auto driverPort = static_cast<uint32_t>(port.driverInst);
    auto source = recordOf(port);
    auto entry = std::make_unique<DEVICEENTRYISCSI>(*port.TgtTbl[2].dev);
    entry->TargetID = 4;
    source->TgtTbl[4].dev = std::move(entry);
    ASSERT_EQ(hbaImport_setTargetSettings(&port, source.get(), nullptr), 0);
    EXPECT_NE(simctl::targetState(driverPort, 2), 4);
    EXPECT_NE(simctl::targetState(driverPort, 3), 4);
    EXPECT_EQ(port.TgtTbl[2].dev, nullptr);
    EXPECT_EQ(port.TgtTbl[3].dev, nullptr);
    ASSERT_NE(port.TgtTbl[4].dev, nullptr);
    EXPECT_EQ(port.TgtTbl[4].dev->TargetID, 4u);
    EXPECT_EQ(port.TgtTbl[4].modified, 1);
    for (uint32_t slot = 0; slot < kTargetSlots; ++slot) EXPECT_EQ(port.TgtTbl[slot].logout, 0);
  }
}

TEST_F(ParameterSets, AFailedRemovalEndsThePortsImportWithTheTargetSaveFailure) {
  hbaEntry_t& port = current(kModelJ327);
  addTargets(port, {3});
  auto source = recordOf(port);
  source->TgtTbl[5].dev = std::make_unique<DEVICEENTRYISCSI>(*port.TgtTbl[3].dev);
  ASSERT_TRUE(simctl::setBusyReplies(static_cast<uint32_t>(port.driverInst), 1000));
  commits.clear();
  selectSets("T");
  EXPECT_EQ(hbaImport_applySelection(&port, source.get(), nullptr, recordCommit),
            CORE_ERR_DDB_SAVE_FAIL);
  EXPECT_TRUE(commits.empty());
  EXPECT_EQ(port.TgtTbl[5].dev, nullptr);
  // No removal mark is left for a later save of the port to carry out.
  ASSERT_TRUE(simctl::setBusyReplies(static_cast<uint32_t>(port.driverInst), 0));
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
    EXPECT_EQ(port.TgtTbl[slot].modified, 0) << slot;
    EXPECT_EQ(port.TgtTbl[slot].logout, 0) << slot;
  }
  EXPECT_EQ(HBA_SaveHBASettings(static_cast<uint32_t>(port.tableInst)), 0);
  EXPECT_EQ(simctl::targetState(static_cast<uint32_t>(port.driverInst), 3), 4);
}

TEST_F(ParameterSets, TheBootSetCopiesDhcpIdentifiersByTheirLengthUpToTwelveBytes) {
  struct Case {
    uint8_t length;
    uint8_t stored;
    const char* vendor;  // the destination's VendorID afterwards
  };
  const Case cases[] = {{20, 12, "ABCDEFGHIJKL"}, {4, 4, "ABCDefghijkl"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.length));
    hbaEntry_t& port = current(kModelJ339);
    BootcodeDhcpData& dhcp = port.BootcodeInfo.BootcodeDhcpData;
    memcpy(dhcp.VendorID, "abcdefghijkl", 12);
    port.BootcodeInfo.modified = 0;
    auto source = recordOf(port);
    BootcodeDhcpData& recorded = source->BootcodeInfo.BootcodeDhcpData;
    memcpy(recorded.VendorID, "ABCDEFGHIJKL", 12);
    recorded.VendorIDLength = c.length;
    memcpy(recorded.AltClientID, "client", 6);
    recorded.AltClientIDLength = 6;
    recorded.UseRequireRootPath = 1;
    source->BootcodeInfo.BootcodeData.Flags = 0x8;
    source->BootcodeInfo.BootcodeData.PriID = 0x84;
    ASSERT_EQ(hbaImport_setBootSettings(&port, source.get(), nullptr), 0);
    EXPECT_EQ(dhcp.VendorIDLength, c.stored);
    EXPECT_EQ(std::string(dhcp.VendorID, 12), c.vendor);
    EXPECT_EQ(std::string(dhcp.AltClientID, 6), "client");
    EXPECT_EQ(dhcp.AltClientIDLength, 6);
    EXPECT_EQ(dhcp.UseRequireRootPath, 1);
    EXPECT_EQ(port.BootcodeInfo.BootcodeData.Flags, 0x8);
    EXPECT_EQ(port.BootcodeInfo.BootcodeData.PriID, 0x84);
    EXPECT_EQ(port.BootcodeInfo.modified, 1);
  }
}

}  // namespace
