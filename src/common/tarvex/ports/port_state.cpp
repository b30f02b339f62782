// The state of the port table and the adapter layer's module flags, with their accessors.
#include "ports/port_table.h"

std::unique_ptr<hbaEntry_t> HBA_hbaTable[kMaxPorts];
parentHBA_t parentHBAs[kMaxPorts];
int32_t currentHBAInstance = kNoCurrentPort;

OPXAPIFeatures g_OPXAPIFeatures;
uint32_t g_DriverMaskActive = 0;
uint32_t ipConfigSaveFlag = 0;
uint32_t displayiSCSIPortInfo = 0;
uint32_t hba_RVSet_iSNSDiscoveryConfig_CALLED = 0;
uint32_t saveWithoutAsking = 0;
uint32_t tarvModeOn = 1;
hbaDebugSavedValues_t hba_debug_saved_values;

uint32_t getIPConfigSaveOperation() { return ipConfigSaveFlag; }
void setIPConfigSaveOperation(uint32_t value) { ipConfigSaveFlag = value; }
uint32_t getiSCSIPortInfoRequest() { return displayiSCSIPortInfo; }
void setiSCSIPortInfoRequest(uint32_t value) { displayiSCSIPortInfo = value; }
uint32_t hba_IS_RVSet_iSNSDiscoveryConfig_CALLED() { return hba_RVSet_iSNSDiscoveryConfig_CALLED; }
uint32_t hba_SET_RVSet_iSNSDiscoveryConfig_CALLED() {
  hba_RVSet_iSNSDiscoveryConfig_CALLED = 1;
  return 0;
}
uint32_t tarvON() { return tarvModeOn; }
void HBA_init_debug_values() { hba_debug_saved_values = hbaDebugSavedValues_t{}; }
char getOSChar() { return 'l'; }

int32_t HBA_getCurrentInstance() { return currentHBAInstance; }

// The range test comes before the table is indexed, so kNoCurrentPort (-1) and 32 give null
// instead of a read outside the array. The slot keeps ownership of the record: the pointer
// returned here dangles once a load or clean-up empties that slot.
hbaEntry_t* HBA_getHBA(int32_t instance) {
  if (instance < 0 || instance >= kMaxPorts) return nullptr;
  return HBA_hbaTable[instance].get();
}

// With no port loaded the index is -1, which HBA_getHBA turns into null, so one null test covers
// both "no port" and "empty slot".
hbaEntry_t* HBA_getCurrentHBA() { return HBA_getHBA(currentHBAInstance); }

RVXGT_HANDLE HBA_GetDevice(int32_t instance) {
  const hbaEntry_t* hba = HBA_getHBA(instance);
  return hba != nullptr ? hba->device : 0;
}
