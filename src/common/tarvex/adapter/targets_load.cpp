// The load of a port's target table from the adapter (RAM entries, or the entries merged with
// their persistent copies in flash, with the address each target uses now), and the name,
// address and session-identifier tests that place iSNS-discovered targets beside them.
#include <cstring>
#include <new>

#include "access/identity.h"
#include "api/target_api.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"

namespace {

/// The mode of HBA_LoadDDBs that reads RAM entries only.
constexpr uint8_t kLoadRam = 'r';
constexpr size_t kIsidByte = 3;  ///< the ISID byte whose top bits tell portals apart
constexpr uint8_t kIsidQualifierShift = 5;
constexpr uint8_t kIsidKeptBits = 0x1F;
constexpr uint8_t kIsidQualifiers = 8;
constexpr uint32_t kIPv4Bytes = 4;

/// Names are compared within their field, terminated or not.
bool sameName(const uint8_t* a, const void* b) {
  return std::strncmp(reinterpret_cast<const char*>(a), static_cast<const char*>(b),
                      sizeof EntryInfo::iSCSIName) == 0;
}

/// Reads entry `index` in the load's mode.
RVXGT_STATUS readEntry(RVXGT_HANDLE device, uint8_t mode, uint32_t index, DEVICEENTRYISCSI* entry) {
  if (mode == kLoadRam) return RVGetDDBEntry(device, entry, index);
  return RVGetInitialDDBEntry(device, entry, index, 0);
}

}  // namespace

void HBA_clearTgtTbl(TGTENTRY* table) {
  if (table == nullptr) return;
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
    if (table[slot].dev != nullptr) table[slot] = TGTENTRY{};
  }
}

RVXGT_STATUS HBA_LoadDDBs(uint32_t instance, uint8_t mode) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  const RVXGT_HANDLE device = hba->device;
  if (hba->TgtTbl != nullptr) {
    HBA_clearTgtTbl(hba->TgtTbl.get());
  } else {
    hba->TgtTbl.reset(new (std::nothrow) TGTENTRY[kTargetSlots]());
    if (hba->TgtTbl == nullptr) return CORE_ERR_MEM_FAIL;
  }
  if (hba_suppress_InteractiveSendTargets_For_oPXAPI() != 0) {
    LOG_TRACE("Feature not supported for this release.\n");
    return CORE_ERR_OPERATION_NOT_SUPPORTED;
  }

  HBAISCSIPORTAL portal{};
  if (const RVXGT_STATUS rc = RVGetHbaDevicePortalPropertyiSCSI(device, 0, &portal); rc != 0) {
    LOG_TRACE("inst %u RVGetHbaDevicePortalPropertyiSCSI failed rc=0x%x\n", instance, rc);
  }
  uint32_t count = 0;
  if (const RVXGT_STATUS rc = RVGetDDBEntryNum(device, &count); rc != 0) {
    LOG_TRACE("inst %u RVGetDDBEntryNum failed rc=0x%x\n", instance, rc);
    count = 0;
  }

  const bool acb = hba->IFW != nullptr && hba->IFW->acbSupported != 0;
  RVXGT_STATUS status = RVXGT_NONE;
  uint32_t placed = 0;
  for (uint32_t index = 0; index < kTargetSlots; ++index) {
    DEVICEENTRYISCSI entry{};
    status = readEntry(device, mode, index, &entry);
    if (status == RVXGT_NONE && entry.DeviceState != kDeviceUnassigned) {
      TGTENTRY& slot = hba->TgtTbl[index];
      slot.dev.reset(new (std::nothrow) DEVICEENTRYISCSI(entry));
      slot.CurrentIPInfo.reset(new (std::nothrow) DDB_CURRENT_IP());
      if (slot.dev == nullptr || slot.CurrentIPInfo == nullptr) {
        slot = TGTENTRY{};
        return CORE_ERR_MEM_FAIL;
      }
      ++placed;
      if (acb) {
        const RVXGT_STATUS query = RVQueryDeviceCurrentIP(device, index, slot.CurrentIPInfo.get());
        if (query != RVXGT_NONE && query != RVXGT_UNSUPPORTED_SUBCODE) {
          LOG_TRACE("inst %u RVQueryDeviceCurrentIP of entry %u failed rc=0x%x\n", instance, index,
                    query);
          status = query;
        }
      }
    }
    if (placed == count) break;
  }
  return status;
}

int32_t HBA_equal_addresses(const ISCSIIPADDR* a, const ISCSIIPADDR* b) {
  if (a == nullptr || b == nullptr) return 0;
  const size_t bytes = a->Type == 0 && b->Type == 0 ? kIPv4Bytes : sizeof a->IPAddress;
  return std::memcmp(a->IPAddress, b->IPAddress, bytes) == 0 ? 1 : 0;
}

int32_t HBA_isnsCheckDup(hbaEntry_t* hba, const ISNS_DISCOVERED_TARGET* target) {
  if (hba == nullptr || target == nullptr) return CORE_ERR_INV;
  if (hba->TgtTbl == nullptr) return 0;
  const uint32_t slots =
      hba_isK7K(static_cast<uint32_t>(hba->tableInst)) != 0 ? kTargetSlots : kPersistentSlotsJxxx;
  int32_t found = 0;
  for (uint32_t slot = 0; slot < slots; ++slot) {
    const DEVICEENTRYISCSI* entry = hba->TgtTbl[slot].dev.get();
    if (entry == nullptr || !sameName(entry->EntryInfo.iSCSIName, target->iSCSIName)) continue;
    found = 1;
    if (HBA_equal_addresses(&entry->EntryInfo.IPAddr, &target->Portal[0].Addr) != 0) return 2;
  }
  return found;
}

int32_t HBA_isnsTgtcheckExistingISIDs(hbaEntry_t* hba, const DEVICEENTRYISCSI* entry) {
  if (hba == nullptr || entry == nullptr || hba->TgtTbl == nullptr) return 1;
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
    const DEVICEENTRYISCSI* other = hba->TgtTbl[slot].dev.get();
    if (other == nullptr || other->TargetID == entry->TargetID) continue;
    if (sameName(other->EntryInfo.iSCSIName, entry->EntryInfo.iSCSIName) &&
        std::memcmp(other->InitiatorSessID, entry->InitiatorSessID,
                    sizeof entry->InitiatorSessID) == 0) {
      return 0;
    }
  }
  return 1;
}

int32_t HBA_isnsTgtGetNewISID(hbaEntry_t* hba, DEVICEENTRYISCSI* entry) {
  if (entry == nullptr) return CORE_ERR_INV;
  const uint8_t kept = entry->InitiatorSessID[kIsidByte] & kIsidKeptBits;
  for (uint8_t q = 0; q < kIsidQualifiers; ++q) {
    entry->InitiatorSessID[kIsidByte] = static_cast<uint8_t>(kept | (q << kIsidQualifierShift));
    if (HBA_isnsTgtcheckExistingISIDs(hba, entry) == 1) return CORE_STATUS_GOOD;
  }
  return CORE_ERR_NOSPACE;
}
