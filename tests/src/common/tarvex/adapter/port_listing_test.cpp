#include <gtest/gtest.h>

#include <memory>

#include "base/ids.h"
#include "control/sim_control.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "support/loaded_ports_console.h"

namespace {

using PortListing = LoadedPortsConsoleTest;

hbaEntry_t& firstPortOf(int32_t model) {
  for (int32_t instance = 0; instance < kMaxPorts; ++instance) {
    if (hbaEntry_t* hba = HBA_getHBA(instance); hba && hba->hbaModel == uint32_t(model))
      return *hba;
  }
  ADD_FAILURE() << "no port of model " << model;
  return *HBA_getHBA(0);
}

// A record read from a host file carries the place it had in the file as its instance, where a
// port of another model may be loaded. The listing answers from the record itself and asks no
// device for it.
TEST_F(PortListing, ARecordFromAFileIsListedByItsOwnModelWithoutAskingADevice) {
  struct Case {
    int32_t recorded;
    int32_t loadedThere;
    bool pciLine;
  };
  for (const Case& c : {Case{kModelJ327, kModelY512, false}, Case{kModelY512, kModelJ327, true}}) {
    SCOPED_TRACE(c.recorded);
    const hbaEntry_t& source = firstPortOf(c.recorded);
    const hbaEntry_t& there = firstPortOf(c.loadedThere);
    hbaEntry_t record{};
    record.hbaModel = source.hbaModel;
    record.IPv6Supported = source.IPv6Supported;
    record.IFW = std::make_unique<hbaIFW_t>(*source.IFW);
    record.tableInst = there.tableInst;
    const int64_t requests = simctl::requestCount(0);
    const int64_t requestsThere = simctl::requestCount(uint32_t(there.driverInst));
    clearPrinted();
    ASSERT_EQ(HBA_displayHBA(&record, 1), 0);
    EXPECT_EQ(shows("PCI Function Number"), c.pciLine) << printed();
    EXPECT_EQ(simctl::requestCount(0), requests);
    EXPECT_EQ(simctl::requestCount(uint32_t(there.driverInst)), requestsThere);
  }
}

}  // namespace
