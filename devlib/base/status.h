// Device status codes: 0 is success, a device status is the base plus a number, and any other
// value is a system error number or a status of the closed driver-interface library.
#pragma once

#include <cstdint>
#include <span>

using RVXGT_STATUS = uint32_t;

/// Index into the device table; the first argument of every call that addresses a port.
using RVXGT_HANDLE = uint32_t;

// Success lacks the base bit, so `isDeviceStatus` is false for it just as it is for a system
// error. Code that sorts results into kinds has to test for this value separately.
inline constexpr RVXGT_STATUS RVXGT_NONE = 0;
// A single bit, bit 29, which is why one mask is enough to recognise a device status. Every number
// added to it below is at most 0x200 and cannot carry into that bit: 0x20000000 + 0x64 is
// 0x20000064, and the mask still finds the base.
inline constexpr RVXGT_STATUS kStatusBase = 0x20000000;

/// Whether `status` is one of the device statuses below rather than success or a system error.
constexpr bool isDeviceStatus(RVXGT_STATUS status) { return (status & kStatusBase) != 0; }

// The closed-library wrappers answer these; they lack the base bit and pass through unchanged.
inline constexpr RVXGT_STATUS OPXMGT_INVALID_PARAMETER = 0x40000064;
// Its low digits match `RVXGT_COMMAND_NOT_SUPPORTED` (base + 0x66), but the base is bit 30 instead
// of bit 29, so the two never compare equal. Code that wants to treat both as "not supported" has
// to name both.
inline constexpr RVXGT_STATUS OPXMGT_COMMAND_NOT_SUPPORTED = 0x40000066;

// The lowest device status; base + 0 and base + 1 have no name. The `RVXGT_MS_` codes run from
// here to 0x1F. A status added to this list also needs a row in the table in status.cpp, at the
// place its number gives it.
inline constexpr RVXGT_STATUS RVXGT_MS_INVALID_COMMAND_CODE = kStatusBase + 0x2;
inline constexpr RVXGT_STATUS RVXGT_MS_INVALID_VERSION_LEVEL = kStatusBase + 0x3;
inline constexpr RVXGT_STATUS RVXGT_MS_LOGICAL_ERROR = kStatusBase + 0x4;
inline constexpr RVXGT_STATUS RVXGT_MS_INVALID_IU_SIZE = kStatusBase + 0x5;
inline constexpr RVXGT_STATUS RVXGT_MS_LOGICAL_BUSY = kStatusBase + 0x6;
inline constexpr RVXGT_STATUS RVXGT_MS_PROTOCOL_ERROR = kStatusBase + 0x7;
inline constexpr RVXGT_STATUS RVXGT_MS_NO_ADDITIONAL_EXPLANATION = kStatusBase + 0x8;
inline constexpr RVXGT_STATUS RVXGT_MS_IE_LIST_NOT_AVAILABLE = kStatusBase + 0x9;
inline constexpr RVXGT_STATUS RVXGT_MS_IE_TYPE_NOT_AVAILABLE = kStatusBase + 0xA;
inline constexpr RVXGT_STATUS RVXGT_MS_DOMAIN_ID_NOT_AVAILABLE = kStatusBase + 0xB;
inline constexpr RVXGT_STATUS RVXGT_MS_INBAND_ADDR_NOT_AVAILABLE = kStatusBase + 0xC;
// The numbers go from 0xC to 0xE, so 0xD has neither a constant nor a row. Gaps like this mean
// that a value lying between two known codes is not itself a known code.
inline constexpr RVXGT_STATUS RVXGT_MS_LOGICAL_IENAME_NOT_AVAILABLE = kStatusBase + 0xE;
inline constexpr RVXGT_STATUS RVXGT_MS_MANAGEMENT_ADDR_LIST_NOT_AVAILABLE = kStatusBase + 0xF;
inline constexpr RVXGT_STATUS RVXGT_MS_IE_ATTR_LIST_NOT_AVAILABLE = kStatusBase + 0x10;
inline constexpr RVXGT_STATUS RVXGT_MS_PORT_LIST_NOT_AVAILABLE = kStatusBase + 0x11;
inline constexpr RVXGT_STATUS RVXGT_MS_PORT_TYPE_NOT_AVAILABLE = kStatusBase + 0x12;
inline constexpr RVXGT_STATUS RVXGT_MS_PHYSICAL_PORTID_NOT_AVAILABLE = kStatusBase + 0x13;
inline constexpr RVXGT_STATUS RVXGT_MS_LOGICAL_PORT_NAME_NOT_AVAILABLE = kStatusBase + 0x14;
inline constexpr RVXGT_STATUS RVXGT_MS_ATTACHED_PORT_NAME_LIST_NOT_AVAILABLE = kStatusBase + 0x15;
inline constexpr RVXGT_STATUS RVXGT_MS_PORT_ATTR_LIST_NOT_AVAILABLE = kStatusBase + 0x16;
inline constexpr RVXGT_STATUS RVXGT_MS_PORT_STATE_NOT_AVAILABLE = kStatusBase + 0x17;
inline constexpr RVXGT_STATUS RVXGT_MS_UNABLE_TO_SET_LOGICAL_IE_NAME = kStatusBase + 0x18;
inline constexpr RVXGT_STATUS RVXGT_MS_UNABLE_TO_SET_LOGICAL_PORT_NAME = kStatusBase + 0x19;
inline constexpr RVXGT_STATUS RVXGT_MS_AUTHENTICATION_EXCEPTION = kStatusBase + 0x1A;
inline constexpr RVXGT_STATUS RVXGT_MS_ERROR_RESERVED_CODE = kStatusBase + 0x1B;
// Not the same status as `RVXGT_COMMAND_NOT_SUPPORTED` (0x66), although both have the message
// "Command not supported". Only the code or the row's name tells them apart.
inline constexpr RVXGT_STATUS RVXGT_MS_COMMAND_NOT_SUPPORT = kStatusBase + 0x1C;
inline constexpr RVXGT_STATUS RVXGT_MS_VENDOR_UNIQUE_ERROR = kStatusBase + 0x1D;
inline constexpr RVXGT_STATUS RVXGT_MS_RESERVED_ERROR = kStatusBase + 0x1E;
// One of three separate codes about a buffer that is too small; the others are
// `RVXGT_BUFFER_TOO_SMALL` (0x72) and `RVXGT_BUFFER_HEADER_TOO_SMALL` (0x100). A caller that
// retries with a larger buffer has to know which of them its call can answer.
inline constexpr RVXGT_STATUS RVXGT_MS_BUFFER_SIZE_NOT_BIG_ENOUGH = kStatusBase + 0x1F;
// The `RVXGT_SNS_` codes follow the previous group without a gap and end at 0x30; within them 0x26
// and 0x2B are unassigned.
inline constexpr RVXGT_STATUS RVXGT_SNS_PORT_ID_NOT_REGISTERED = kStatusBase + 0x20;
inline constexpr RVXGT_STATUS RVXGT_SNS_PORT_NAME_NOT_REGISTERED = kStatusBase + 0x21;
inline constexpr RVXGT_STATUS RVXGT_SNS_NODE_NAME_NOT_REGISTERED = kStatusBase + 0x22;
// The table makes the printed name from this identifier letter by letter, so a change to its
// spelling changes the output as well as the source.
inline constexpr RVXGT_STATUS RVXGT_SNS_CLASS_OF_SERVICE_NOT_REGISTERD = kStatusBase + 0x23;
inline constexpr RVXGT_STATUS RVXGT_SNS_IP_ADDRESS_NODE_NOT_REGISTERED = kStatusBase + 0x24;
inline constexpr RVXGT_STATUS RVXGT_SNS_INITIAL_PROCESS_ASS_NOT_REGISTERED = kStatusBase + 0x25;
inline constexpr RVXGT_STATUS RVXGT_SNS_SYMBOLIC_PORT_NAME_NOT_REGISTERED = kStatusBase + 0x27;
inline constexpr RVXGT_STATUS RVXGT_SNS_SYMBOLIC_NODE_NAME_NOT_REGISTERED = kStatusBase + 0x28;
inline constexpr RVXGT_STATUS RVXGT_SNS_PORT_TYPE_NOT_REGISTERED = kStatusBase + 0x29;
inline constexpr RVXGT_STATUS RVXGT_SNS_IP_ADDRESS_PORT_NOT_REGISTERED = kStatusBase + 0x2A;
inline constexpr RVXGT_STATUS RVXGT_SNS_HARD_ADDRESS_NOT_REGISTERED = kStatusBase + 0x2C;
inline constexpr RVXGT_STATUS RVXGT_SNS_ACCESS_DENIED = kStatusBase + 0x2D;
inline constexpr RVXGT_STATUS RVXGT_SNS_UNACCEPTABLE_PORT_IDENTIFIER = kStatusBase + 0x2E;
inline constexpr RVXGT_STATUS RVXGT_SNS_DATABASE_EMPTY = kStatusBase + 0x2F;
inline constexpr RVXGT_STATUS RVXGT_SNS_NO_OBJECT_REGISTERED_IN_SCOPE = kStatusBase + 0x30;
// The `RVXGT_ISNS_` codes are not one range: 0x31 to 0x33 are here, and 0x105 and 0x106 come much
// later, so a range test would miss some of them.
inline constexpr RVXGT_STATUS RVXGT_ISNS_IPV4_NOT_ACTIVE = kStatusBase + 0x31;
inline constexpr RVXGT_STATUS RVXGT_ISNS_IPV6_NOT_ACTIVE = kStatusBase + 0x32;
inline constexpr RVXGT_STATUS RVXGT_ISNS_INVALID_IPV4_ADDRESS = kStatusBase + 0x33;
// These numbers count upwards from 0x40 and are not the SCSI status bytes: CHECK CONDITION is 02h
// in the SCSI standard but 0x40 here, and BUSY is 08h but 0x42. A status byte from a target
// therefore has to be translated case by case, not added to the base.
inline constexpr RVXGT_STATUS RVXGT_SCSISTAT_CHECK_CONDITION = kStatusBase + 0x40;
inline constexpr RVXGT_STATUS RVXGT_SCSISTAT_CONDITION_MET = kStatusBase + 0x41;
inline constexpr RVXGT_STATUS RVXGT_SCSISTAT_BUSY = kStatusBase + 0x42;
inline constexpr RVXGT_STATUS RVXGT_SCSISTAT_INTERMEDIATE = kStatusBase + 0x43;
inline constexpr RVXGT_STATUS RVXGT_SCSISTAT_INTERMEDIATE_COND_MET = kStatusBase + 0x44;
inline constexpr RVXGT_STATUS RVXGT_SCSISTAT_RESERVATION_CONFLICT = kStatusBase + 0x45;
inline constexpr RVXGT_STATUS RVXGT_SCSISTAT_COMMAND_TERMINATED = kStatusBase + 0x46;
inline constexpr RVXGT_STATUS RVXGT_SCSISTAT_QUEUE_FULL = kStatusBase + 0x47;
// From here to 0x9F the numbers run without a gap; 0x48 to 0x63 before them are unassigned.
inline constexpr RVXGT_STATUS RVXGT_INVALID_PARAMETER = kStatusBase + 0x64;
inline constexpr RVXGT_STATUS RVXGT_INVALID_HANDLE = kStatusBase + 0x65;
inline constexpr RVXGT_STATUS RVXGT_COMMAND_NOT_SUPPORTED = kStatusBase + 0x66;
// Busy has three codes: this one, `RVXGT_MS_LOGICAL_BUSY` (0x6) and `RVXGT_SCSISTAT_BUSY` (0x42).
// A retry loop that tests for just one of them treats the others as final failures.
inline constexpr RVXGT_STATUS RVXGT_DEVICE_BUSY = kStatusBase + 0x67;
inline constexpr RVXGT_STATUS RVXGT_REQUEST_PENDING = kStatusBase + 0x68;
inline constexpr RVXGT_STATUS RVXGT_REQUEST_SUSPENDED = kStatusBase + 0x69;
inline constexpr RVXGT_STATUS RVXGT_REQUEST_RETRY_PENDING = kStatusBase + 0x6A;
inline constexpr RVXGT_STATUS RVXGT_DATA_OVERRUN = kStatusBase + 0x6B;
inline constexpr RVXGT_STATUS RVXGT_DATA_UNDERRUN = kStatusBase + 0x6C;
inline constexpr RVXGT_STATUS RVXGT_DEV_NOT_FOUND = kStatusBase + 0x6D;
inline constexpr RVXGT_STATUS RVXGT_COPY_ERR = kStatusBase + 0x6E;
inline constexpr RVXGT_STATUS RVXGT_FW_MAILBOX = kStatusBase + 0x6F;
inline constexpr RVXGT_STATUS RVXGT_UNSUPPORTED_SUBCODE = kStatusBase + 0x70;
inline constexpr RVXGT_STATUS RVXGT_UNSUPPORTED_VERSION = kStatusBase + 0x71;
inline constexpr RVXGT_STATUS RVXGT_BUFFER_TOO_SMALL = kStatusBase + 0x72;
inline constexpr RVXGT_STATUS RVXGT_INVALID_REQUEST = kStatusBase + 0x73;
inline constexpr RVXGT_STATUS RVXGT_OUT_OF_MEMORY = kStatusBase + 0x74;
// Also the fallback answer of `oxutil_CheckVendorSpecificStat`. Its other answers, 10 to 13, are
// plain numbers without the base bit, so `isDeviceStatus` tells the fallback from them, and
// `RVGetErrorStringiSCSI` would print such a number as a system error.
inline constexpr RVXGT_STATUS RVXGT_UNKNOWN = kStatusBase + 0x75;
inline constexpr RVXGT_STATUS RVXGT_INVALID_REGISTRY_SETTING = kStatusBase + 0x76;
// Not zero, although its message speaks of data that was returned. A caller that accepts only
// `RVXGT_NONE` will treat this answer as a failure.
inline constexpr RVXGT_STATUS RVXGT_API_BUILT_DATA = kStatusBase + 0x77;
inline constexpr RVXGT_STATUS RVXGT_PERSISTENT_STORAGE_ERROR = kStatusBase + 0x78;
inline constexpr RVXGT_STATUS RVXGT_DEVICE_NOT_READY = kStatusBase + 0x79;
inline constexpr RVXGT_STATUS RVXGT_DEVICE_OFFLINE = kStatusBase + 0x7A;
inline constexpr RVXGT_STATUS RVXGT_HBA_NOT_READY = kStatusBase + 0x7B;
inline constexpr RVXGT_STATUS RVXGT_HBA_QUEUE_FULL = kStatusBase + 0x7C;
// Kept apart from `RVXGT_UNKNOWN` (0x75) and `RVXGT_UNKNOWN_DRIVER_ERROR` (0x103). By their
// messages this one concerns the detail error, while the other two concern the error the driver
// returned.
inline constexpr RVXGT_STATUS RVXGT_UNKNOWN_DSTATUS = kStatusBase + 0x7D;
inline constexpr RVXGT_STATUS RVXGT_CHAP_NOT_UPDATED = kStatusBase + 0x7E;
inline constexpr RVXGT_STATUS RVXGT_API_UNSUPORTED_ON_OS = kStatusBase + 0x7F;
// Shares its value with the next constant. This name's row comes first in the table, so it is the
// one a lookup of 0x20000080 reports.
inline constexpr RVXGT_STATUS RVXGT_FAILED = kStatusBase + 0x80;
// Equal to `RVXGT_FAILED`, so no code can tell the two apart once the value is returned, and a
// `switch` that lists both as cases does not compile.
inline constexpr RVXGT_STATUS RVXGT_SETDDB_LOGO_FLASHFAIL = kStatusBase + 0x80;
inline constexpr RVXGT_STATUS RVXGT_SETDDB_LOGO_RFFAIL = kStatusBase + 0x81;
inline constexpr RVXGT_STATUS RVXGT_SETDDB_LOGO_RAMFAIL = kStatusBase + 0x82;
inline constexpr RVXGT_STATUS RVXGT_SETDDB_LOGO_FAIL = kStatusBase + 0x83;
inline constexpr RVXGT_STATUS RVXGT_SETDDB_FLASH_FAIL = kStatusBase + 0x84;
inline constexpr RVXGT_STATUS RVXGT_SETDDB_RF_FAIL = kStatusBase + 0x85;
inline constexpr RVXGT_STATUS RVXGT_SETDDB_RAM_FAIL = kStatusBase + 0x86;
// A different code from `RVXGT_SETDDB_LOGO_FAIL` (0x83), though the two messages differ by just
// one word, "attempt".
inline constexpr RVXGT_STATUS RVXGT_DDB_LOGOUT_FAIL = kStatusBase + 0x87;
inline constexpr RVXGT_STATUS RVXGT_CANNOT_RESERVE_MUTEX = kStatusBase + 0x88;
inline constexpr RVXGT_STATUS RVXGT_INV_INITFW_DATA = kStatusBase + 0x89;
inline constexpr RVXGT_STATUS RVXGT_UNKNOWN_SECURITY_ERROR = kStatusBase + 0x8A;
inline constexpr RVXGT_STATUS RVXGT_INVALID_SECURITY_REQUEST = kStatusBase + 0x8B;
inline constexpr RVXGT_STATUS RVXGT_SECURITY_PERSIST_ERROR = kStatusBase + 0x8C;
inline constexpr RVXGT_STATUS RVXGT_WRONG_IMAGE_TYPE = kStatusBase + 0x8D;
inline constexpr RVXGT_STATUS RVXGT_NO_BOOTCODE_IMAGE = kStatusBase + 0x8E;
inline constexpr RVXGT_STATUS RVXGT_BAD_BOOTCODE_CHECKSUM = kStatusBase + 0x8F;
inline constexpr RVXGT_STATUS RVXGT_CREATE_SHARED_MEMORY_FAILED = kStatusBase + 0x90;
inline constexpr RVXGT_STATUS RVXGT_AEN_RETRIEVAL_NOT_ENABLED = kStatusBase + 0x91;
inline constexpr RVXGT_STATUS RVXGT_CREATE_MUTEX_FAILED = kStatusBase + 0x92;
inline constexpr RVXGT_STATUS RVXGT_POLL_THREAD_ALREADY_ACTIVE = kStatusBase + 0x93;
inline constexpr RVXGT_STATUS RVXGT_COULD_NOT_CREATE_THREAD = kStatusBase + 0x94;
inline constexpr RVXGT_STATUS RVXGT_QUEUE_ADJUSTED = kStatusBase + 0x95;
inline constexpr RVXGT_STATUS RVXGT_BAD_FILENAME = kStatusBase + 0x96;
inline constexpr RVXGT_STATUS RVXGT_WRONG_BOOT_IMAGE_TYPE = kStatusBase + 0x97;
inline constexpr RVXGT_STATUS RVXGT_MAX_INSTANCES_EXCEEDED = kStatusBase + 0x98;
inline constexpr RVXGT_STATUS RVXGT_AEN_ALL_READY_ENABLED = kStatusBase + 0x99;
inline constexpr RVXGT_STATUS RVXGT_INCOMPATIBLE_AEN_VERSION = kStatusBase + 0x9A;
// Lack of support is spread over several codes: this one and the next two for model, firmware and
// driver, besides `RVXGT_COMMAND_NOT_SUPPORTED` (0x66) and `RVXGT_API_UNSUPORTED_ON_OS` (0x7F).
inline constexpr RVXGT_STATUS RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL = kStatusBase + 0x9B;
inline constexpr RVXGT_STATUS RVXGT_NOT_SUPPORTED_FOR_FW_VERSION = kStatusBase + 0x9C;
inline constexpr RVXGT_STATUS RVXGT_NOT_SUPPORTED_FOR_DRIVER_VERSION = kStatusBase + 0x9D;
inline constexpr RVXGT_STATUS RVXGT_NO_VALID_CORE_DUMP = kStatusBase + 0x9E;
inline constexpr RVXGT_STATUS RVXGT_CORE_DUMP_OUT_OF_DATE = kStatusBase + 0x9F;
// The numbers jump from 0x9F to 0x100, so from here on the offset no longer fits in one byte.
// Cutting a status down to its low byte would turn 0x102 into 0x02, the number of
// `RVXGT_MS_INVALID_COMMAND_CODE`.
inline constexpr RVXGT_STATUS RVXGT_BUFFER_HEADER_TOO_SMALL = kStatusBase + 0x100;
inline constexpr RVXGT_STATUS RVXGT_NO_CRASH_RECORD_AVAILABLE = kStatusBase + 0x101;
inline constexpr RVXGT_STATUS RVXGT_IOCTL_FAILED = kStatusBase + 0x102;
inline constexpr RVXGT_STATUS RVXGT_UNKNOWN_DRIVER_ERROR = kStatusBase + 0x103;
inline constexpr RVXGT_STATUS RVXGT_AENS_NOT_ENABLED = kStatusBase + 0x104;
inline constexpr RVXGT_STATUS RVXGT_ISNS_NOT_ENABLED = kStatusBase + 0x105;
inline constexpr RVXGT_STATUS RVXGT_ISNS_TARGETS_ERROR = kStatusBase + 0x106;
// VPD trouble has a second set of codes in the flash update group: compare this one with
// `RVXGT_OXFU_STATUS_CORRUPTED_VPD` (0x122), and the bad checksum at 0x108 with the one at 0x126.
inline constexpr RVXGT_STATUS RVXGT_VPD_CORRUPTED = kStatusBase + 0x107;
inline constexpr RVXGT_STATUS RVXGT_VPD_BAD_CHECKSUM = kStatusBase + 0x108;
// The `RVXGT_OXFU_` codes run from here to 0x146, after a gap from 0x109 to 0x10F.
inline constexpr RVXGT_STATUS RVXGT_OXFU_STATUS_FAIL = kStatusBase + 0x110;
inline constexpr RVXGT_STATUS RVXGT_OXFU_STATUS_UNKNOWN_DEVICE = kStatusBase + 0x111;
inline constexpr RVXGT_STATUS RVXGT_OXFU_STATUS_UNKNOWN_CHIP = kStatusBase + 0x112;
inline constexpr RVXGT_STATUS RVXGT_OXFU_STATUS_MALLOC_ERROR = kStatusBase + 0x113;
inline constexpr RVXGT_STATUS RVXGT_OXFU_STATUS_INCORRECT_FLASH_IMAGE = kStatusBase + 0x114;
inline constexpr RVXGT_STATUS RVXGT_OXFU_STATUS_ILT_SIGNATURE_MISMATCH = kStatusBase + 0x115;
inline constexpr RVXGT_STATUS RVXGT_OXFU_STATUS_FLASH_INVALID_DATA_SIGNATURE = kStatusBase + 0x116;
inline constexpr RVXGT_STATUS RVXGT_OXFU_STATUS_ERROR_MODIFY_FLASH_IMAGE = kStatusBase + 0x117;
inline constexpr RVXGT_STATUS RVXGT_OXFU_STATUS_VALIDATE_FLASH_IMAGE = kStatusBase + 0x118;
inline constexpr RVXGT_STATUS RVXGT_OXFU_STATUS_ERROR_UPDATE_BOOT_CODE = kStatusBase + 0x119;
// Follows 0x119 directly: 0x11A to 0x11F are unassigned, and the same step comes after 0x129 and
// 0x139. A position in this group therefore cannot be worked out by subtracting its first code;
// the eleventh entry is 0x120, not 0x11A.
inline constexpr RVXGT_STATUS RVXGT_OXFU_STATUS_ERROR_UPDATE_PEGTUNE_REGION = kStatusBase + 0x120;
// Its message calls it a warning: the flash was updated but the new contents are not active. It is
// still a non-zero device status, so a plain test for success takes it for a failed update.
inline constexpr RVXGT_STATUS RVXGT_OXFU_STATUS_UPDATED_NOT_ACTIVATED = kStatusBase + 0x121;
inline constexpr RVXGT_STATUS RVXGT_OXFU_STATUS_CORRUPTED_VPD = kStatusBase + 0x122;
inline constexpr RVXGT_STATUS RVXGT_OXFU_STATUS_BLANK_VPD = kStatusBase + 0x123;
inline constexpr RVXGT_STATUS RVXGT_OXFU_STATUS_INVALID_VPD_DATA = kStatusBase + 0x124;
inline constexpr RVXGT_STATUS RVXGT_OXFU_STATUS_ERROR_RETRIEVE_VPD = kStatusBase + 0x125;
inline constexpr RVXGT_STATUS RVXGT_OXFU_STATUS_BAD_CHECKSUM_VPD = kStatusBase + 0x126;
inline constexpr RVXGT_STATUS RVXGT_OXFU_STATUS_ERROR_READ_FLT_IMAGE = kStatusBase + 0x127;
// Distinct from `RVXGT_OXFU_STATUS_ERROR_UPDATE_BOOT_CODE` (0x119); the names differ only by the
// ending `_REGION`, so check the number when choosing between them.
inline constexpr RVXGT_STATUS RVXGT_OXFU_STATUS_ERROR_UPDATE_BOOT_CODE_REGION = kStatusBase + 0x128;
inline constexpr RVXGT_STATUS RVXGT_OXFU_STATUS_ERROR_UPDATE_CRBINIT_REGION = kStatusBase + 0x129;
inline constexpr RVXGT_STATUS RVXGT_OXFU_STATUS_ERROR_UPDATE_NIC_BOOT_CODE_REGION =
    kStatusBase + 0x130;
inline constexpr RVXGT_STATUS RVXGT_OXFU_STATUS_ERROR_UPDATE_ISCSI_BOOT_CODE_REGION =
    kStatusBase + 0x131;
inline constexpr RVXGT_STATUS RVXGT_OXFU_STATUS_ERROR_UPDATE_FCOE_BOOT_CODE_REGION =
    kStatusBase + 0x132;
inline constexpr RVXGT_STATUS RVXGT_OXFU_STATUS_ERROR_UPDATE_FIRMWARE_REGION = kStatusBase + 0x133;
inline constexpr RVXGT_STATUS RVXGT_OXFU_STATUS_CORRUPT_ILT = kStatusBase + 0x134;
inline constexpr RVXGT_STATUS RVXGT_OXFU_STATUS_INCORRECT_CHIP_VERSION = kStatusBase + 0x135;
inline constexpr RVXGT_STATUS RVXGT_OXFU_STATUS_INVALID_INPUT_PARAMETER = kStatusBase + 0x136;
inline constexpr RVXGT_STATUS RVXGT_OXFU_STATUS_REGION_NOT_FOUND = kStatusBase + 0x137;
inline constexpr RVXGT_STATUS RVXGT_OXFU_STATUS_ERROR_UPDATE_FC_BOOT_CODE_REGION =
    kStatusBase + 0x138;
inline constexpr RVXGT_STATUS RVXGT_OXFU_STATUS_ERROR_UPDATE_FC_FIRMWARE_REGION =
    kStatusBase + 0x139;
inline constexpr RVXGT_STATUS RVXGT_OXFU_STATUS_ERROR_UPDATE_FCOE_FIRMWARE_REGION =
    kStatusBase + 0x140;
inline constexpr RVXGT_STATUS RVXGT_OXFU_STATUS_ERROR_VALIDATE_BOOT_CODE = kStatusBase + 0x141;
inline constexpr RVXGT_STATUS RVXGT_OXFU_STATUS_ERROR_UPDATE_VPD_REGION = kStatusBase + 0x142;
inline constexpr RVXGT_STATUS RVXGT_OXFU_STATUS_ERROR_UPDATE_MINIDUMP_TEMPLATE_REGION =
    kStatusBase + 0x143;
inline constexpr RVXGT_STATUS RVXGT_OXFU_STATUS_ERROR_UPDATE_RESET_SEQUENCE_REGION =
    kStatusBase + 0x144;
inline constexpr RVXGT_STATUS RVXGT_OXFU_STATUS_ERROR_VALIDATE_CARD_FLASH = kStatusBase + 0x145;
inline constexpr RVXGT_STATUS RVXGT_OXFU_STATUS_ERROR_READ_CARD_FLASH = kStatusBase + 0x146;
// The highest code, and so the last row of the table. A new status with a larger number goes after
// it, and a lookup of anything larger runs to the end of the table and gives null.
inline constexpr RVXGT_STATUS RVXGT_FEATURE_DISABLED = kStatusBase + 0x200;

/// One row of the status table: a code, the name under which it is printed and its message. A
/// code with two names has two rows; the first is the one a lookup by code finds.
struct StatusInfo {
  // The full value with the base, and the key the table is sorted by. It is not unique, since two
  // rows carry base + 0x80.
  RVXGT_STATUS code;
  // The constant's identifier as a string literal, so it lives as long as the process and needs no
  // freeing.
  const char* name;
  // `RVGetErrorStringiSCSI` returns this pointer itself for a code in the table, so later calls do
  // not overwrite the text. Messages may repeat between rows and do not identify a code.
  const char* message;
};

/// Every device status, in code order. The table is constant and lives for the process.
std::span<const StatusInfo> statusTable();

/// The row of `status`, or null when the table has none.
const StatusInfo* findStatus(RVXGT_STATUS status);

/// The message of any value, never null. Texts of system errors and of codes outside the table are
/// formatted into one process-wide buffer, which the next such call overwrites.
const char* RVGetErrorStringiSCSI(RVXGT_STATUS status);

// Declared without its layout because the functions below take it only by pointer. Code that
// includes just this header can pass a request on but needs the full definition to read its
// fields.
struct ExtIoctl;

/// The device status for the driver's `Status` and `DetailStatus` of an answered request.
RVXGT_STATUS oxutil_RVXlateRVXErr(const ExtIoctl* request);

/// The vendor status word at byte 58 when it is 10 to 13 (as the plain number), else
/// `RVXGT_UNKNOWN`.
uint32_t oxutil_CheckVendorSpecificStat(const ExtIoctl* request);
