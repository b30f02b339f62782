// A host saved, imported port by port onto a fresh host of the same models
// through -import, and saved again gives the same values in every field the
// parameter sets copy.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "control/sim_control.h"
#include "hostconfig/host_reader.h"
#include "hostconfig/host_writer.h"
#include "hostconfig/import_sets.h"
#include "ports/port_table.h"
#include "support/loaded_ports_console.h"
#include "support/scratch.h"
#include "support/tarvex_run.h"

namespace {

constexpr uint16_t kMtuJumbo = 9000;
// The comparison of CHAP entries starts after the default BIDI entry, so the changed index has to
// lie above that one.
constexpr uint32_t kChangedChapIndex = 6;
constexpr uint32_t kChangedTargetSlot = 3;

/// A host whose ports all carry changed settings, a target and a CHAP entry.
class ImportRoundTrip : public LoadedPortsConsoleTest {
 protected:
  // Gives every port values that depend on its own instance or adapter number, so that an import
  // to the wrong port shows up as a difference. Port 7, for example, gets a keep-alive of 27 and
  // an address ending in 157.
  static void changePort(hbaEntry_t& port) {
    FW& image = port.IFW->IFW_image;
    image.EthernetMTU = kMtuJumbo;
    image.DeviceInfo.keepAliveTimeout = static_cast<uint16_t>(20 + port.tableInst);
    // The sum has to fit one byte; eleven ports use 150 to 160.
    image.IPAddr.IPAddress[3] = static_cast<uint8_t>(150 + port.tableInst);
    const std::string name = "iqn.2026-01.example.host:port" + std::to_string(port.tableInst);
    // The copy below brings no terminator, so clearing the field both ends the name and removes
    // the rest of a longer old one.
    memset(image.iSCSIName, 0, sizeof image.iSCSIName);
    memcpy(image.iSCSIName, name.data(), name.size());
    const std::string alias = "lab-" + std::to_string(port.hbaNumber);
    memset(port.hbaParms->hbaParms.Alias, 0, kHbaAliasSize);
    memcpy(port.hbaParms->hbaParms.Alias, alias.data(), alias.size());
    auto entry = std::make_unique<ChapTblEntry>();
    const std::string chap = "chap-user-" + std::to_string(port.tableInst);
    memcpy(entry->ce.ChapName, chap.data(), chap.size());
    entry->ce.Flags = kChapLocal;
    port.ChapTbl.ct[kChangedChapIndex] = std::move(entry);
    // The table keeps its own count of entries, which has to be raised by hand when a slot is
    // filled directly.
    ++port.ChapTbl.entries;
    // The target is created in the simulated port, under the driver's number, and not in the
    // cache. The last argument varies as 0, 1, 2 from port to port.
    ASSERT_TRUE(simctl::addTarget(static_cast<uint32_t>(port.driverInst), kChangedTargetSlot,
                                  static_cast<uint32_t>(port.tableInst) % 3));
    // The cached table is dropped so that the load reads the targets again and picks up the new
    // one.
    port.TgtTbl.reset();
    ASSERT_EQ(HBA_LoadDDBs(static_cast<uint32_t>(port.tableInst), 'r'), RVXGT_NONE);
  }

  static void readFile(const std::string& path, ParsedPorts& records, uint32_t& count) {
    // ASSERT needs a function that returns void, so the records and their count come back through
    // reference parameters.
    ASSERT_EQ(hbaImport_ImportHbaFromFile(records, &count, path.c_str()), 0);
  }
};

// Compares the address bytes alone; the other members of the structure do not take part.
void expectSameAddress(const ISCSIIPADDR& a, const ISCSIIPADDR& b, const char* what) {
  EXPECT_EQ(memcmp(a.IPAddress, b.IPAddress, sizeof a.IPAddress), 0) << what;
}

/// The fields of the sets, session state and the default BIDI entry apart.
void expectSameCopiedFields(const hbaEntry_t& saved, const hbaEntry_t& again) {
  // H
  const HbaParms& parms = saved.hbaParms->hbaParms;
  // The letters below are those of the import's parameter sets. A field that a set newly copies
  // should be added to its group, or the round trip will not notice its loss.
  const HbaParms& parmsAgain = again.hbaParms->hbaParms;
  EXPECT_STREQ(parms.Alias, parmsAgain.Alias);
  EXPECT_EQ(parms.TCPMaxWindowSize, parmsAgain.TCPMaxWindowSize);
  EXPECT_EQ(parms.FragReassTimeout, parmsAgain.FragReassTimeout);
  EXPECT_EQ(parms.ReservedTCPConfig, parmsAgain.ReservedTCPConfig);
  // N and I
  const FW& image = saved.IFW->IFW_image;
  const FW& imageAgain = again.IFW->IFW_image;
  expectSameAddress(image.IPAddr, imageAgain.IPAddr, "IPAddr");
  expectSameAddress(image.SubnetMask, imageAgain.SubnetMask, "SubnetMask");
  expectSameAddress(image.Gateway, imageAgain.Gateway, "Gateway");
  expectSameAddress(image.PrimaryDNS.IPAddr, imageAgain.PrimaryDNS.IPAddr, "PrimaryDNS");
  expectSameAddress(image.SLPDAAddr, imageAgain.SLPDAAddr, "SLPDAAddr");
  const RVX_ISNS_CONFIG& isns = saved.IFW->iSNSInfo;
  const RVX_ISNS_CONFIG& isnsAgain = again.IFW->iSNSInfo;
  expectSameAddress(isns.ipAddr, isnsAgain.ipAddr, "iSNS");
  EXPECT_EQ(isns.performiSNSDiscovery, isnsAgain.performiSNSDiscovery);
  EXPECT_EQ(isns.AutomaticiSNSDiscovery, isnsAgain.AutomaticiSNSDiscovery);
  EXPECT_EQ(isns.PortNumber, isnsAgain.PortNumber);
  // Only the leading kImportNameChars characters are compared, not the whole field.
  EXPECT_EQ(memcmp(image.iSCSIName, imageAgain.iSCSIName, kImportNameChars), 0);
  EXPECT_EQ(image.IPv6AddOptions, imageAgain.IPv6AddOptions);
  expectSameAddress(image.IPv6Address0, imageAgain.IPv6Address0, "IPv6Address0");
  expectSameAddress(image.IPv6Address1, imageAgain.IPv6Address1, "IPv6Address1");
  // F
  EXPECT_EQ(image.FWOptions, imageAgain.FWOptions);
  EXPECT_EQ(image.addFWOptions, imageAgain.addFWOptions);
  EXPECT_EQ(image.wakeupThreshold, imageAgain.wakeupThreshold);
  EXPECT_EQ(image.Version, imageAgain.Version);
  EXPECT_EQ(image.EthernetMTU, imageAgain.EthernetMTU);
  EXPECT_EQ(image.TCI, imageAgain.TCI);
  EXPECT_EQ(image.ZIO, imageAgain.ZIO);
  EXPECT_STREQ(reinterpret_cast<const char*>(image.Alias),
               reinterpret_cast<const char*>(imageAgain.Alias));
  // The block is compared as raw bytes, so every option in it has to survive, the keep-alive time
  // set by changePort included.
  EXPECT_EQ(memcmp(&image.DeviceInfo, &imageAgain.DeviceInfo, sizeof image.DeviceInfo), 0);
  EXPECT_EQ(image.TCPWindowScaleFactor, imageAgain.TCPWindowScaleFactor);
  EXPECT_EQ(image.IPv6HopLimit, imageAgain.IPv6HopLimit);
  EXPECT_EQ(memcmp(image.IPv6InterfaceID, imageAgain.IPv6InterfaceID, 8), 0);
  // C
  for (uint32_t index = kChapDefaultBidi + 1; index < kChapTableRoom; ++index) {
    const ChapTblEntry* entry = saved.ChapTbl.ct[index].get();
    const ChapTblEntry* entryAgain = again.ChapTbl.ct[index].get();
    // An entry must be present on both sides or absent on both. The assertion leaves the function
    // otherwise, so the comparisons below never follow a null pointer.
    ASSERT_EQ(entry == nullptr, entryAgain == nullptr) << "CHAP " << index;
    if (entry == nullptr) continue;
    EXPECT_STREQ(reinterpret_cast<const char*>(entry->ce.ChapName),
                 reinterpret_cast<const char*>(entryAgain->ce.ChapName));
    EXPECT_EQ(entry->ce.Flags, entryAgain->ce.Flags);
  }
  // T
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
    // A record may come without a target table, which is treated as a table with every slot empty.
    const DEVICEENTRYISCSI* target = saved.TgtTbl ? saved.TgtTbl[slot].dev.get() : nullptr;
    const DEVICEENTRYISCSI* targetAgain = again.TgtTbl ? again.TgtTbl[slot].dev.get() : nullptr;
    ASSERT_EQ(target == nullptr, targetAgain == nullptr) << "target " << slot;
    if (target == nullptr) continue;
    EXPECT_STREQ(reinterpret_cast<const char*>(target->EntryInfo.iSCSIName),
                 reinterpret_cast<const char*>(targetAgain->EntryInfo.iSCSIName));
    expectSameAddress(target->EntryInfo.IPAddr, targetAgain->EntryInfo.IPAddr, "target");
    EXPECT_EQ(target->DeviceInfo.portNumber, targetAgain->DeviceInfo.portNumber);
    EXPECT_EQ(target->TargetID, targetAgain->TargetID);
    EXPECT_EQ(target->CHAPTableIndex, targetAgain->CHAPTableIndex);
  }
  // B
  const HBABOOTCODE& boot = saved.BootcodeInfo;
  const HBABOOTCODE& bootAgain = again.BootcodeInfo;
  EXPECT_EQ(boot.BootcodeData.Flags, bootAgain.BootcodeData.Flags);
  EXPECT_EQ(boot.BootcodeData.PriID, bootAgain.BootcodeData.PriID);
  EXPECT_EQ(boot.BootcodeData.SecID, bootAgain.BootcodeData.SecID);
  EXPECT_EQ(boot.BootcodeDhcpData.VendorIDLength, bootAgain.BootcodeDhcpData.VendorIDLength);
  EXPECT_EQ(boot.BootcodeDhcpData.AltClientIDLength, bootAgain.BootcodeDhcpData.AltClientIDLength);
}

TEST_F(ImportRoundTrip, AHostImportedPortByPortOntoAFreshHostSavesTheSameValues) {
  int32_t ports = 0;
  // Instances are contiguous from 0, so the first null ends the loop and leaves the number of
  // ports in the counter.
  for (; HBA_getHBA(ports) != nullptr; ++ports) changePort(*HBA_getHBA(ports));
  const std::string saved = scratchPath("saved.xml");
  // The changes so far exist in this process, and the writer takes them from the cached records.
  // Every port must be changed before this save.
  ASSERT_EQ(hbaImport_writeHostFile(saved.c_str()), 0);

  // The runner is found through this host's folder, so before the fresh host is
  // named.
  const std::string runner = builtProgram("tarvsim");
  // The fresh host is a folder of its own, named to the runner alone.
  const std::string fresh = "TARVSIM_DIR=" + scratchPath("fresh");
  // Runs tarvex through env, which sets the folder variable for that one process tree only, so
  // this process stays on its own host. The three leading arguments are the assignment, the runner
  // and the program it starts.
  const auto onFreshHost = [&](std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {fresh, simctl::runnerPath(), "tarvex"});
    return runProgram("/usr/bin/env", arguments);
  };
  // Every import is a separate process. The fresh host's folder carries the result of each one to
  // the next and finally to the save.
  for (int32_t port = 0; port < ports; ++port) {
    const std::string number = std::to_string(port);
    // The same number names the record in the file and the destination port, so each record goes
    // to the port it was saved from.
    const ProgramRun run = onFreshHost({"-import", number, number, "A", saved});
    EXPECT_EQ(run.status, 0) << run.text;
    EXPECT_NE(run.text.find("Successful import from file hba inst " + number), std::string::npos)
        << run.text;
  }
  const std::string again = scratchPath("again.xml");
  const ProgramRun save = onFreshHost({"-save", again});
  ASSERT_EQ(save.status, 0) << save.text;

  ParsedPorts before{}, after{};
  uint32_t countBefore = 0, countAfter = 0;
  readFile(saved, before, countBefore);
  readFile(again, after, countAfter);
  // The counts are settled first, because the loop below dereferences a record of both files at
  // each index.
  ASSERT_EQ(countBefore, static_cast<uint32_t>(ports));
  ASSERT_EQ(countAfter, countBefore);
  for (uint32_t record = 0; record < countBefore; ++record) {
    SCOPED_TRACE(record);
    expectSameCopiedFields(*before[record], *after[record]);
    // Two files that had both lost the changes would compare as equal, so the changed MTU, CHAP
    // entry and target are also checked directly.
    EXPECT_EQ(before[record]->IFW->IFW_image.EthernetMTU, kMtuJumbo);
    ASSERT_NE(after[record]->ChapTbl.ct[kChangedChapIndex], nullptr);
    ASSERT_NE(after[record]->TgtTbl[kChangedTargetSlot].dev, nullptr);
  }
  hbaImport_freeHbas(before);
  hbaImport_freeHbas(after);
}

}  // namespace
