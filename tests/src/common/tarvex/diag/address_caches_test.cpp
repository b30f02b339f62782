// The ARP table and the IPv6 caches of simulated ports: what a ping leaves in them, the empty
// tables, adapters without IPv6 and instances without a port.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "adapter/ping.h"
#include "base/firmware_records.h"
#include "base/ids.h"
#include "core/core_errors.h"
#include "diag/arp_table.h"
#include "diag/ipv6_caches.h"
#include "support/loaded_ports_console.h"

namespace {

constexpr uint8_t kPortalV4[16] = {192, 0, 2, 100};
constexpr uint8_t kPortalV6[16] = {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0};
constexpr uint32_t kAbsent = 31;

class AddressCaches : public LoadedPortsConsoleTest {};

TEST_F(AddressCaches, ArpTableListsWhatAPingLearnt) {
  for (int32_t model : {kModelJ327, kModelY512}) {
    const auto instance = static_cast<uint32_t>(current(model).tableInst);
    uint32_t shown = 99;
    ASSERT_EQ(hbaDiag_displayArpTableByInstance(instance, &shown), 0u);
    EXPECT_EQ(shown, 0u);
    EXPECT_TRUE(shows("\nNo ARP Table entries to display\n"));

    ASSERT_EQ(HBA_Ping(instance, "192.0.2.100", kPortalV4, kAddressIPv4, 1, 56, 0), 0u);
    clearPrinted();
    ASSERT_EQ(hbaDiag_displayArpTableByInstance(instance, &shown), 0u);
    EXPECT_EQ(shown, 1u);
    EXPECT_TRUE(
        shows("\n\nARP Table Entry number 0\n-------------------------------\n"
              "\tIPAddress = 192.0.2.100\n\tMAC Address = "))
        << printed();
    EXPECT_FALSE(shows("No ARP Table entries"));
    clearPrinted();
  }
}

TEST_F(AddressCaches, ArpTableRefusesANullCountAndAnEmptySlot) {
  EXPECT_EQ(hbaDiag_displayArpTableByInstance(0, nullptr), static_cast<uint32_t>(CORE_ERR_INV));
  uint32_t shown = 7;
  EXPECT_EQ(hbaDiag_displayArpTableByInstance(kAbsent, &shown),
            static_cast<uint32_t>(CORE_ERR_NO_HBA));
  EXPECT_EQ(shown, 0u);
}

TEST_F(AddressCaches, NeighborCacheShowsThePortalAfterAnIpv6Ping) {
  const auto instance = static_cast<uint32_t>(current(kModelY512).tableInst);
  ASSERT_EQ(HBA_Ping(instance, "2001:db8::100", kPortalV6, kAddressIPv6, 1, 56, 0), 0u);
  clearPrinted();
  ASSERT_EQ(hbaDiag_displayNeighCacheByInst(instance), 0u);
  EXPECT_TRUE(
      shows("\n\nNeighbor Cache Entry number 0\n--------------------------------\n"
            "\tState = Reachable (0x5)\n"))
      << printed();
  EXPECT_TRUE(shows("\tIP Address = 2001:0db8::0100\n"));
  EXPECT_TRUE(shows("\tFW Boot time               = "));
}

TEST_F(AddressCaches, EveryIpv6TableAnswersEmptyOrWithItsEntries) {
  const auto instance = static_cast<uint32_t>(current(kModelJ339).tableInst);
  struct Case {
    uint32_t (*worker)(uint32_t);
    const char* empty;
  };
  for (const Case& c : {Case{hbaDiag_displayNeighCacheByInst, "Neighbor Cache entries"},
                        Case{hbaDiag_displayDestCacheByInst, "Destination Cache entries"},
                        Case{hbaDiag_displayDefaultRouterListByInst, "Router entries"},
                        Case{hbaDiag_displayLocalPrefixListByInst, "Prefix List entries"}}) {
    clearPrinted();
    EXPECT_EQ(c.worker(instance), 0u) << c.empty;
    // Either the table's entries or its empty text, never an error.
    EXPECT_TRUE(shows(std::string("\nNo ") + c.empty + " to display\n") ||
                shows("Entry number 0\n"))
        << printed();
    EXPECT_FALSE(shows("return code"));
    EXPECT_EQ(c.worker(kAbsent), static_cast<uint32_t>(CORE_ERR_NO_HBA));
  }
}

TEST_F(AddressCaches, AdapterWithoutIpv6AnswersEveryTableWith131) {
  const auto instance = static_cast<uint32_t>(current(kModelJ327).tableInst);
  constexpr const char* kNotice = "This operation is only supported for IPv6 HBAs.\n";
  struct Case {
    uint32_t (*worker)(uint32_t);
    const char* failureLine;  // printed before the notice; null: none
  };
  for (const Case& c :
       {Case{hbaDiag_displayNeighCacheByInst, "RVGetNeighborCacheSize return code = 0x20000071\n"},
        Case{hbaDiag_displayDestCacheByInst,
             "RVGetDestinationCacheSize return code = 0x20000071\n"},
        Case{hbaDiag_displayDefaultRouterListByInst,
             "RVGetDefaultRouterList return code = 0x20000071\n"},
        Case{hbaDiag_displayLocalPrefixListByInst, nullptr}}) {
    clearPrinted();
    EXPECT_EQ(c.worker(instance), static_cast<uint32_t>(CORE_ERR_NOT_SUPPORTED));
    const std::string text = printed();
    const size_t notice = text.find(kNotice);
    EXPECT_NE(notice, std::string::npos) << text;
    if (c.failureLine == nullptr) {
      EXPECT_EQ(text.find("return code"), std::string::npos) << text;
    } else {
      EXPECT_LT(text.find(c.failureLine), notice) << text;
    }
  }
}

TEST_F(AddressCaches, MenuHandlersWorkOnTheCurrentPort) {
  current(kModelJ327);
  EXPECT_EQ(hbaDiag_displayDestCache(), static_cast<uint32_t>(CORE_ERR_NOT_SUPPORTED));
  EXPECT_EQ(hbaDiag_displayArpTable(), 0u);
  EXPECT_TRUE(shows("\nNo ARP Table entries to display\n"));
}

}  // namespace
