// The destination lists of an import on the simulated host's eleven ports (instances 0 to 10).
#include "hostconfig/destination_lists.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "params/option_table.h"
#include "support/loaded_ports_console.h"

namespace {

/// The entries before the first end marker.
std::vector<uint32_t> entries(const PortList& list) {
  std::vector<uint32_t> shown;
  for (uint32_t word : list) {
    if (word == kListEnd) break;
    shown.push_back(word);
  }
  return shown;
}

PortList listOf(const std::vector<uint32_t>& words) {
  PortList list = emptyPortList();
  for (size_t at = 0; at < words.size(); ++at) list[at] = words[at];
  return list;
}

TEST(PortNumbers, BecomeInstancesAndATypedZeroIsDroppedWithoutCuttingTheList) {
  struct Case {
    std::vector<uint32_t> typed;
    uint32_t count;
    std::vector<uint32_t> instances;
  };
  const Case cases[] = {
      {{2, 9}, kListWords, {1, 8}},
      {{0, 3, 0, 5}, kListWords, {2, 4}},
      {{0}, kListWords, {}},
      {{3, 4, 5}, 2, {2, 3, 5}},  // past the count nothing is read
  };
  for (const Case& c : cases) {
    PortList list = listOf(c.typed);
    nums_mod_as_index(list.data(), c.count);
    EXPECT_EQ(entries(list), c.instances) << c.typed.size() << " typed";
    // What moved up leaves end markers behind, not stale numbers.
    for (size_t at = c.instances.size(); at < list.size(); ++at) {
      if (at >= c.count) break;
      EXPECT_EQ(list[at], kListEnd) << at;
    }
  }
  nums_mod_as_index(nullptr, kListWords);
}

class DestinationLists : public LoadedPortsConsoleTest {};

TEST_F(DestinationLists, EveryLoadedPortInSlotOrderAndNoneOnAnEmptyHost) {
  PortList all = emptyPortList();
  EXPECT_EQ(get_hba_instances_for_ports(all.data()), 0);
  EXPECT_EQ(entries(all), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

  HBA_cleanHBATable();
  PortList none = emptyPortList();
  EXPECT_EQ(get_hba_instances_for_ports(none.data()), 103);
  EXPECT_EQ(none, emptyPortList());
}

TEST_F(DestinationLists, KeepOnlyLoadedPortsInTypedOrder) {
  PortList output = emptyPortList();
  EXPECT_EQ(create_hba_list_based_on_user_input(listOf({7, 40, 1, 11}).data(), output.data()), 0);
  EXPECT_EQ(entries(output), (std::vector<uint32_t>{7, 1}));

  PortList unknown = emptyPortList();
  EXPECT_EQ(create_hba_list_based_on_user_input(listOf({11, 31, 40}).data(), unknown.data()), 100);
  EXPECT_EQ(unknown, emptyPortList());

  // A list with no end marker in its first 32 words gives at most 32 destinations.
  PortList full;
  full.fill(3);
  PortList capped = emptyPortList();
  EXPECT_EQ(create_hba_list_based_on_user_input(full.data(), capped.data()), 0);
  EXPECT_EQ(entries(capped).size(), kImportRecordSlots);
  EXPECT_EQ(capped[kImportRecordSlots], kListEnd);
}

TEST_F(DestinationLists, ATypedListBecomesTheLoadedInstancesOfItsPortNumbers) {
  // The path of the dialogue: 2,9,0,40 typed; 0 and 40 name no loaded port.
  PortList typed = emptyPortList();
  ASSERT_EQ(app_ALL_or_numberS("2, 9,0,40", typed.data(), kImportRecordSlots), 0u);
  nums_mod_as_index(typed.data(), kListWords);
  PortList destinations = emptyPortList();
  EXPECT_EQ(create_hba_list_based_on_user_input(typed.data(), destinations.data()), 0);
  EXPECT_EQ(entries(destinations), (std::vector<uint32_t>{1, 8}));
}

}  // namespace
