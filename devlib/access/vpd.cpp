// The VPD of a converged adapter read from its flash: the raw bytes, the serial number, the flash
// package version and the parsed record.
#include "access/vpd.h"

#include <array>
#include <cstring>
#include <memory>
#include <new>

#include "access/device_call.h"
#include "access/flash_layout.h"
#include "base/text.h"
#include "base/trace.h"
#include "base/utilities.h"

namespace {

using RawVpd = std::array<uint8_t, kVpdSize>;

constexpr uint32_t kSerialValueSize = 48;
constexpr uint32_t kSerialCharsMax = 47;
constexpr char kNoPackageVersion[] = "000000";
/// The keywords that hold the package version as a plain value, in the order tried.
constexpr const char* kVersionKeywords[] = {"RM", "V9"};

/// The exit lines are the calls' own.
constexpr CallLines kVpdLines{.exit = nullptr};

/// Refuses a first-generation adapter with `refusal`; 0 for a converged one.
RVXGT_STATUS refuseFirstGeneration(RVXGT_HANDLE device, const char* name, RVXGT_STATUS refusal) {
  if (!isDeviceHandle(device)) return RVXGT_INVALID_HANDLE;
  if (oxutil_IsiSCSIGen2ChipSupported(globalDevice[device].hbaModel)) return RVXGT_NONE;
  DEV_REFUSAL("%s: Wrong API for OXJxxx Series Adapters\n", name);
  return refusal;
}

/// Reads the VPD region's first kVpdSize bytes into `raw`; the caller holds the lock. A region
/// shorter than that leaves the rest zero, one the adapter lacks fails.
RVXGT_STATUS readRawVpd(RVXGT_HANDLE device, RawVpd& raw) {
  raw.fill(0);
  uint32_t codeWord = 0;
  RVXGT_STATUS status =
      oxutil_GetFLT_RegionCodeFromRegionIndex(device, kFltVpd, &codeWord, nullptr);
  if (status == RVXGT_NONE) {
    status = oxutil_GetFlashInRegionV2(device, codeWord & 0xFF, kVpdSize, 0, 0, raw.data());
  }
  if (status != RVXGT_NONE) {
    raw.fill(0);
    DEV_ERROR("Error Reading VPD_V2 in Flash, status=0x%x\n", status);
  }
  return status;
}

}  // namespace

RVXGT_STATUS RVGetVPDInfoV2Raw(RVXGT_HANDLE device, uint8_t* buffer) {
  constexpr const char* kName = "RVGetVPDInfoV2Raw";
  if (RVXGT_STATUS refused = refuseFirstGeneration(device, kName, RVXGT_UNKNOWN)) return refused;
  DeviceCall call(device, kName, kVpdLines);
  if (call.failed()) return call.status();
  if (buffer == nullptr) {
    DEV_REFUSAL("%s: Null parameter\n", kName);
    return RVXGT_INVALID_PARAMETER;
  }
  RawVpd raw;
  if (RVXGT_STATUS status = readRawVpd(device, raw)) return status;
  memcpy(buffer, raw.data(), raw.size());
  DEV_TRACE("Exit: RVGetVPDInfoV2Raw\n");
  return RVXGT_NONE;
}

RVXGT_STATUS RVGetFlashSerialNum_V2(RVXGT_HANDLE device, uint32_t length, char* buffer) {
  constexpr const char* kName = "RVGetFlashSerialNum_V2";
  if (RVXGT_STATUS refused =
          refuseFirstGeneration(device, kName, RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL)) {
    return refused;
  }
  DeviceCall call(device, kName, kVpdLines);
  if (call.failed()) return call.status();
  if (buffer == nullptr) {
    DEV_REFUSAL("%s: Null parameter\n", kName);
    return RVXGT_INVALID_PARAMETER;
  }
  // An unreadable VPD is searched as zeros: the serial number is then empty, and the caller falls
  // back to the driver's.
  RawVpd raw;
  readRawVpd(device, raw);
  if (length == 0) return RVXGT_NONE;
  memset(buffer, 0, length);
  char value[kSerialValueSize] = {};
  const RVXGT_STATUS found = GetVpdFieldFromBuf(raw.data(), kVpdSize, "SN", value, nullptr);
  if (found != RVXGT_NONE) DEV_ERROR("Error retrieving SN from VPD, status=0x%x\n", found);
  const uint32_t room = length > kSerialValueSize ? kSerialCharsMax + 1 : length;
  copyText(std::span<char>(buffer, room), textOf(std::span<const char>(value)));
  return RVXGT_NONE;
}

RVXGT_STATUS RVGetFlashImageVerV2(RVXGT_HANDLE device, char* text) {
  constexpr const char* kName = "RVGetFlashImageVerV2";
  if (RVXGT_STATUS refused = refuseFirstGeneration(device, kName, RVXGT_UNKNOWN)) return refused;
  DeviceCall call(device, kName, kVpdLines);
  if (call.failed()) return call.status();
  if (text == nullptr) {
    DEV_REFUSAL("%s: Null parameter\n", kName);
    return RVXGT_INVALID_PARAMETER;
  }
  RawVpd raw;
  readRawVpd(device, raw);

  char version[kPackageVersionChars];
  memcpy(version, kNoPackageVersion, sizeof version);
  bool found = false;
  for (const char* keyword : kVersionKeywords) {
    char value[kVpdValueMin] = {};
    if (GetVpdFieldFromBuf(raw.data(), kVpdSize, keyword, value, nullptr) != RVXGT_NONE) continue;
    memcpy(version, value, sizeof version);
    found = true;
    break;
  }
  if (!found) oxutil_GetVPDEmbeddedFlashPackageVersion(raw.data(), version);
  snprintf(text, kPackageVersionText, "%.2s.%.2s.%.2s", version, version + 2, version + 4);
  DEV_TRACE("** Retrieved FLASH Package Version=%s   **\n", text);

  std::unique_ptr<VPDINFOV2> record(new (std::nothrow) VPDINFOV2{});
  if (!record) {
    DEV_ERROR("Error Allocating Memory for VPD_V2, status=0x%x\n", RVXGT_OUT_OF_MEMORY);
    return RVXGT_OUT_OF_MEMORY;
  }
  RVGetVPDInfoV2(device, record.get());
  for (uint32_t i = 0; i <= record->NumEntries && i < kVpdEntries; ++i) {
    DEV_TRACE("Tag:%.2s Data:%s \n", record->Entries[i].Tag, record->Entries[i].Data);
  }
  return RVXGT_NONE;
}

RVXGT_STATUS RVGetVPDInfoV2(RVXGT_HANDLE device, VPDINFOV2* info) {
  constexpr const char* kName = "RVGetVPDInfoV2";
  if (info == nullptr) {
    DEV_REFUSAL("RVGetVPDInfoV2: Null VPD Input Buffer\n");
    return RVXGT_INVALID_PARAMETER;
  }
  if (RVXGT_STATUS refused = refuseFirstGeneration(device, kName, RVXGT_UNKNOWN)) return refused;
  DeviceCall call(device, kName, kVpdLines);
  if (call.failed()) return call.status();
  DEV_TRACE("****RVGetVPDInfoV2: Calling RVGetVPDInfoV2Raw\n");
  RawVpd raw;
  readRawVpd(device, raw);
  const RVXGT_STATUS status = parseVpdInfo(raw, info);
  if (status != RVXGT_UNKNOWN) traceVpdInfo(*info, raw);
  DEV_TRACE("Exit: RVGetVPDInfoV2\n");
  return status;
}
