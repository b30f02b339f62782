// Core result codes, their message catalogue and the small core checks every layer uses.
//
// Nearly every application operation returns one of these: 0 for success, 99 when a lower layer's
// failure text was stored with CORE_setExtErrStr, or a catalogue code from 100 to 179.
// CORE_printErr and CORE_pause, which talk to the console, are in framework/error_report.h.
#pragma once

#include <cstdint>

enum coreErr_t : uint32_t {
  CORE_STATUS_GOOD = 0,
  CORE_ERR_EXT = 99,
  CORE_ERR_INV = 100,
  CORE_ERR_MEM_FAIL = 101,
  CORE_ERR_RVX_FAIL = 102,
  CORE_ERR_NO_HBA = 103,
  CORE_ERR_HBAOPEN = 104,
  CORE_ERR_SAVE_INITFW = 105,
  CORE_ERR_HBARESET = 106,
  CORE_ERR_RO_PARAM = 107,
  CORE_ERR_MISSING_PARAM = 108,
  CORE_ERR_FWUPD = 109,
  CORE_ERR_INVFILE = 110,
  CORE_ERR_NOSPACE = 111,
  CORE_ERR_NOCOUNT = 112,
  CORE_ERR_HBAINV = 113,
  CORE_ERR_NO_TGT = 114,
  CORE_ERR_NO_LUN = 115,
  CORE_ERR_NO_PAIR = 116,
  CORE_ERR_TGT_INV = 117,
  CORE_ERR_POSTTOIFW = 118,
  CORE_ERR_UNKNOWN = 119,
  CORE_ERR_NO_CHAP = 120,
  CORE_ERR_CHAP_SAVE_FAIL = 121,
  CORE_ERR_DDB_SAVE_FAIL = 122,
  CORE_ERR_GET_TGTINFO_FAIL = 123,
  CORE_ERR_STATS_READ_FAILED = 124,
  CORE_ERR_WRITE_FAILED = 125,
  CORE_ERR_READ_DEF_IFW = 126,
  CORE_ERR_GET_CRASH_REC = 127,
  CORE_ERR_GET_IFW = 128,
  CORE_ERR_INV_CHAP = 129,
  CORE_ERR_CHAP_TBL_FULL = 130,
  CORE_ERR_NOT_SUPPORTED = 131,
  CORE_ERR_READ_VPD = 132,
  CORE_ERR_RUNNING_LB = 133,
  CORE_ERR_CHAP_CONV = 134,
  CORE_ERR_GET_STATS = 135,
  CORE_ERR_IP_ADD_INV = 136,
  CORE_ERR_DHCP_INV = 137,
  CORE_ERR_INITFW_INVALID = 138,
  CORE_ERR_SETBOOTCODE = 139,
  CORE_ERR_INV_LUN = 140,
  CORE_ERR_NO_LUN_INFO = 141,
  CORE_ERR_NOT_SUPPORTED_BY_FW = 142,
  CORE_ERR_BOOTCODE_ENABLED = 143,
  CORE_ERR_BOOTCODE_INVALID_VENDORID = 144,
  CORE_ERR_BOOTCODE_INVALID_ALTCLIENTID = 145,
  CORE_ERR_BOOTCODE_MODE_INVALID = 146,
  CORE_ERR_NO_IMP_HBAS = 147,
  CORE_ERR_PARSING_ERROR = 148,
  CORE_ERR_INVALID_SOURCE_HBA = 149,
  CORE_ERR_BOOTCODE_CHECKSUM_FAILURE = 150,
  CORE_ERR_BOOT_TARGET = 151,
  CORE_ERR_ZIP_FILE_NOT_FOUND = 152,
  CORE_ERR_UNABLE_TO_UNZIP_DRIVER_FILE = 153,
  CORE_ERR_UNBLE_TO_GET_DRIVER_VERSION_FROM_DRIVER_FILE = 154,
  CORE_ERR_UNABLE_TO_GET_INFO_FROM_DIRVER_FILE = 155,
  CORE_ERR_SECURITY_DESCRIPTOR_INITIALIZATION_FAILED = 156,
  CORE_ERR_UNABLE_SET_SECURITY_DESCRIPTOR_DECL = 157,
  CORE_ERR_DRIVER_UPDATE_FAILED = 158,
  CORE_ERR_DEVICE_NOT_FOUND = 159,
  CORE_ERR_UNABLE_TO_BUILD_ADAPTER_ID = 160,
  CORE_ERR_OPERATION_NOT_SUPPORTED = 161,
  CORE_ERR_FAILURE_TO_INSTALL_DRIVERS = 162,
  CORE_ERR_UNEXPECTED_FILE_TYPE = 163,
  CORE_ERR_INVALID_CFG_PARAMETER = 164,
  CORE_ERR_GET_V6_CACHE = 165,
  CORE_ERR_GET_ARP_TABLE = 166,
  CORE_ERR_WRONG_FW_IMAGE = 167,
  CORE_ERR_NOT_SUPPORTED_FOR_HBA = 168,
  CORE_ERR_USER_NOT_PRIVILEGED_FOR_OPERATION = 169,
  CORE_ERR_NO_APPROPRIATE_HBAS = 170,
  CORE_ERR_RESERVED_171 = 171,
  CORE_ERR_NO_HBAS = 172,
  CORE_ERR_NO_DRIVER_FOUND = 173,
  CORE_ERR_ISNS_NOT_SUPOORTED = 174,
  CORE_ERR_DRIVERPKG_PRE_INSTALL_FAIL = 175,
  CORE_ERR_DRIVERPKG_INSTALL_FAIL = 176,
  CORE_ERR_DRIVERPKG_UN_INSTALL_FAIL = 177,
  CORE_ERR_DRIVERPKG_GETPTH_FAIL = 178,
  CORE_UNKNOWN_ERR_MSG = 179,
};

inline constexpr uint32_t kCoreErrFirst = CORE_ERR_INV;
inline constexpr uint32_t kCoreErrLast = CORE_UNKNOWN_ERR_MSG;
inline constexpr uint32_t kCoreErrCount = kCoreErrLast - kCoreErrFirst + 1;

/// One code of the catalogue: its message as CORE_printErr prints it (without the final newline),
/// its name in the exported status table, and the table's description when that differs from the
/// message (else null).
struct CoreErrEntry {
  uint32_t code;
  const char* text;
  const char* statusName;
  const char* statusDescription;
};

// The catalogue `Core_err`, indexed by code - 100, is in core_err_catalogue.h.

/// The catalogue entry of a code; null outside 100 to 179.
const CoreErrEntry* CORE_findErr(uint32_t code);

/// Stores a failure text for the next CORE_printErr(99); the caller then returns 99. The text is
/// not copied: it must stay valid until it is printed. Null clears it.
void CORE_setExtErrStr(const char* text);
/// The stored text, or null; it stays stored.
const char* CORE_getExtErrStr();

/// 0 when `text` is non-empty and holds decimal digits only, else 100 (also for null).
uint32_t CORE_verifyNumStr(const char* text);

/// 1 for the model codes of the converged adapters Y512, Y623 and Y734, else 0.
int CORE_IsiSCSIGen2ChipSupported(int32_t model);

/// Keeps the host-information configuration path with "xxx" appended. No caller; returns 0.
int CoreInitialize();
/// Logs the release of the core resources. No caller; returns 0.
int CoreUninitialize();
/// The path kept by CoreInitialize.
const char* CoreGetConfigFileName();
