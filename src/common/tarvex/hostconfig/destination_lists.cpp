// The lists of ports an import goes to.
#include "hostconfig/destination_lists.h"

#include "core/core_errors.h"
#include "ports/port_table.h"

namespace {

/// Whether a loaded port carries the instance.
bool isLoadedInstance(uint32_t instance) {
  for (int32_t slot = 0; slot < kMaxPorts; ++slot) {
    const hbaEntry_t* hba = HBA_getHBA(slot);
    if (hba != nullptr && static_cast<uint32_t>(hba->tableInst) == instance) return true;
  }
  return false;
}

}  // namespace

void nums_mod_as_index(uint32_t* list, uint32_t count) {
  if (list == nullptr) return;
  uint32_t kept = 0;
  uint32_t read = 0;
  for (; read < count && list[read] != kListEnd; ++read) {
    // Port numbers count from 1: a 0 names no port, and lowered it would read as the end.
    if (list[read] != 0) list[kept++] = list[read] - 1;
  }
  for (uint32_t vacated = kept; vacated < read; ++vacated) list[vacated] = kListEnd;
}

int32_t get_hba_instances_for_ports(uint32_t* output) {
  if (output == nullptr) return CORE_ERR_NO_HBA;
  uint32_t written = 0;
  for (int32_t slot = 0; slot < kMaxPorts; ++slot) {
    const hbaEntry_t* hba = HBA_getHBA(slot);
    if (hba != nullptr) output[written++] = static_cast<uint32_t>(hba->tableInst);
  }
  return written > 0 ? CORE_STATUS_GOOD : CORE_ERR_NO_HBA;
}

int32_t create_hba_list_based_on_user_input(const uint32_t* input, uint32_t* output) {
  if (input == nullptr || output == nullptr) return CORE_ERR_INV;
  uint32_t written = 0;
  for (uint32_t read = 0; read < kImportRecordSlots && input[read] != kListEnd; ++read) {
    if (isLoadedInstance(input[read])) output[written++] = input[read];
  }
  return written > 0 ? CORE_STATUS_GOOD : CORE_ERR_INV;
}
