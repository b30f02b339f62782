// The status codes of the flash-update library and their device statuses. Every oxfu entry point
// returns one of these; the device library turns it into a device status for its callers.
#pragma once

#include <cstdint>
#include <span>

#include "base/status.h"

enum OXFU_STATUS : uint32_t {
  OXFU_STATUS_SUCCESS = 0,
  OXFU_STATUS_FAIL = 1,
  OXFU_STATUS_UNKNOWN_DEVICE = 2,
  OXFU_STATUS_UNKNOWN_CHIP = 3,
  OXFU_STATUS_MALLOC_ERROR = 4,
  OXFU_STATUS_INCORRECT_FLASH_IMAGE = 5,
  OXFU_STATUS_ILT_SIGNATURE_MISMATCH = 6,
  OXFU_STATUS_FLASH_INVALID_DATA_SIGNATURE = 7,
  OXFU_STATUS_ERROR_MODIFY_FLASH_IMAGE = 8,
  OXFU_STATUS_VALIDATE_FLASH_IMAGE = 9,
  OXFU_STATUS_ERROR_UPDATE_BOOT_CODE = 10,
  OXFU_STATUS_ERROR_UPDATE_PEGTUNE_REGION = 11,
  OXFU_STATUS_UPDATED_NOT_ACTIVATED = 12,
  OXFU_STATUS_CORRUPTED_VPD = 13,
  OXFU_STATUS_BLANK_VPD = 14,
  OXFU_STATUS_INVALID_VPD_DATA = 15,
  OXFU_STATUS_ERROR_RETRIEVE_VPD = 16,
  OXFU_STATUS_BAD_CHECKSUM_VPD = 17,
  OXFU_STATUS_ERROR_READ_FLT_IMAGE = 18,
  OXFU_STATUS_ERROR_UPDATE_BOOT_CODE_REGION = 19,
  OXFU_STATUS_ERROR_UPDATE_CRBINIT_REGION = 20,
  OXFU_STATUS_ERROR_UPDATE_NIC_BOOT_CODE_REGION = 21,
  OXFU_STATUS_ERROR_UPDATE_ISCSI_BOOT_CODE_REGION = 22,
  OXFU_STATUS_ERROR_UPDATE_FCOE_BOOT_CODE_REGION = 23,
  OXFU_STATUS_ERROR_UPDATE_FIRMWARE_REGION = 24,
  OXFU_STATUS_CORRUPT_ILT = 25,
  OXFU_STATUS_INCORRECT_CHIP_VERSION = 26,
  OXFU_STATUS_INVALID_INPUT_PARAMETER = 27,
  OXFU_STATUS_REGION_NOT_FOUND = 28,
  OXFU_STATUS_ERROR_UPDATE_FC_BOOT_CODE_REGION = 29,
  OXFU_STATUS_ERROR_UPDATE_FC_FIRMWARE_REGION = 30,
  OXFU_STATUS_ERROR_UPDATE_FCOE_FIRMWARE_REGION = 31,
  OXFU_STATUS_ERROR_VALIDATE_BOOT_CODE = 32,
  OXFU_STATUS_ERROR_UPDATE_VPD_REGION = 33,
  OXFU_STATUS_ERROR_UPDATE_MINIDUMP_TEMPLATE_REGION = 34,
  OXFU_STATUS_ERROR_UPDATE_RESET_SEQUENCE_REGION = 35,
  OXFU_STATUS_ERROR_VALIDATE_CARD_FLASH = 36,
  OXFU_STATUS_ERROR_READ_CARD_FLASH = 37,
};

/// The highest named code; anything above it converts like OXFU_STATUS_FAIL.
inline constexpr uint32_t kOxfuLastStatus = OXFU_STATUS_ERROR_READ_CARD_FLASH;

/// The family drivers' own VPD results. They lie outside the named codes: the drivers log them and
/// (K7K, Brisa) keep the flash status as the result; the device library reports them as
/// RVXGT_OXFU_STATUS_FAIL.
inline constexpr uint32_t kOxfuVpdUpdateFailed = 39;
inline constexpr uint32_t kOxfuFcPort0VpdFailed = 40;
inline constexpr uint32_t kOxfuFcPort1VpdFailed = 41;

/// One row of the code table: the code, its name and the device status it converts to.
struct OxfuStatusInfo {
  OXFU_STATUS code;
  const char* name;
  RVXGT_STATUS deviceStatus;
};

/// Every named code in code order (kOxfuLastStatus + 1 rows). Constant for the process.
std::span<const OxfuStatusInfo> oxfuStatusTable();

/// The device status of a flash-update status: 0 for 0, the row's device status for 1 to
/// kOxfuLastStatus (0x20000100 plus the code + 9 written in binary-coded decimal), and
/// RVXGT_OXFU_STATUS_FAIL for every other value.
RVXGT_STATUS cnaOXFUStatusToIrvxStatus(uint32_t status);
