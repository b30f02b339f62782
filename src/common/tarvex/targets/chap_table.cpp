// A port's cached CHAP table: capacity, load, clear, save and the displays.
#include "targets/chap_table.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string>

#include "access/device_table.h"
#include "api/chap_api.h"
#include "base/text.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "ports/write_privilege.h"
#include "support/address_text.h"
#include "targets/target_commit.h"
#include "targets/target_table.h"

namespace {

/// The status of the last failed read of each port's table, 0 once a read succeeds. A failed read
/// leaves the cache empty, and an entry added into it would overwrite one that the adapter holds.
std::array<RVXGT_STATUS, kMaxPorts> lastReadFailure{};

/// Notes the outcome of a read of the port's table; the old layout is a successful read.
void noteRead(uint32_t instance, RVXGT_STATUS status) {
  if (instance >= lastReadFailure.size()) return;
  const bool read = status == RVXGT_NONE || status == RVXGT_CHAP_NOT_UPDATED;
  lastReadFailure[instance] = read ? RVXGT_NONE : status;
}

constexpr std::array<const char*, kChapFirstOrdinary> kReservedLabels{
    "DEFAULT BIDI CHAP entry",      "PRIMARY FCode BOOT CHAP",      "SECONDARY FCode BOOT CHAP",
    "FCode BOOT BIDI CHAP Entry 1", "FCode BOOT BIDI CHAP Entry 2",
};

/// The line buffer a secret's asterisks are written into.
constexpr uint32_t kSecretLineRoom = kChapSecretSize + 1;
/// The name of the placeholder that keeps an old-layout J315 table's last free index taken.
constexpr const char* kInvalidPlaceholder = "Invalid";
/// `iSCSIOptions` bits of a target entry.
constexpr uint16_t kTgtUsesChap = 0x0080;
constexpr uint16_t kTgtUsesBidiChap = 0x0010;

/// Overwrites the bytes even where the compiler sees no later read: they held secrets.
void wipe(void* bytes, size_t size) { explicit_bzero(bytes, size); }

/// A buffer of device records that is wiped before it is freed.
struct ChapReadBuffer {
  std::unique_ptr<ChapEntry[]> records;
  uint32_t count = 0;
  ~ChapReadBuffer() {
    if (records) wipe(records.get(), sizeof(ChapEntry) * count);
  }
};

/// Frees one cached entry, wiping its secret first.
void dropEntry(std::unique_ptr<ChapTblEntry>& slot) {
  if (!slot) return;
  wipe(&slot->ce, sizeof slot->ce);
  slot.reset();
}

hbaEntry_t* portOf(uint32_t instance) {
  return instance == kChapCurrentPort ? HBA_getCurrentHBA()
                                      : HBA_getHBA(static_cast<int32_t>(instance));
}

void pauseIfAsked() {
  if (checkPause() == 0) ui_pause(nullptr);
}

bool isShown(const std::unique_ptr<ChapTblEntry>& entry) { return entry && entry->deleted == 0; }

/// Any cached record, a deleted one too: a reload must not keep stale records.
bool holdsAny(const HBACHAPTBL& table) {
  return table.entries != 0 ||
         std::any_of(std::begin(table.ct), std::end(table.ct), [](const auto& e) { return !!e; });
}

/// Allocates the zeroed read buffer; 101 with the message when memory ran out.
int32_t allocateBuffer(ChapReadBuffer& buffer, uint32_t capacity) {
  buffer.records.reset(new (std::nothrow) ChapEntry[capacity]());
  if (!buffer.records) {
    LOG_ERROR("Unable to allocate memory for size = 0x%x\n",
              static_cast<uint32_t>(sizeof(ChapEntry) * capacity));
    return CORE_ERR_MEM_FAIL;
  }
  buffer.count = capacity;
  return CORE_STATUS_GOOD;
}

/// Caches the records that hold an entry: index 0 with a name or a secret (the default BIDI entry
/// has no name), any other index with a name. 0 or 101.
int32_t cacheRecords(HBACHAPTBL& table, const ChapReadBuffer& buffer) {
  for (uint32_t index = 0; index < buffer.count; ++index) {
    const ChapEntry& record = buffer.records[index];
    const bool named = record.ChapName[0] != 0;
    const bool kept = index == kChapDefaultBidi ? named || record.ChapSecretLength != 0 : named;
    if (!kept) continue;
    auto entry = std::unique_ptr<ChapTblEntry>(new (std::nothrow) ChapTblEntry{});
    if (!entry) return CORE_ERR_MEM_FAIL;
    entry->ce = record;
    entry->ce.ChapName[sizeof entry->ce.ChapName - 1] = 0;
    entry->ce.ChapSecretLength =
        static_cast<uint8_t>(std::min<uint32_t>(entry->ce.ChapSecretLength, kChapSecretSize));
    dropEntry(table.ct[index]);
    table.ct[index] = std::move(entry);
    ++table.entries;
  }
  return CORE_STATUS_GOOD;
}

/// An old-layout J315 table keeps its highest free index taken by a deleted placeholder, so that
/// the conversion finds the room it writes as not in use.
void placeInvalidPlaceholder(HBACHAPTBL& table, const ChapReadBuffer& buffer) {
  for (uint32_t index = buffer.count; index-- > kChapFirstOrdinary;) {
    if (buffer.records[index].ChapName[0] != 0 || table.ct[index]) continue;
    auto entry = std::unique_ptr<ChapTblEntry>(new (std::nothrow) ChapTblEntry{});
    if (!entry) return;
    copyText(entry->ce.ChapName, kInvalidPlaceholder);
    entry->deleted = 1;
    table.ct[index] = std::move(entry);
    return;
  }
}

/// Reads the adapter's table into `buffer`; the read's status.
RVXGT_STATUS readTable(RVXGT_HANDLE device, ChapReadBuffer& buffer) {
  uint32_t count = buffer.count;
  const RVXGT_STATUS status = RVGetCHAPTableMod(device, buffer.records.get(), &count);
  LOG_TRACE("RVGetCHAPTableMod status=0x%x records=%u capacity=%u\n", status, count, buffer.count);
  return status;
}

/// Reads the adapter's table and caches its records in `table`, marking a table in the old layout
/// for conversion when `markOldLayout`: RVXGT_NONE, RVXGT_CHAP_NOT_UPDATED for the old layout, or
/// the first failure.
RVXGT_STATUS readIntoTable(RVXGT_HANDLE device, HBACHAPTBL& table, ChapReadBuffer& buffer,
                           bool markOldLayout) {
  const RVXGT_STATUS status = readTable(device, buffer);
  if (status != RVXGT_NONE && status != RVXGT_CHAP_NOT_UPDATED) return status;
  if (markOldLayout && status == RVXGT_CHAP_NOT_UPDATED) table.need_conv = 1;
  if (const int32_t rc = cacheRecords(table, buffer); rc != CORE_STATUS_GOOD) return rc;
  return status;
}

std::string maskOf(const ChapEntry& entry) {
  return std::string(hbaChap_determine_max_chap_len(entry.ChapSecretLength, kSecretLineRoom), '*');
}

std::string addressTextOf(const ISCSIIPADDR& address) {
  char text[kIPv6TextSize] = {};
  IPaddToStr(address.IPAddress, text,
             static_cast<int32_t>(address.Type == kAddressIPv6 ? kProtocolIPv6 : kProtocolIPv4));
  return text;
}

}  // namespace

const char* hbaChap_reservedLabel(uint32_t index) {
  return index < kReservedLabels.size() ? kReservedLabels[index] : nullptr;
}

int32_t listChapEntries(const hbaEntry_t& hba, uint32_t instance, bool withDeleted) {
  PRINT("CHAP TABLE\n");
  const uint32_t capacity = hbaChap_getMAX_CHAP_ENTRIES(instance);
  uint32_t counter = 0;
  for (uint32_t index = 0; index < capacity; ++index) {
    const auto& entry = hba.ChapTbl.ct[index];
    if (!entry || (!withDeleted && entry->deleted != 0)) continue;
    if (withDeleted) PRINT(entry->deleted != 0 ? "Deleted entry:\n" : "Active entry:\n");
    hbaChap_printChap(index, hba.ChapTbl.ct, &counter);
  }
  if (counter == 0) PRINT("CHAP table is empty.\n");
  return static_cast<int32_t>(counter);
}

int32_t listTargetsUsingChap(const hbaEntry_t& hba) {
  PRINT("Targets configured for CHAP:\n");
  uint32_t listed = 0;
  for (uint32_t slot = 0; hba.TgtTbl && slot < kTargetSlots; ++slot) {
    const DEVICEENTRYISCSI* entry = hba.TgtTbl[slot].dev.get();
    if (entry == nullptr || (entry->DeviceInfo.iSCSIOptions & kTgtUsesChap) == 0) continue;
    ++listed;
    hbaChap_dispTgtForChap(entry);
    const uint32_t index = entry->CHAPTableIndex;
    if (index < kChapTableRoom && hba.ChapTbl.ct[index]) {
      hbaChap_dispChapForTgt(&hba.ChapTbl.ct[index]->ce);
    } else {
      PRINT("Target references an Invalid CHAP entry.\n");
    }
    if ((entry->DeviceInfo.iSCSIOptions & kTgtUsesBidiChap) != 0) {
      PRINT("    This target uses a BIDI Chap Entry\n");
    }
  }
  if (listed == 0) PRINT("No Targets mapped to CHAP entries.\n");
  return static_cast<int32_t>(listed);
}

uint32_t hbaChap_getMAX_CHAP_ENTRIES(uint32_t instance) {
  hbaEntry_t* hba = portOf(instance);
  if (hba == nullptr) return kChapDefaultCapacity;
  uint32_t maximum = 0;
  const RVXGT_STATUS status = RVGetMaxDDBsCHAP(hba->device, nullptr, nullptr, &maximum, nullptr);
  if (status != RVXGT_NONE) {
    LOG_ERROR("RVGetMaxDDBsCHAP return code = 0x%x (%d) \"%s\"\n", status,
              static_cast<int32_t>(status), RVGetErrorStringiSCSI(status));
    return kChapDefaultCapacity;
  }
  return std::min(maximum, kChapTableRoom);
}

RVXGT_STATUS hbaChap_LoadTbl(uint32_t instance) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_INV;
  return hbaChap_GetTbl(hba->device, hba, instance);
}

RVXGT_STATUS hbaChap_GetTbl(RVXGT_HANDLE device, hbaEntry_t* hba, uint32_t instance) {
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  HBACHAPTBL& table = hba->ChapTbl;
  const uint32_t capacity = hbaChap_getMAX_CHAP_ENTRIES(instance);
  if (holdsAny(table)) hbaChap_clearTbl(&table);
  ChapReadBuffer buffer;
  if (const int32_t rc = allocateBuffer(buffer, capacity); rc != CORE_STATUS_GOOD) {
    noteRead(instance, static_cast<RVXGT_STATUS>(rc));
    return rc;
  }
  if (hba_suppress_InteractiveSendTargets_For_oPXAPI() != 0) {
    LOG_TRACE("Feature not supported for this release.\n");
    noteRead(instance, CORE_ERR_OPERATION_NOT_SUPPORTED);
    return CORE_ERR_OPERATION_NOT_SUPPORTED;
  }
  const RVXGT_STATUS status = readIntoTable(device, table, buffer, true);
  noteRead(instance, status);
  if (status != RVXGT_NONE && status != RVXGT_CHAP_NOT_UPDATED) return status;
  if (table.need_conv == 1 && isJ315Model(instance) == 1) placeInvalidPlaceholder(table, buffer);
  // A table this full has no room to convert into, and the conversion would only fail.
  if (table.entries + 1 >= capacity) table.need_conv = 0;
  LOG_TRACE("CHAP table of instance %u: %u entries, conversion %u\n", instance, table.entries,
            table.need_conv);
  return status;
}

RVXGT_STATUS hbaChap_LoadTbl_NoMod(uint32_t instance) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_INV;
  return hbaChap_GetTbl_NoMod(hba->device, hba, instance);
}

RVXGT_STATUS hbaChap_GetTbl_NoMod(RVXGT_HANDLE device, hbaEntry_t* hba, uint32_t instance) {
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  HBACHAPTBL& table = hba->ChapTbl;
  const uint32_t capacity = hbaChap_getMAX_CHAP_ENTRIES(instance);
  if (holdsAny(table)) {
    const uint32_t needConv = table.need_conv;
    hbaChap_clearTbl(&table);
    table.need_conv = needConv;
  }
  ChapReadBuffer buffer;
  if (const int32_t rc = allocateBuffer(buffer, capacity); rc != CORE_STATUS_GOOD) {
    noteRead(instance, static_cast<RVXGT_STATUS>(rc));
    return rc;
  }
  // The conversion mark stays as it was before the read.
  const RVXGT_STATUS status = readIntoTable(device, table, buffer, false);
  noteRead(instance, status);
  return status;
}

void hbaChap_clearTbl(HBACHAPTBL* table) {
  if (table == nullptr) return;
  for (auto& entry : table->ct) dropEntry(entry);
  table->modified = 0;
  table->entries = 0;
  table->need_conv = 0;
}

int32_t hbaChap_requireAdapterTable(uint32_t instance) {
  if (instance >= lastReadFailure.size() || lastReadFailure[instance] == RVXGT_NONE) return 0;
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  LOG_TRACE("inst %u CHAP table not read (0x%x)\n", instance, lastReadFailure[instance]);
  // A new read would drop the entries that wait to be written.
  if (hba->ChapTbl.modified != 0) return CORE_ERR_RVX_FAIL;
  const RVXGT_STATUS status = hbaChap_LoadTbl(instance);
  if (status != RVXGT_NONE && status != RVXGT_CHAP_NOT_UPDATED) return CORE_ERR_RVX_FAIL;
  return CORE_STATUS_GOOD;
}

int32_t hbaChap_checkChanges(uint32_t instance) {
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  return hba != nullptr && hba->ChapTbl.modified != 0 ? 1 : 0;
}

int32_t hbaChap_saveToFlashByInst(uint32_t instance) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  HBACHAPTBL& table = hba->ChapTbl;
  if (table.modified != 1) return CORE_STATUS_GOOD;
  if (const int32_t rc = HBA_checkWritePrivilege(); rc != CORE_STATUS_GOOD) return rc;
  const uint32_t capacity = hbaChap_getMAX_CHAP_ENTRIES(instance);
  int32_t chapResult = CORE_STATUS_GOOD;
  for (uint32_t index = 0; index < capacity; ++index) {
    auto& entry = table.ct[index];
    if (!entry || entry->modified != 1) continue;
    const RVXGT_STATUS status = RVSetCHAPTableEntry(hba->device, &entry->ce, index);
    LOG_TRACE("RVSetCHAPTableEntry index=%u status=0x%x\n", index, status);
    if (status != RVXGT_NONE) {
      LOG_ERROR("RVSetCHAPTableEntry return code = 0x%x\n", status);
      chapResult = CORE_ERR_CHAP_SAVE_FAIL;
      continue;
    }
    if (entry->deleted != 0) {
      dropEntry(entry);
      // A placeholder or a merged duplicate was never counted.
      if (table.entries != 0) --table.entries;
    } else {
      entry->modified = 0;
    }
  }
  if (chapResult == CORE_STATUS_GOOD) table.modified = 0;
  const int32_t targets = hbaTgt_saveTgtsByHBA(hba, hba->device, instance);
  if (chapResult != CORE_STATUS_GOOD) return chapResult;
  return targets != CORE_STATUS_GOOD ? CORE_ERR_DDB_SAVE_FAIL : CORE_STATUS_GOOD;
}

int32_t hbaChap_saveToFlash() {
  return hbaChap_saveToFlashByInst(static_cast<uint32_t>(HBA_getCurrentInstance()));
}

uint32_t hbaChap_displayTbl_CL(uint32_t instance, uint32_t /*unused*/) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) {
    PRINT("No HBA Instance specified.\n\n");
    return CORE_ERR_HBAINV;
  }
  if (hba->ChapTbl.need_conv == 1) return CORE_ERR_CHAP_CONV;
  // A table that could not be read is not listed as empty.
  if (const int32_t rc = hbaChap_requireAdapterTable(instance); rc != 0) return rc;
  listChapEntries(*hba, instance, false);
  pauseIfAsked();
  return CORE_STATUS_GOOD;
}

int32_t hbaChap_displayLocalChapsByInst(uint32_t instance, uint32_t pause) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) {
    PRINT("No HBA Instance specified.\n\n");
    return CORE_STATUS_GOOD;
  }
  PRINT("CHAP TABLE\n");
  const uint32_t capacity = hbaChap_getMAX_CHAP_ENTRIES(instance);
  uint32_t counter = 0;
  for (uint32_t index = 0; index < capacity; ++index) {
    const auto& entry = hba->ChapTbl.ct[index];
    if (!isShown(entry) || (entry->ce.Flags & kChapLocal) == 0) continue;
    hbaChap_printChap(index, hba->ChapTbl.ct, &counter);
  }
  if (pause != 0) pauseIfAsked();
  return static_cast<int32_t>(counter);
}

uint32_t hbaChap_determine_max_chap_len(uint32_t length, uint32_t room) {
  if (room == 0) return 0;
  return std::min(length, room - 1);
}

void hbaChap_printChap(uint32_t index, const std::unique_ptr<ChapTblEntry>* entries,
                       uint32_t* counter) {
  if (entries == nullptr || counter == nullptr || index >= kChapTableRoom) return;
  const ChapTblEntry* entry = entries[index].get();
  if (entry == nullptr) return;
  ++*counter;
  if (const char* label = hbaChap_reservedLabel(index); label != nullptr) {
    PRINT("Entry: %u (%s)\n", *counter, label);
  } else {
    PRINT("Entry: %u\n", *counter);
  }
  PRINT("    Name: %s\n", stringOf(entry->ce.ChapName).c_str());
  PRINT("    Secret: %s\n", maskOf(entry->ce).c_str());
  if ((entry->ce.Flags & kChapBidi) != 0) PRINT("    This is a BIDI Chap Entry\n");
}

void hbaChap_dispTgtForChap(const DEVICEENTRYISCSI* entry) {
  if (entry == nullptr) return;
  PRINT("Target ID: %u IP: %s Port: %u\n", entry->TargetID,
        addressTextOf(entry->EntryInfo.IPAddr).c_str(),
        static_cast<uint32_t>(targetPortOf(*entry)));
  PRINT("    ISCSI Name: %s\n", stringOf(entry->EntryInfo.iSCSIName).c_str());
  PRINT("    Alias: %s\n", stringOf(entry->EntryInfo.Alias).c_str());
}

void hbaChap_dispChapForTgt(const ChapEntry* entry) {
  if (entry == nullptr) return;
  PRINT("    Name: %s\n", stringOf(entry->ChapName).c_str());
  PRINT("    Secret: %s\n", maskOf(*entry).c_str());
}

int32_t hbaChap_countBIDIChaps(uint32_t instance) {
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return 0;
  if (hba->ChapTbl.need_conv == 1) return -1;
  int32_t count = 0;
  for (const auto& entry : hba->ChapTbl.ct) {
    if (entry && (entry->ce.Flags & kChapBidi) != 0) ++count;
  }
  return count;
}

int32_t hbaChap_viewChapDbg(const char* label) {
  const hbaEntry_t* hba = HBA_getCurrentHBA();
  if (hba == nullptr) return 1;
  LOG_TRACE("%s\n", label != nullptr ? label : "");
  for (uint32_t index = 0; index < kChapTableRoom; ++index) {
    const auto& entry = hba->ChapTbl.ct[index];
    if (!entry) continue;
    LOG_TRACE("chapIndex=%u ChapName=\"%s\"\n", index, stringOf(entry->ce.ChapName).c_str());
  }
  return 0;
}
