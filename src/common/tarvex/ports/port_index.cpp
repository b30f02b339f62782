/*
 * Walks the port slots, skipping empty ones, until an instance matches: with only instance 0
 * loaded, 0 and 1 pass.
 */
#include "ports/port_index.h"

#include "core/core_errors.h"
#include "ports/port_table.h"

uint32_t portIndexLoaded(int32_t index) {
  for (int32_t slot = 0; slot < kMaxPorts; ++slot) {
    const hbaEntry_t* hba = HBA_getHBA(slot);
    if (hba == nullptr) continue;
    if (hba->tableInst == index || hba->tableInst == index - 1) return 0;
  }
  return CORE_ERR_INV;
}
