// The binding through which the flash-update library reaches an adapter: one table entry of
// callbacks per PCI device ID, filled by the device library before every use, and the device
// library's callbacks themselves. The library never touches an adapter in any other way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "base/bytes.h"

/// The adapter's flash layout as the binding hands it out: this head, then `count` regions (code
/// and size in bytes, in the order of the adapter's layout table). `totalSize` is
/// fltListBytes(count). Allocated by GetFlashLayoutTable with ioxutil_ZMalloc; the receiver owns
/// it, through OwnedFltList.
struct OXFU_FLT_LIST {
  uint32_t totalSize;
  uint32_t count;
};
struct OxfuFltRegion {
  uint32_t code;
  uint32_t size;
};
static_assert(sizeof(OXFU_FLT_LIST) == 8 && sizeof(OxfuFltRegion) == 8);

/// The bytes of a list of `count` regions.
constexpr uint32_t fltListBytes(uint32_t count) {
  return sizeof(OXFU_FLT_LIST) + count * sizeof(OxfuFltRegion);
}

/// The regions that follow the head.
inline std::span<const OxfuFltRegion> fltRegions(const OXFU_FLT_LIST& list) {
  return {reinterpret_cast<const OxfuFltRegion*>(&list + 1), list.count};
}
inline std::span<OxfuFltRegion> fltRegions(OXFU_FLT_LIST& list) {
  return {reinterpret_cast<OxfuFltRegion*>(&list + 1), list.count};
}

struct FltListRelease {
  void operator()(OXFU_FLT_LIST* list) const;  ///< ioxutil_Free
};
using OwnedFltList = std::unique_ptr<OXFU_FLT_LIST, FltListRelease>;

/// The first region of `code` in the list, or null.
const OxfuFltRegion* findFltRegion(const OXFU_FLT_LIST& list, uint32_t code);

// The callbacks of an entry. Those with a result give 0 for success and 1 for failure. `context` is
// the caller's opaque pointer, handed on unchanged; the device library passes a pointer to the
// u32 device number (the index in globalDevice).
using OxfuReadFlashRegion = uint32_t (*)(void* context, uint32_t code, uint32_t size,
                                         uint8_t* buffer);
using OxfuWriteFlashRegion = uint32_t (*)(void* context, uint32_t code, uint32_t size,
                                          const uint8_t* buffer);
using OxfuGetFlashLayoutTable = uint32_t (*)(void* context, OXFU_FLT_LIST** list, uint32_t* size);
/// Writes one line; the text is data, never a format.
using OxfuLogMessage = void (*)(uint32_t level, const char* text);
using OxfuGetRunningFirmwareVersion = uint32_t (*)(void* context, uint32_t* major, uint32_t* minor,
                                                   uint32_t* sub);

/// One binding entry.
struct DeviceUpdateFunctions_t {
  uint32_t deviceId;  ///< the PCI device ID of the function the entry serves
  OxfuReadFlashRegion ReadFlashRegion;
  OxfuWriteFlashRegion WriteFlashRegion;
  OxfuGetFlashLayoutTable GetFlashLayoutTable;
  OxfuLogMessage LogMessage;
  OxfuGetRunningFirmwareVersion GetRunningFirmwareVersion;
};

inline constexpr int32_t kDeviceUpdateSlots = 100;
/// Process-wide and unprotected; written only under the device API's access lock. Entries are
/// filled from 0 up and the count never decreases.
extern DeviceUpdateFunctions_t gDeviceUpdateFunctions[kDeviceUpdateSlots];
extern int32_t gDeviceUpdateFunctionCount;
/// The log callback in use: set by each entry point that finds its device ID, and kept after it.
extern OxfuLogMessage g_oxfuLogMsg;

/// The first entry with `deviceId`, from entry 0, or -1; a found entry's LogMessage becomes
/// g_oxfuLogMsg.
int32_t oxfuFindDeviceEntry(uint32_t deviceId);

/// Looks `code` up in the adapter's flash layout (the entry's GetFlashLayoutTable) and makes
/// `buffer` a zeroed buffer of the region's size, which the caller owns. 27 for a null output, 2
/// for an unknown device, the callback's 1, 28 for a region the layout lacks, 4 without memory
/// (the buffer is then empty).
uint32_t oxfuMakeFlashRegionBuffer(void* context, uint32_t deviceId, uint32_t code,
                                   ByteBuffer* buffer);

/// oxfuMakeFlashRegionBuffer, then the entry's ReadFlashRegion into it: the whole region, or the
/// first failure's status (the callback's 1 for a failed read) with the buffer empty.
uint32_t oxfuReadFlashRegionBuffer(void* context, uint32_t deviceId, uint32_t code,
                                   ByteBuffer* buffer);

/// Registers the device library for the iSCSI function of K7K, Brisa and Corra, in that order,
/// appending an entry for each ID not yet in the table; repeated calls change nothing. The device
/// library calls it before a converged update and before the boot-information, card-flash-check
/// and supported-adapter reads.
void oxfuISCSIInit();

/// The iSCSI-function IDs that oxfuISCSIInit registers, in its order.
extern const uint32_t kIscsiBindingDeviceIds[3];

// The device library's callbacks. The context points to the u32 device number.
/// Reads the whole region from offset 0 (oxutil_GetFlashInRegionV2, verbose); 0 or 1.
uint32_t oxfuISCSIReadFlashRegion(void* context, uint32_t code, uint32_t size, uint8_t* buffer);
/// Writes the whole region from offset 0 (oxutil_setFlashInRegionV2); a failure is logged with
/// the device status and its message and gives 1.
uint32_t oxfuISCSIWriteFlashRegion(void* context, uint32_t code, uint32_t size,
                                   const uint8_t* buffer);
/// Builds a list from the device's layout table (52 entries of 16 bytes, no refresh): each entry's
/// code byte and length. 1 with both outputs cleared when the table or memory cannot be had.
uint32_t oxfuISCSIGetFlashLayoutTable(void* context, OXFU_FLT_LIST** list, uint32_t* size);
/// Parses portal 0's FWVersion with "%u.%u.%u" after clearing the outputs; 0 when three numbers
/// were read, else 1 (the numbers read stay).
uint32_t oxfuISCSIGetRunningFirmwareVersion(void* context, uint32_t* major, uint32_t* minor,
                                            uint32_t* sub);
/// Writes at most kLogTextMax characters of `text` as data into the device trace of the current
/// trace device, then a line holding "\n"; the level maps by kLogLevelMap.
void oxfuISCSILogMessage(uint32_t level, const char* text);

inline constexpr uint32_t kLogTextMax = 511;
/// The source name of the callback's trace lines.
inline constexpr const char* kBindingTraceSource = "oxfu/oxfuISCSIUpdate";

/// The device trace level of each flash-update log level; any other level traces at kDevTrace.
struct LogLevelRow {
  uint32_t oxfuLevel;
  uint32_t traceLevel;
};
extern const LogLevelRow kLogLevelMap[5];
