// A port record of a test's own with an empty target table, and target entries placed in it.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "base/ids.h"
#include "common/framework/console_fixture.h"
#include "support/bare_port.h"
#include "targets/target_engine.h"
#include "targets/target_table.h"

class TargetPortTest : public ConsoleTest {
 protected:
  void TearDown() override {
    if (HasFailure()) fprintf(stderr, "%s", printed().c_str());
    removeBarePort();
    ConsoleTest::TearDown();
  }
  /// A port of `model` with an allocated, empty table; boot off and both boot bytes naming slot
  /// 127, so that no test slot counts as boot target.
  static hbaEntry_t& port(int32_t model) {
    hbaEntry_t& hba = placeBarePort(model);
    hba.TgtTbl = std::make_unique<TGTENTRY[]>(kTargetSlots);
    hba.BootcodeInfo.BootcodeData.PriID = kBootTargetSlotMask;
    hba.BootcodeInfo.BootcodeData.SecID = kBootTargetSlotMask;
    return hba;
  }
  /// Places an entry named `name` in `slot`, with no address.
  static DEVICEENTRYISCSI& placeEntry(hbaEntry_t& hba, uint32_t slot, const char* name,
                                      uint32_t state, uint16_t link) {
    auto entry = std::make_unique<DEVICEENTRYISCSI>();
    std::strcpy(reinterpret_cast<char*>(entry->EntryInfo.iSCSIName), name);
    entry->TargetID = slot;
    entry->DeviceState = state;
    entry->DDBLink = link;
    hba.TgtTbl[slot].dev = std::move(entry);
    return *hba.TgtTbl[slot].dev;
  }
  bool shows(const std::string& text) const { return printed().find(text) != std::string::npos; }
};
