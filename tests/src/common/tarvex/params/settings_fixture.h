// A port table without adapters for the tests of the port settings rows: ports of chosen models
// with an image each, one of them current, and the settings table cleared around every case.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "base/ids.h"
#include "params/hba_param_table.h"
#include "params/param_descriptors.h"
#include "ports/port_table.h"

class SettingsRows : public ::testing::Test {
 protected:
  void TearDown() override {
    HBAParam_clearAll();
    for (auto& slot : HBA_hbaTable) slot.reset();
    currentHBAInstance = kNoCurrentPort;
  }

  /// A port of `model` in slot `instance` with a zeroed image; current when `current`.
  static hbaEntry_t* addPort(int32_t instance, int32_t model, bool current = true) {
    auto hba = std::make_unique<hbaEntry_t>();
    hba->tableInst = instance;
    hba->hbaModel = static_cast<uint32_t>(model);
    hba->IFW = std::make_unique<hbaIFW_t>();
    HBA_hbaTable[instance] = std::move(hba);
    if (current) currentHBAInstance = instance;
    return HBA_hbaTable[instance].get();
  }

  static FW& imageOf(hbaEntry_t* hba) { return hba->IFW->IFW_image; }

  /// Stores a value through the row's own set callback, then runs its check.
  static uint32_t setRow(uint32_t row, const char* text) {
    const uint32_t stored = HBAParam[row].set(text);
    return stored != kParamOk ? stored : HBAParam[row].check();
  }
};
