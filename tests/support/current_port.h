// Choosing the current port of a loaded port table by model, for tests of the menus and actions
// that work on the current port.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "ports/port_table.h"

/// Makes the first loaded port of `model` current and returns it; fails the test when there is
/// none (and returns slot 0's record, which must then exist).
inline hbaEntry_t& makeFirstPortOfModelCurrent(int32_t model) {
  for (int32_t slot = 0; slot < kMaxPorts; ++slot) {
    hbaEntry_t* hba = HBA_getHBA(slot);
    if (hba != nullptr && hba->hbaModel == static_cast<uint32_t>(model)) {
      currentHBAInstance = slot;
      return *hba;
    }
  }
  ADD_FAILURE() << "no port of model " << model;
  return *HBA_getHBA(0);
}
