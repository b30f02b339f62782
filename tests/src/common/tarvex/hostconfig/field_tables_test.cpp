/*
 * Checks the tables that describe the host configuration format against each other and against the
 * records they fill. A layout is a list of rows; a value row carries its sizes and a function that
 * turns a record into the field's address, and a section row leads to a child layout. The list
 * from everyLayout() feeds the checks of rows, names and ids, while checkInside follows the child
 * links through a fully built port record and compares each address with the size of its record.
 * The last tests cover the import set letters, the image mark and the empty destination list.
 */
#include "hostconfig/field_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "adapter/clone_filter.h"
#include "commands/hostconfig_switches.h"
#include "hostconfig/destination_lists.h"
#include "hostconfig/host_reader.h"
#include "hostconfig/host_writer.h"
#include "hostconfig/import_dialog.h"
#include "hostconfig/import_sets.h"
#include "hostconfig/parsed_ports.h"
#include "hostconfig/reader_state.h"
#include "menus/import_menu.h"

namespace {

static_assert(std::extent_v<decltype(Parameters)> == kImportSetCount);
// SectionNames is indexed further down with ids up to and including kSectionCount, so that id has
// to stay below 18.
static_assert(std::extent_v<decltype(SectionNames)> == 18);
// Room for 32 destinations and the end marker after them.
static_assert(kListWords == 33);

/// Every layout with its section id, from the hba section down.
const std::vector<const XmlSection*>& everyLayout() {
  // Built on the first call and kept, so the returned reference stays valid. The list holds two
  // layouts for the device info section, so it may not be treated as one layout per id.
  static const std::vector<const XmlSection*> layouts = {&kHbaLayout,
                                                         &kPortLayout,
                                                         &kInitFwLayout,
                                                         &kInitFwDeviceInfoLayout,
                                                         &kTargetDeviceInfoLayout,
                                                         &kISNSConfigLayout,
                                                         &kPortalInfoLayout,
                                                         &kNodeInfoLayout,
                                                         &kNodeInfoISCSILayout,
                                                         &kEntryInfoLayout,
                                                         &kChapTableLayout,
                                                         &kChapEntryLayout,
                                                         &kBootcodeInfoLayout,
                                                         &kBootcodeDataLayout,
                                                         &kBootcodeDhcpDataLayout,
                                                         &kTgtTblLayout,
                                                         &kTargetEntryLayout,
                                                         &kDeviceEntryiSCSILayout};
  return layouts;
}

TEST(FieldTables, EachSectionHoldsEveryFieldOfTheFormatOnce) {
  // Rows written, section rows included; the variant that is only read comes on top.
  const struct {
    const XmlSection* layout;
    size_t rows;
  } cases[] = {
      {&kHbaLayout, 6},
      {&kPortLayout, 9},
      {&kInitFwLayout, 30},
      {&kInitFwDeviceInfoLayout, 28},
      {&kTargetDeviceInfoLayout, 28},
      {&kISNSConfigLayout, 6},
      {&kPortalInfoLayout, 18},
      {&kNodeInfoLayout, 4},
      {&kNodeInfoISCSILayout, 4},
      {&kEntryInfoLayout, 5},
      {&kChapTableLayout, 1},
      {&kChapEntryLayout, 6},
      {&kBootcodeInfoLayout, 2},
      {&kBootcodeDataLayout, 5},
      {&kBootcodeDhcpDataLayout, 10},
      {&kTgtTblLayout, 1},
      {&kTargetEntryLayout, 2},
      {&kDeviceEntryiSCSILayout, 15},
  };
  for (const auto& c : cases) {
    // Rows that are only read are left out of the count, but they still take part in the check for
    // repeated names below.
    const size_t written =
        std::count_if(c.layout->fields.begin(), c.layout->fields.end(),
                      [](const XmlField& f) { return (f.flags & kFieldReadOnly) == 0; });
    EXPECT_EQ(written, c.rows) << c.layout->name;
    std::set<std::string> names;
    for (const XmlField& field : c.layout->fields) {
      // The insert reports false if the name is already in the set. A lookup by name returns one
      // row, so a second row of the same name could not be found by it.
      EXPECT_TRUE(names.insert(field.name).second) << c.layout->name << " " << field.name;
    }
  }
}

TEST(FieldTables, SectionRowsNameTheirChildAndRowKindsAreConsistent) {
  for (const XmlSection* layout : everyLayout()) {
    for (const XmlField& field : layout->fields) {
      const std::string where = std::string(layout->name) + "." + field.name;
      if ((field.flags & kFieldSection) != 0) {
        // Stops the test here, because the next lines read through this pointer.
        ASSERT_NE(field.child, nullptr) << where;
        EXPECT_STREQ(field.child->name, field.name) << where;
        // The lookup must return this very row, not just one with equal contents, so two children
        // with the same id in one parent would fail here.
        EXPECT_EQ(findXmlChild(*layout, field.child->id), &field) << where;
        // A repeated section has no address function: which record it fills depends on the
        // occurrence, so the caller has to supply it.
        EXPECT_EQ(field.at == nullptr, (field.flags & kFieldRepeated) != 0) << where;
        continue;
      }
      EXPECT_EQ(findXmlField(*layout, field.name), &field) << where;
      // An index element names the slot and has no place in a record, so it is the one kind of
      // value row without an address function.
      EXPECT_EQ(field.at == nullptr, (field.flags & kFieldIndex) != 0) << where;
      // Address rows are arrays with a written size of 0. Other rows need a written size above 0
      // unless they are marked secret.
      if ((field.flags & kFieldAddress) != 0) {
        EXPECT_EQ(field.type, kXmlArray) << where;
        EXPECT_EQ(field.written, 0) << where;
      } else if ((field.flags & kFieldSecret) == 0) {
        EXPECT_GT(field.written, 0) << where;
      }
      // The stored size is what the bounds check adds to a field's address; a 0 would let a field
      // pass without its extent being tested.
      EXPECT_GT(field.stored, 0) << where;
    }
  }
  // The index elements open their repeated sections.
  EXPECT_EQ(kChapEntryLayout.fields[0].flags, kFieldIndex);
  EXPECT_EQ(kTargetEntryLayout.fields[0].flags, kFieldIndex);
}

TEST(FieldTables, NoSecretIsEverWrittenFromTheChapEntry) {
  for (const char* name : {"ChapSecret", "ChapSecretLength"}) {
    const XmlField* field = findXmlField(kChapEntryLayout, name);
    ASSERT_NE(field, nullptr) << name;
    EXPECT_NE(field->flags & kFieldSecret, 0) << name;
  }
  // The secret has nothing to write but keeps its full stored size, so its place in the record
  // remains described.
  EXPECT_EQ(findXmlField(kChapEntryLayout, "ChapSecret")->written, 0);
  EXPECT_EQ(findXmlField(kChapEntryLayout, "ChapSecret")->stored, kChapSecretSize);
}

/// A port record with every block a parsed record has, one CHAP entry and one target.
struct FullPort {
  std::unique_ptr<hbaEntry_t> hba = std::make_unique<hbaEntry_t>();
  // Fills the blocks that the address functions reach through pointers; without them those
  // functions return null and the walk reports missing fields. Slot 0 of both tables is filled
  // because the walk visits only that one.
  FullPort() {
    hba->IFW = std::make_unique<hbaIFW_t>();
    hba->hbaParms = std::make_unique<HBA_PARAMS>();
    hba->TgtTbl = std::make_unique<TGTENTRY[]>(kTargetSlots);
    hba->TgtTbl[0].dev = std::make_unique<DEVICEENTRYISCSI>();
    hba->ChapTbl.ct[0] = std::make_unique<ChapTblEntry>();
  }
};

/// The size of the record a section's rows are placed in.
size_t recordSize(uint32_t id) {
  // The default of 0 also guards this list: if a section gets a value row but no size here, its
  // field ends beyond a record of 0 bytes and is reported as outside.
  switch (id) {
    case kSectionHba:
      return sizeof(HBA_PARAMS);  // its values lie in the adapter-level block
    case kSectionPort:
      return sizeof(hbaEntry_t);
    case kSectionInitFW:
      return sizeof(hbaIFW_t);
    case kSectionDeviceInfo:
      return sizeof(DeviceInfo);
    case kSectionISNSConfig:
      return sizeof(RVX_ISNS_CONFIG);
    case kSectionPortalInfo:
      return sizeof(HBAISCSIPORTAL);
    case kSectionNodeInfo:
      return sizeof(HBAISCSINODE);
    case kSectionNodeInfoISCSI:
      return sizeof(EntryInfo);
    case kSectionChapEntry:
      return sizeof(ChapEntry);
    case kSectionBootcodeData:
      return sizeof(BootcodeData);
    case kSectionBootcodeDhcpData:
      return sizeof(BootcodeDhcpData);
    case kSectionDeviceEntryiSCSI:
      return sizeof(DEVICEENTRYISCSI);
    default:
      return 0;  // sections without values of their own
  }
}

/// Walks a layout from its record and checks that every field that the reader may fill lies
/// inside the record of its section, so no value can reach a neighbouring field's block.
void checkInside(const XmlSection& layout, void* record, const uint8_t* base, void* repeatedRecord,
                 std::vector<std::string>& outside) {
  // The address functions are called with record, while the limits are measured from base. The two
  // differ for the hba section, where the functions take the port record but the values lie in the
  // adapter-level block.
  for (const XmlField& field : layout.fields) {
    const std::string where = std::string(layout.name) + "." + field.name;
    // Handled before the address function is looked at, since a repeated row has none. The walk
    // continues in the one sample record handed down by the caller.
    if ((field.flags & kFieldRepeated) != 0) {
      checkInside(*field.child, repeatedRecord, static_cast<uint8_t*>(repeatedRecord), nullptr,
                  outside);
      continue;
    }
    // Only index rows get here without an address function, and they have nothing to measure.
    if (field.at == nullptr) continue;
    uint8_t* at = field.at(record);
    // A null address means that a block is missing from the sample port; it is noted, and the walk
    // goes on so that one run lists every problem.
    if (at == nullptr) {
      outside.push_back(where + " (no field)");
      continue;
    }
    if ((field.flags & kFieldSection) != 0) {
      void* nextRepeated = nullptr;
      if (field.child->id == kSectionChapTable) {
        // Reads through the first CHAP slot, so the sample port must have it filled or this would
        // use a null pointer.
        nextRepeated = &reinterpret_cast<HBACHAPTBL*>(at)->ct[0]->ce;
      } else if (field.child->id == kSectionTgtTbl) {
        // The start of the target table is also its first slot, so the same address serves as the
        // sample record.
        nextRepeated = at;
      }
      checkInside(*field.child, at, at, nextRepeated, outside);
      continue;
    }
    // The end is exclusive: in a record of 100 bytes, a field at offset 96 with 4 stored bytes
    // just fits, and with 5 it is reported.
    if (at < base || at + field.stored > base + recordSize(layout.id)) outside.push_back(where);
  }
}

TEST(FieldTables, EveryFieldLiesWithinTheRecordOfItsSection) {
  FullPort port;
  hbaEntry_t& hba = *port.hba;
  std::vector<std::string> outside;
  checkInside(kHbaLayout, &hba, reinterpret_cast<uint8_t*>(hba.hbaParms.get()), nullptr, outside);
  // The message is only evaluated when the check fails, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(outside.empty()) << outside.front();
  EXPECT_EQ(findXmlField(kPortLayout, "BoardType")->at(&hba),
            reinterpret_cast<uint8_t*>(hba.BoardType));
}

TEST(FieldTables, MissingBlocksGiveNoFieldInsteadOfAnAddress) {
  // All block pointers are null here. The address functions must test them before adding an
  // offset, or the caller would get a small invalid address in place of null. Fields that lie in
  // the port record itself, such as hbaModel, stay reachable.
  hbaEntry_t bare{};
  EXPECT_EQ(findXmlField(kHbaLayout, "Alias")->at(&bare), nullptr);
  EXPECT_EQ(findXmlChild(kPortLayout, kSectionInitFW)->at(&bare), nullptr);
  EXPECT_EQ(findXmlChild(kPortLayout, kSectionTgtTbl)->at(&bare), nullptr);
  EXPECT_EQ(findXmlField(kPortLayout, "hbaModel")->at(&bare),
            reinterpret_cast<uint8_t*>(&bare.hbaModel));
}

TEST(SectionNames, EverySectionHasItsRowInIdOrderAndALayoutToFillIt) {
  std::set<uint32_t> reachable;
  for (const XmlSection* layout : everyLayout()) reachable.insert(layout->id);
  for (uint32_t id = 0; id <= kSectionCount; ++id) {
    const importSection_t& row = SectionNames[id];
    // The row's position equals its id, which is what allows SectionNames to be indexed directly
    // by a section id.
    EXPECT_EQ(row.id, id);
    if (id == kSectionEnd) {
      EXPECT_EQ(row.open, kOpenNothing);
      continue;
    }
    // The host section is the outermost one and has no layout in the list, so it is exempt; every
    // other id before the end row needs at least one.
    if (id != kSectionHost) {
      EXPECT_EQ(reachable.count(id), 1u) << row.name;
    }
    // Goes through the whole list without stopping at the first match, so both forms of a shared
    // section must carry the row's name.
    for (const XmlSection* layout : everyLayout()) {
      if (layout->id == id) {
        EXPECT_STREQ(layout->name, row.name);
      }
    }
  }
  EXPECT_EQ(SectionNames[kSectionHba].layout, &kHbaLayout);
  EXPECT_EQ(SectionNames[kSectionPort].layout, &kPortLayout);
  // Two forms of one section: the parent decides which one the reader fills.
  EXPECT_EQ(findXmlChild(kInitFwLayout, kSectionDeviceInfo)->child, &kInitFwDeviceInfoLayout);
  EXPECT_EQ(findXmlChild(kDeviceEntryiSCSILayout, kSectionDeviceInfo)->child,
            &kTargetDeviceInfoLayout);
  EXPECT_EQ(findXmlField(kNodeInfoISCSILayout, "iSCSIName"), nullptr);
  EXPECT_NE(findXmlField(kEntryInfoLayout, "iSCSIName"), nullptr);
}

TEST(ImportSets, LettersNameTheRowsAndMatchTheCloneRule) {
  EXPECT_EQ(importSetOfLetter('H'), kImportHbaLevel);
  EXPECT_EQ(importSetOfLetter('T'), kImportTargets);
  EXPECT_EQ(importSetOfLetter('B'), kImportBoot);
  // A letter that names no set gives the count, one past the last row, so the result has to be
  // compared with the count before it is used as an index.
  EXPECT_EQ(importSetOfLetter('A'), kImportSetCount);
  std::string ours(kImportSetLetters);
  std::string rule(kAllImportSets);
  // Both texts are sorted because only the letters have to agree, not their order. A letter
  // missing or doubled on one side still makes them differ.
  std::sort(ours.begin(), ours.end());
  std::sort(rule.begin(), rule.end());
  EXPECT_EQ(ours, rule);
  EXPECT_EQ(kImportSetLetters.size(), kImportSetCount);
}

TEST(ImportSets, AMarkIsRaisedButNeverLowered) {
  hbaIFW_t ifw{};
  raiseImageMark(ifw, IFW_MOD_INITFW);
  // The second call passes another mark after the first has been set, and the check shows that it
  // does not replace the one already there.
  raiseImageMark(ifw, IFW_MOD_ACB);
  EXPECT_EQ(ifw.modified, IFW_MOD_INITFW);
  const PortList list = emptyPortList();
  // Every word is an end marker, so writing destinations from the front leaves the list terminated
  // as long as the last word is kept free.
  EXPECT_TRUE(std::all_of(list.begin(), list.end(), [](uint32_t w) { return w == kListEnd; }));
}

}  // namespace
