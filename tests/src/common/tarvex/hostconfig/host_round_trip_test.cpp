// The simulated host saved by the writer and read back by the reader: every field the file holds
// comes back as the loaded port had it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "base/ids.h"
#include "hostconfig/host_reader.h"
#include "hostconfig/host_writer.h"
#include "hostconfig/import_sets.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "support/loaded_ports_console.h"
#include "support/scratch.h"
#include "targets/chap_table.h"

namespace {

// The first character must be above a blank, so '!' is the lowest allowed; a blank is accepted
// from the second character on.
constexpr unsigned char kFirstReadable = ' ' + 1;
constexpr unsigned char kLastPrintable = '~';

/// What the reader gives for a text the writer wrote: texts that start with a blank or hold a
/// character that is not printable arrive empty.
std::string textAfterRoundTrip(const uint8_t* field, const XmlField& row) {
  // A text is limited by what the writer puts out and by the stored size less its terminator: a
  // 32-byte field gives back 31 characters at most. `strnlen` keeps within that limit even when
  // the loaded field has no terminator.
  const size_t room = std::min<size_t>(row.written, row.stored - 1u);
  const std::string text(reinterpret_cast<const char*>(field),
                         strnlen(reinterpret_cast<const char*>(field), room));
  if (text.empty() || static_cast<unsigned char>(text[0]) < kFirstReadable) return "";
  // Unsigned characters are needed here: bytes from 0x80 up would be negative as signed ones on
  // many platforms and compare wrongly with the limits.
  for (unsigned char c : text) {
    if (c < ' ' || c > kLastPrintable) return "";
  }
  return text;
}

// Declared ahead because the walk is recursive: a section leads to the CHAP and target tables,
// whose entries are sections again.
void expectSameSection(const XmlSection& layout, void* loaded, void* parsed,
                       const std::string& path);

void expectSameValue(const XmlField& row, uint8_t* loaded, uint8_t* parsed,
                     const std::string& path) {
  SCOPED_TRACE(path + "/" + row.name);
  ASSERT_NE(parsed, nullptr);
  if (row.type == kXmlText) {
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(parsed)), textAfterRoundTrip(loaded, row));
  } else if ((row.flags & kFieldAddress) != 0) {
    const auto& from = *reinterpret_cast<const ISCSIIPADDR*>(loaded);
    const auto& read = *reinterpret_cast<const ISCSIIPADDR*>(parsed);
    // Any type other than IPv4 is expected back as IPv6 with all its address bytes. For IPv4 only
    // the first four bytes count, so whatever the loaded address holds after them is not compared.
    const size_t bytes = from.Type != kAddressIPv4 ? sizeof from.IPAddress : 4;
    EXPECT_EQ(memcmp(from.IPAddress, read.IPAddress, bytes), 0);
    EXPECT_EQ(read.Type, from.Type != kAddressIPv4 ? kAddressIPv6 : kAddressIPv4);
  } else {
    // Written and stored sizes may differ, and only the bytes covered by both can have survived
    // the trip.
    EXPECT_EQ(memcmp(loaded, parsed, std::min(row.written, row.stored)), 0);
  }
}

void expectSameChapEntries(const HBACHAPTBL& loaded, const HBACHAPTBL& parsed, uint32_t capacity,
                           const std::string& path) {
  for (uint32_t index = 0; index < kChapTableRoom; ++index) {
    const ChapTblEntry* from = loaded.ct[index].get();
    // An entry is expected in the file when it lies within the port's capacity and has a name.
    // Entry 0 is also expected without a name if it has a secret length. Other slots must come
    // back empty, which the assertion below checks too.
    const bool written =
        index < capacity && from != nullptr &&
        (from->ce.ChapName[0] != 0 || (index == 0 && from->ce.ChapSecretLength != 0));
    ASSERT_EQ(bool(parsed.ct[index]), written) << path << " CHAP " << index;
    if (!written) continue;
    // The file never carries a secret.
    EXPECT_EQ(parsed.ct[index]->ce.ChapSecretLength, 0);
    expectSameSection(kChapEntryLayout, const_cast<ChapEntry*>(&from->ce), &parsed.ct[index]->ce,
                      path + "/ChapEntry" + std::to_string(index));
  }
}

void expectSameTargets(TGTENTRY* loaded, TGTENTRY* parsed, uint32_t slots,
                       const std::string& path) {
  ASSERT_NE(parsed, nullptr);
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
    // `loaded` may be null for a port without a target table; then no slot counts as written and
    // the parsed table must exist but be empty.
    const bool written = loaded != nullptr && slot < slots && loaded[slot].dev != nullptr;
    ASSERT_EQ(bool(parsed[slot].dev), written) << path << " slot " << slot;
    if (written) {
      expectSameSection(kTargetEntryLayout, &loaded[slot], &parsed[slot],
                        path + "/TargetEntry" + std::to_string(slot));
    }
  }
}

/// The capacity and slots of the port that the walk of a table needs, set per port.
uint32_t chapCapacity = 0;
uint32_t targetSlots = 0;

// Follows the layout row by row through the loaded and the parsed record at once. Sections
// recurse, repeated rows go to the table helpers, and plain values are compared directly.
// `chapCapacity` and `targetSlots` must be set for the port before the walk starts.
void expectSameSection(const XmlSection& layout, void* loaded, void* parsed,
                       const std::string& path) {
  for (const XmlField& row : layout.fields) {
    // An index needs no comparison of its own, since an entry with a wrong index would turn up in
    // the wrong slot. Secrets are not in the file.
    if ((row.flags & (kFieldWriteOnly | kFieldIndex | kFieldSecret)) != 0) continue;
    if ((row.flags & kFieldRepeated) != 0) {
      if (row.child->id == kSectionChapEntry) {
        // For a repeated row the record passed in is the table itself, so it is cast directly
        // instead of going through `row.at`.
        expectSameChapEntries(*static_cast<HBACHAPTBL*>(loaded), *static_cast<HBACHAPTBL*>(parsed),
                              chapCapacity, path);
      } else {
        expectSameTargets(static_cast<TGTENTRY*>(loaded), static_cast<TGTENTRY*>(parsed),
                          targetSlots, path);
      }
      continue;
    }
    uint8_t* from = row.at(loaded);
    if ((row.flags & kFieldSection) != 0) {
      // A port without a target table writes an empty one.
      if (row.child->id == kSectionTgtTbl && from == nullptr) {
        expectSameTargets(nullptr, reinterpret_cast<TGTENTRY*>(row.at(parsed)), 0, path);
      } else if (from != nullptr) {
        expectSameSection(*row.child, from, row.at(parsed), path + "/" + row.name);
      }
      continue;
    }
    // A null address means that the loaded port lacks the structure behind this row, so there is
    // nothing to compare with.
    if (from == nullptr || (row.flags & kFieldReadOnly) != 0) continue;
    expectSameValue(row, from, row.at(parsed), path);
  }
}

void setText(char* field, size_t size, const char* text) {
  // Clearing the whole field first removes the rest of a longer old text, and copying at most size
  // - 1 characters keeps the terminator.
  memset(field, 0, size);
  strncpy(field, text, size - 1);
}

class HostRoundTripTest : public LoadedPortsConsoleTest {
 protected:
  void TearDown() override {
    hbaImport_freeHbas(records);
    LoadedPortsConsoleTest::TearDown();
  }
  ParsedPorts records{};
};

TEST_F(HostRoundTripTest, EveryFieldTheFileHoldsComesBackAsTheLoadedPortHadIt) {
  // Values of every kind that a host may hold beyond the simulator's defaults.
  hbaEntry_t& converged = current(kModelY623);
  FW& image = converged.IFW->IFW_image;
  // Contains characters that have a meaning in XML, so it survives only if the writer's escapes
  // and the reader's decoding match.
  setText(reinterpret_cast<char*>(image.Alias), sizeof image.Alias, "a&b<c>d");
  image.IPv6Address0 = {
      {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x11}, kAddressIPv6, 0};
  converged.IFW->iSNSInfo.ipAddr = {
      {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x53}, kAddressIPv6, 0};
  converged.IFW->iSNSInfo.PortNumber = 3205;
  // Two different bytes, so a swapped order would show; the target below gets its own pair for the
  // same reason.
  image.DeviceInfo.IPv6FlowLabel[0] = 0x12;
  image.DeviceInfo.IPv6FlowLabel[1] = 0x34;
  auto chap = std::make_unique<ChapTblEntry>();
  setText(reinterpret_cast<char*>(chap->ce.ChapName), sizeof chap->ce.ChapName, "user&5");
  // The secret is set so that there is something to leave out: the walk expects this length to
  // come back as 0.
  chap->ce.ChapSecretLength = 4;
  memcpy(chap->ce.ChapSecret, "word", 4);
  chap->ce.Link = 0x1234;
  converged.ChapTbl.ct[5] = std::move(chap);
  if (!converged.TgtTbl) converged.TgtTbl = std::make_unique<TGTENTRY[]>(kTargetSlots);
  // Slot 70 is checked again at the end, so this port must be one whose table is written beyond
  // that slot.
  for (uint32_t slot : {3u, 70u}) {
    auto target = std::make_unique<DEVICEENTRYISCSI>();
    setText(reinterpret_cast<char*>(target->EntryInfo.iSCSIName),
            sizeof target->EntryInfo.iSCSIName, "iqn.2026-01.example.store:disk1");
    target->EntryInfo.IPAddr = {{192, 0, 2, 100}, kAddressIPv4, 0};
    target->DeviceInfo.portNumber = 3260;
    target->DeviceInfo.IPv6FlowLabel[0] = 0x56;
    target->DeviceInfo.IPv6FlowLabel[1] = 0x78;
    target->TargetID = slot;
    converged.TgtTbl[slot].dev = std::move(target);
  }
  hbaEntry_t& older = current(kModelJ327);
  older.TgtTbl.reset();  // a table that was never loaded
  ASSERT_TRUE(older.hbaParms);
  // A percent sign survives only where the text is printed as data and not used as a format
  // string.
  setText(older.hbaParms->hbaParms.Alias, sizeof older.hbaParms->hbaParms.Alias, "50% of <all>");
  older.hbaParms->hbaParms.TCPMaxWindowSize = 0x2000;

  const std::string path = scratchPath("host.xml");
  ASSERT_EQ(hbaImport_writeHostFile(path.c_str()), 0);
  uint32_t count = 0;
  ASSERT_EQ(hbaImport_ImportHbaFromFile(records, &count, path.c_str()), 0);

  uint32_t loaded = 0;
  while (HBA_getHBA(static_cast<int32_t>(loaded)) != nullptr) ++loaded;
  // Without this check an empty host would pass, because the loop below would compare nothing.
  ASSERT_GT(loaded, 0u);
  ASSERT_EQ(count, loaded);
  for (uint32_t i = 0; i < count; ++i) {
    hbaEntry_t& port = *HBA_getHBA(static_cast<int32_t>(i));
    const hbaEntry_t& parsed = *records[i];
    SCOPED_TRACE("port " + std::to_string(i));
    EXPECT_EQ(parsed.tableInst, static_cast<int32_t>(i));
    EXPECT_EQ(parsed.hbaNumber, port.hbaNumber);
    EXPECT_EQ(parsed.hbaPort, port.hbaPort);
    chapCapacity = hbaChap_getMAX_CHAP_ENTRIES(i);
    // The number of slots that are written depends on the model, and targets loaded beyond it are
    // expected to be missing from the file.
    targetSlots = hba_isK7K(i) == 1 ? kTargetSlots : kPersistentSlotsJxxx;
    expectSameSection(kHbaLayout, &port, records[i].get(), "hba");
  }
  // The values set above made the trip too.
  const hbaEntry_t& back = *records[static_cast<uint32_t>(converged.tableInst)];
  EXPECT_STREQ(reinterpret_cast<const char*>(back.IFW->IFW_image.Alias), "a&b<c>d");
  EXPECT_EQ(back.IFW->iSNSInfo.ipAddr.Type, kAddressIPv6);
  EXPECT_TRUE(back.TgtTbl[70].dev);
  EXPECT_STREQ(records[static_cast<uint32_t>(older.tableInst)]->hbaParms->hbaParms.Alias,
               "50% of <all>");
}

}  // namespace
