// A port record of a test's own, without a device behind it, for the dialogs and editors that work
// on the current port's record alone.
#pragma once

#include <cstdint>
#include <memory>

#include "ports/port_table.h"

/// Puts a record of `model` with an empty image into slot 0 and makes it current.
inline hbaEntry_t& placeBarePort(int32_t model) {
  auto hba = std::make_unique<hbaEntry_t>();
  hba->tableInst = 0;
  hba->hbaModel = static_cast<uint32_t>(model);
  hba->IFW = std::make_unique<hbaIFW_t>();
  HBA_hbaTable[0] = std::move(hba);
  currentHBAInstance = 0;
  return *HBA_hbaTable[0];
}

/// Empties slot 0 and leaves no port current.
inline void removeBarePort() {
  HBA_hbaTable[0].reset();
  currentHBAInstance = kNoCurrentPort;
}
