// The load of a port's target table from the adapter (RAM entries, or the entries merged with
// their persistent copies in flash, with the address each target uses now), and the name,
// address and session-identifier tests that place iSNS-discovered targets beside them.
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "access/device_table.h"
#include "access/identity.h"
#include "api/isns_api.h"
#include "api/target_api.h"
#include "base/ids.h"
#include "base/text.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "dumps/target_dumps.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "targets/target_engine.h"
#include "targets/target_table.h"

namespace {

/// The mode of HBA_LoadDDBs that reads RAM entries only.
constexpr uint8_t kLoadRam = 'r';
constexpr size_t kIsidByte = 3;  ///< the ISID byte whose top bits tell portals apart
constexpr uint8_t kIsidQualifierShift = 5;
constexpr uint8_t kIsidKeptBits = 0x1F;
constexpr uint8_t kIsidQualifiers = 8;
constexpr uint32_t kIPv4Bytes = 4;
/// The discovered-target records one read takes.
constexpr uint32_t kIsnsTargetRecords = 512;
/// The characters of a discovered name and alias an entry keeps.
constexpr size_t kIsnsTargetNameChars = 224;
constexpr size_t kIsnsTargetAliasChars = 32;
/// `Type` of an IPv6 address record.
constexpr uint16_t kAddressTypeIPv6 = 1;
/// The low 16 bits of a portal's group word carry the tag.
constexpr uint32_t kPortalGroupTagMask = 0xFFFF;

/// Answers of HBA_isnsCheckDup.
constexpr int32_t kIsnsNewName = 0;
constexpr int32_t kIsnsOtherPortal = 1;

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
  // Without the number of entries every slot is read: stopping after slot 0 would leave the
  // adapter's targets out of the table, and their slots would be offered as free.
  bool countKnown = true;
  if (const RVXGT_STATUS rc = RVGetDDBEntryNum(device, &count); rc != 0) {
    LOG_TRACE("inst %u RVGetDDBEntryNum failed rc=0x%x\n", instance, rc);
    count = 0;
    countKnown = false;
  }
  for (uint32_t index = 0; index < kTargetSlots; ++index) {
    hba->TgtTbl[index].ActionFlags &= ~kTgtActionUnread;
  }

  const bool acb = hba->IFW != nullptr && hba->IFW->acbSupported != 0;
  // Slots past the adapter's flash entries are not in flash: a flash load leaves them out.
  uint32_t slots = kTargetSlots;
  uint32_t flashSlots = 0;
  if (mode != kLoadRam &&
      RVGetMaxDDBsCHAP(device, nullptr, &flashSlots, nullptr, nullptr) == RVXGT_NONE &&
      flashSlots != 0 && flashSlots < slots) {
    slots = flashSlots;
  }
  // The first failure is the result: a slot whose read failed is missing from the table, and a
  // later read that succeeds must not report the load as whole.
  RVXGT_STATUS status = RVXGT_NONE;
  uint32_t placed = 0;
  for (uint32_t index = 0; index < slots; ++index) {
    DEVICEENTRYISCSI entry{};
    const RVXGT_STATUS read = readEntry(device, mode, index, &entry);
    dump_DEVICEENTRYISCSI(instance, TraceLevel::Mem, &entry, nullptr, nullptr, index);
    if (read != RVXGT_NONE) {
      LOG_TRACE("inst %u read of entry %u failed rc=0x%x\n", instance, index, read);
      if (status == RVXGT_NONE) status = read;
      hba->TgtTbl[index].ActionFlags |= kTgtActionUnread;
    }
    if (read == RVXGT_NONE && entry.DeviceState != kDeviceUnassigned) {
      TGTENTRY& slot = hba->TgtTbl[index];
      slot.dev.reset(new (std::nothrow) DEVICEENTRYISCSI(entry));
      slot.CurrentIPInfo.reset(new (std::nothrow) DDB_CURRENT_IP());
      if (slot.dev == nullptr || slot.CurrentIPInfo == nullptr) {
        slot = TGTENTRY{};
        // This slot and the ones after it were not taken in.
        for (uint32_t rest = index; rest < slots; ++rest) {
          hba->TgtTbl[rest].ActionFlags |= kTgtActionUnread;
        }
        return CORE_ERR_MEM_FAIL;
      }
      ++placed;
      if (acb) {
        const RVXGT_STATUS query = RVQueryDeviceCurrentIP(device, index, slot.CurrentIPInfo.get());
        if (query != RVXGT_NONE && query != RVXGT_UNSUPPORTED_SUBCODE) {
          LOG_TRACE("inst %u RVQueryDeviceCurrentIP of entry %u failed rc=0x%x\n", instance, index,
                    query);
          if (status == RVXGT_NONE) status = query;
        }
      }
    }
    if (countKnown && placed == count) break;
  }
  HBA_loadisnsTgts(hba, device, instance);
  return status;
}

RVXGT_STATUS HBA_loadisnsTgts(hbaEntry_t* hba, RVXGT_HANDLE device, uint32_t instance) {
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  if (HBA_iSNSSupported(hba) == 0) return CORE_STATUS_GOOD;
  std::unique_ptr<ISNS_DISCOVERED_TARGET[]> targets(
      new (std::nothrow) ISNS_DISCOVERED_TARGET[kIsnsTargetRecords]());
  constexpr uint32_t kBytes = kIsnsTargetRecords * sizeof(ISNS_DISCOVERED_TARGET);
  if (targets == nullptr) {
    LOG_ERROR("Unable to allocate %u bytes for the iSNS discovered targets\n", kBytes);
    return CORE_ERR_MEM_FAIL;
  }
  uint32_t count = 0;
  RVXGT_STATUS status = RVGetAlliSNSDiscoveredTargets_V2(device, &count, targets.get(), kBytes);
  if (status != RVXGT_NONE) {
    LOG_TRACE("inst %u RVGetAlliSNSDiscoveredTargets_V2 failed rc=0x%x\n", instance, status);
    return status;
  }
  // A count beyond the buffer names records that did not fit.
  if (count > kIsnsTargetRecords) count = kIsnsTargetRecords;
  const auto model = static_cast<int32_t>(hba->hbaModel);
  const bool takesIPv6 = (model == kModelJ339 || CORE_IsiSCSIGen2ChipSupported(model) != 0) &&
                         HBA_isIPv6Enabled(instance) == 1;
  for (uint32_t i = 0; i < count; ++i) {
    const ISNS_DISCOVERED_TARGET& target = targets[i];
    if (target.Portal[0].Addr.Type == kAddressTypeIPv6 && !takesIPv6) continue;
    const int32_t duplicate = HBA_isnsCheckDup(hba, &target);
    if (duplicate != kIsnsNewName && duplicate != kIsnsOtherPortal) continue;
    int32_t slot = -1;
    status =
        static_cast<RVXGT_STATUS>(HBA_isnsTgtToDDBEntry(hba, device, &target, instance, &slot));
    if (status != RVXGT_NONE) return status;
    if (duplicate != kIsnsOtherPortal) continue;
    status = static_cast<RVXGT_STATUS>(HBA_isnsTgtGetNewISID(hba, hba->TgtTbl[slot].dev.get()));
    if (status == CORE_ERR_NOSPACE) {
      LOG_AT(TraceLevel::Notice,
             "There are too many iSNS discovered target portals for:\n%s\nNot all portals will be "
             "shown.\n",
             std::string(textOf(target.iSCSIName)).c_str());
      hba->TgtTbl[slot] = TGTENTRY{};
    }
  }
  return status;
}

int32_t HBA_isnsTgtToDDBEntry(hbaEntry_t* hba, RVXGT_HANDLE device,
                              const ISNS_DISCOVERED_TARGET* target, uint32_t instance,
                              int32_t* slot) {
  if (hba == nullptr || target == nullptr || slot == nullptr) return CORE_ERR_INV;
  if (hba->TgtTbl == nullptr) return CORE_ERR_NO_HBA;
  auto entry = std::unique_ptr<DEVICEENTRYISCSI>(new (std::nothrow) DEVICEENTRYISCSI());
  if (entry == nullptr) return CORE_ERR_MEM_FAIL;
  const IsnsPortal& portal = target->Portal[0];
  const bool ipv6 = portal.Addr.Type != 0;
  const RVXGT_STATUS status = RVGetDefaultDDBEntry(device, entry.get(), ipv6 ? 1 : 0);
  if (status != RVXGT_NONE) {
    LOG_TRACE("inst %u RVGetDefaultDDBEntry failed rc=0x%x\n", instance, status);
    CORE_setExtErrStr(RVGetErrorStringiSCSI(status));
    return CORE_ERR_EXT;
  }
  if (ipv6) entry->Options = static_cast<uint16_t>(entry->Options | kEntryIPv6);
  *slot = HBATGT_findIdx(hba->TgtTbl.get(), 1, hba);
  if (*slot < 0) return CORE_ERR_NOSPACE;
  entry->TargetID = static_cast<uint32_t>(*slot);
  entry->DeviceState = kDeviceNoSession;
  entry->DDBLink = kDdbLinkNotSaved;
  copyText(entry->EntryInfo.iSCSIName, textOf(target->iSCSIName).substr(0, kIsnsTargetNameChars));
  copyText(entry->EntryInfo.Alias, textOf(target->Alias).substr(0, kIsnsTargetAliasChars));
  entry->EntryInfo.IPAddr = portal.Addr;
  // The port goes into the field of the entry's family, where every reader looks for it.
  if (ipv6) {
    entry->DeviceInfo.IPv6PortNumber = portal.Port;
  } else {
    entry->DeviceInfo.portNumber = portal.Port;
  }
  if ((portal.PortalGroupTag & kPortalGroupValid) != 0) {
    entry->TargetPortalGroupID = static_cast<uint16_t>(portal.PortalGroupTag & kPortalGroupTagMask);
  }
  TGTENTRY& tgt = hba->TgtTbl[*slot];
  tgt = TGTENTRY{};
  tgt.dev = std::move(entry);
  return CORE_STATUS_GOOD;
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
