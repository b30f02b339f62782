/*
 * Turns numeric statuses into names and texts from one constant table sorted by code. `findStatus`
 * searches that table by halves, and `RVGetErrorStringiSCSI` builds on it: it settles success and
 * system errors first and looks up only values that carry the base bit. The sort order is checked
 * while compiling, so the search can rely on it at run time. The table is never written; the one
 * piece of state that changes is the message buffer shared by the two formatted texts. No call has
 * to come before another, but a formatted text lasts only until the next one is written.
 */
#include "base/status.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// The row of a code under its own name.
#define STATUS_ROW(code, message) \
  StatusInfo { code, #code, message }

// Each row is written through `STATUS_ROW`, which takes the printed name from the identifier
// itself, so name and constant cannot drift apart; renaming a constant also changes the name the
// table gives out. `to_array` works out the length, so a new row needs no count to be edited, but
// it must go in at the place its number demands. A constant that gets no row still counts as a
// device status by its bit, yet a lookup answers null and its text becomes the "Unknown" form.
constexpr auto kStatuses = std::to_array<StatusInfo>({
    STATUS_ROW(RVXGT_MS_INVALID_COMMAND_CODE, "Invalid command code"),
    STATUS_ROW(RVXGT_MS_INVALID_VERSION_LEVEL, "Invalid version level"),
    STATUS_ROW(RVXGT_MS_LOGICAL_ERROR, "Logical error"),
    STATUS_ROW(RVXGT_MS_INVALID_IU_SIZE, "Invalid IU size"),
    STATUS_ROW(RVXGT_MS_LOGICAL_BUSY, "Logical busy"),
    STATUS_ROW(RVXGT_MS_PROTOCOL_ERROR, "Protocol error"),
    STATUS_ROW(RVXGT_MS_NO_ADDITIONAL_EXPLANATION, "(09h) No Additional Explanation"),
    STATUS_ROW(RVXGT_MS_IE_LIST_NOT_AVAILABLE, "IE List Not Available"),
    STATUS_ROW(RVXGT_MS_IE_TYPE_NOT_AVAILABLE, "IE Type Not Available"),
    STATUS_ROW(RVXGT_MS_DOMAIN_ID_NOT_AVAILABLE, "Domain ID Not Available"),
    STATUS_ROW(RVXGT_MS_INBAND_ADDR_NOT_AVAILABLE, "In-Band Management Address Not Available"),
    STATUS_ROW(RVXGT_MS_LOGICAL_IENAME_NOT_AVAILABLE, "Logical IE Name Not Available"),
    STATUS_ROW(RVXGT_MS_MANAGEMENT_ADDR_LIST_NOT_AVAILABLE,
               "Management Address List Not Available"),
    STATUS_ROW(RVXGT_MS_IE_ATTR_LIST_NOT_AVAILABLE, "IE Attributes List Not Available"),
    STATUS_ROW(RVXGT_MS_PORT_LIST_NOT_AVAILABLE, "Port List Not Available"),
    STATUS_ROW(RVXGT_MS_PORT_TYPE_NOT_AVAILABLE, "Port Type Not Available"),
    STATUS_ROW(RVXGT_MS_PHYSICAL_PORTID_NOT_AVAILABLE, "Physical Port ID Not Available"),
    STATUS_ROW(RVXGT_MS_LOGICAL_PORT_NAME_NOT_AVAILABLE, "Logical Port Name Not Available"),
    STATUS_ROW(RVXGT_MS_ATTACHED_PORT_NAME_LIST_NOT_AVAILABLE,
               "Attached Port Name List Not Available"),
    STATUS_ROW(RVXGT_MS_PORT_ATTR_LIST_NOT_AVAILABLE, "Port Attributes List Not Available"),
    STATUS_ROW(RVXGT_MS_PORT_STATE_NOT_AVAILABLE, "Port State Not Available"),
    STATUS_ROW(RVXGT_MS_UNABLE_TO_SET_LOGICAL_IE_NAME, "Unable to Set Logical IE Name"),
    STATUS_ROW(RVXGT_MS_UNABLE_TO_SET_LOGICAL_PORT_NAME, "Unable to Set Logical Port Name"),
    STATUS_ROW(RVXGT_MS_AUTHENTICATION_EXCEPTION, "Authentication Exception"),
    STATUS_ROW(RVXGT_MS_ERROR_RESERVED_CODE, "Error: Reserved code"),
    STATUS_ROW(RVXGT_MS_COMMAND_NOT_SUPPORT, "Command not supported"),
    STATUS_ROW(RVXGT_MS_VENDOR_UNIQUE_ERROR, "Vendor unique error"),
    STATUS_ROW(RVXGT_MS_RESERVED_ERROR, "Management Server reserved error"),
    STATUS_ROW(RVXGT_MS_BUFFER_SIZE_NOT_BIG_ENOUGH,
               "Specified buffer is not big enough to hold all the data"),
    STATUS_ROW(RVXGT_SNS_PORT_ID_NOT_REGISTERED, "Port Identifier not registered"),
    STATUS_ROW(RVXGT_SNS_PORT_NAME_NOT_REGISTERED, "Port Name not registered"),
    STATUS_ROW(RVXGT_SNS_NODE_NAME_NOT_REGISTERED, "Node Name not registered"),
    STATUS_ROW(RVXGT_SNS_CLASS_OF_SERVICE_NOT_REGISTERD, "Class of Service not registered"),
    STATUS_ROW(RVXGT_SNS_IP_ADDRESS_NODE_NOT_REGISTERED, "IP Address (Node) not registered"),
    STATUS_ROW(RVXGT_SNS_INITIAL_PROCESS_ASS_NOT_REGISTERED,
               "Initial Process Associator not registered"),
    STATUS_ROW(RVXGT_SNS_SYMBOLIC_PORT_NAME_NOT_REGISTERED, "Symbolic Port Name not registered"),
    STATUS_ROW(RVXGT_SNS_SYMBOLIC_NODE_NAME_NOT_REGISTERED, "Symbolic Node Name not registered"),
    STATUS_ROW(RVXGT_SNS_PORT_TYPE_NOT_REGISTERED, "Port Type not registered"),
    STATUS_ROW(RVXGT_SNS_IP_ADDRESS_PORT_NOT_REGISTERED, "IP Address (Port) not registered"),
    STATUS_ROW(RVXGT_SNS_HARD_ADDRESS_NOT_REGISTERED, "Hard Address not registered"),
    STATUS_ROW(RVXGT_SNS_ACCESS_DENIED, "Access Denied"),
    STATUS_ROW(RVXGT_SNS_UNACCEPTABLE_PORT_IDENTIFIER, "Unacceptable Port Identifier"),
    STATUS_ROW(RVXGT_SNS_DATABASE_EMPTY, "Database Empty"),
    STATUS_ROW(RVXGT_SNS_NO_OBJECT_REGISTERED_IN_SCOPE,
               "No object registered in the specified scope"),
    STATUS_ROW(
        RVXGT_ISNS_IPV4_NOT_ACTIVE,
        "Adapter Port's IPv4 address is not active, therefore cannot set iSNS IPv4 configuration."),
    STATUS_ROW(
        RVXGT_ISNS_IPV6_NOT_ACTIVE,
        "None of the Adapter Port's IPv6 addresses are active, therefore cannot set iSNS IPv6 "
        "configuration."),
    STATUS_ROW(RVXGT_ISNS_INVALID_IPV4_ADDRESS, "Specified iSNS IPv4 Address is not valid."),
    STATUS_ROW(RVXGT_SCSISTAT_CHECK_CONDITION, "SCSI check condition"),
    STATUS_ROW(RVXGT_SCSISTAT_CONDITION_MET, "SCSI condition Met"),
    STATUS_ROW(RVXGT_SCSISTAT_BUSY, "SCSI busy"),
    STATUS_ROW(RVXGT_SCSISTAT_INTERMEDIATE, "SCSI intermediate"),
    STATUS_ROW(RVXGT_SCSISTAT_INTERMEDIATE_COND_MET, "SCSI intermediate condition met"),
    STATUS_ROW(RVXGT_SCSISTAT_RESERVATION_CONFLICT, "SCSI reservation conflict"),
    STATUS_ROW(RVXGT_SCSISTAT_COMMAND_TERMINATED, "SCSI command terminated"),
    STATUS_ROW(RVXGT_SCSISTAT_QUEUE_FULL, "SCSI queue full"),
    STATUS_ROW(RVXGT_INVALID_PARAMETER, "Invalid parameter"),
    STATUS_ROW(RVXGT_INVALID_HANDLE, "Handle to HBA device is invalid"),
    STATUS_ROW(RVXGT_COMMAND_NOT_SUPPORTED, "Command not supported"),
    STATUS_ROW(RVXGT_DEVICE_BUSY, "Device is busy"),
    STATUS_ROW(RVXGT_REQUEST_PENDING, "Request pending"),
    STATUS_ROW(RVXGT_REQUEST_SUSPENDED, "Request suspended"),
    STATUS_ROW(RVXGT_REQUEST_RETRY_PENDING, "Request retry pending"),
    STATUS_ROW(RVXGT_DATA_OVERRUN, "Data overrun"),
    STATUS_ROW(RVXGT_DATA_UNDERRUN, "Data underrun"),
    STATUS_ROW(RVXGT_DEV_NOT_FOUND, "Device not found"),
    STATUS_ROW(RVXGT_COPY_ERR, "Copy memory failed"),
    STATUS_ROW(RVXGT_FW_MAILBOX, "Firmware mailbox failed"),
    STATUS_ROW(RVXGT_UNSUPPORTED_SUBCODE, "Invalid command sub-code"),
    STATUS_ROW(RVXGT_UNSUPPORTED_VERSION,
               "Incompatible version found between application and driver"),
    STATUS_ROW(RVXGT_BUFFER_TOO_SMALL, "Specified response buffer is too small"),
    STATUS_ROW(RVXGT_INVALID_REQUEST, "Invalid request, unsupported IOCTL"),
    STATUS_ROW(RVXGT_OUT_OF_MEMORY, "Driver is out of memory to support this call"),
    STATUS_ROW(RVXGT_UNKNOWN, "Driver returns an unknown error"),
    STATUS_ROW(RVXGT_INVALID_REGISTRY_SETTING, "Registry contains invalid information"),
    STATUS_ROW(RVXGT_API_BUILT_DATA, "Data returned has been built by the API"),
    STATUS_ROW(RVXGT_PERSISTENT_STORAGE_ERROR, "An error occurred during a file access operation"),
    STATUS_ROW(RVXGT_DEVICE_NOT_READY, "Device is not ready for commands"),
    STATUS_ROW(RVXGT_DEVICE_OFFLINE, "Device is OFF-LINE"),
    STATUS_ROW(RVXGT_HBA_NOT_READY, "HBA is not ready for commands"),
    STATUS_ROW(RVXGT_HBA_QUEUE_FULL, "HBA I/O queue is full"),
    STATUS_ROW(RVXGT_UNKNOWN_DSTATUS, "Driver returns an unknown detail error"),
    STATUS_ROW(RVXGT_CHAP_NOT_UPDATED, "The CHAP table needs conversion to the new format"),
    STATUS_ROW(RVXGT_API_UNSUPORTED_ON_OS, "This iRVXAPI function is not supported for this OS"),
    STATUS_ROW(RVXGT_FAILED, "Unknown failure occurred during get passthru"),
    STATUS_ROW(RVXGT_SETDDB_LOGO_FLASHFAIL, "Unknown failure occurred during get passthru"),
    STATUS_ROW(RVXGT_SETDDB_LOGO_RFFAIL, "Unused Error Code"),
    STATUS_ROW(RVXGT_SETDDB_LOGO_RAMFAIL, "Unused Error code"),
    STATUS_ROW(RVXGT_SETDDB_LOGO_FAIL, "DDB logout failed"),
    STATUS_ROW(RVXGT_SETDDB_FLASH_FAIL, "Saving of the DDB to Flash failed"),
    STATUS_ROW(RVXGT_SETDDB_RF_FAIL, "Saving of the DDB to RAM and Flash failed"),
    STATUS_ROW(RVXGT_SETDDB_RAM_FAIL, "Saving of the DDB to RAM failed"),
    STATUS_ROW(RVXGT_DDB_LOGOUT_FAIL, "DDB logout attempt failed"),
    STATUS_ROW(RVXGT_CANNOT_RESERVE_MUTEX, "Cannot reserve mutex"),
    STATUS_ROW(RVXGT_INV_INITFW_DATA, "Invalid Init FW Data"),
    STATUS_ROW(RVXGT_UNKNOWN_SECURITY_ERROR, "Unknown Security Error"),
    STATUS_ROW(RVXGT_INVALID_SECURITY_REQUEST, "Invalid Security Request"),
    STATUS_ROW(RVXGT_SECURITY_PERSIST_ERROR, "Security Persist Error"),
    STATUS_ROW(RVXGT_WRONG_IMAGE_TYPE, "Wrong Image type"),
    STATUS_ROW(RVXGT_NO_BOOTCODE_IMAGE, "Bootcode Image is not currently loaded"),
    STATUS_ROW(RVXGT_BAD_BOOTCODE_CHECKSUM, "Bad Bootcode checksum"),
    STATUS_ROW(RVXGT_CREATE_SHARED_MEMORY_FAILED, "Create shared memory failed"),
    STATUS_ROW(RVXGT_AEN_RETRIEVAL_NOT_ENABLED, "AEN retrieval not enabled"),
    STATUS_ROW(RVXGT_CREATE_MUTEX_FAILED, "Create mutex failed"),
    STATUS_ROW(RVXGT_POLL_THREAD_ALREADY_ACTIVE, "Poll thread already active"),
    STATUS_ROW(RVXGT_COULD_NOT_CREATE_THREAD, "Could not create thread"),
    STATUS_ROW(RVXGT_QUEUE_ADJUSTED, "Queue Adjusted"),
    STATUS_ROW(RVXGT_BAD_FILENAME, "Bad filename"),
    STATUS_ROW(RVXGT_WRONG_BOOT_IMAGE_TYPE, "Wrong bootcode image type"),
    STATUS_ROW(RVXGT_MAX_INSTANCES_EXCEEDED, "Max iRVXAPI instances exceeded"),
    STATUS_ROW(RVXGT_AEN_ALL_READY_ENABLED, "AENs are all ready enabled"),
    STATUS_ROW(
        RVXGT_INCOMPATIBLE_AEN_VERSION,
        "Another instance of iRVXAPI has created a shared memory area that is incompatible with "
        "this version"),
    STATUS_ROW(RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL, "Feature not supported on this HBA model"),
    STATUS_ROW(RVXGT_NOT_SUPPORTED_FOR_FW_VERSION,
               "Feature not supported on this firmware version"),
    STATUS_ROW(RVXGT_NOT_SUPPORTED_FOR_DRIVER_VERSION,
               "Feature not supported by this driver version"),
    STATUS_ROW(RVXGT_NO_VALID_CORE_DUMP, "There is no valid core dump available"),
    STATUS_ROW(RVXGT_CORE_DUMP_OUT_OF_DATE,
               "The core dump available occurred earlier than valid date requested"),
    STATUS_ROW(RVXGT_BUFFER_HEADER_TOO_SMALL, "Buffer too small for core dump header"),
    STATUS_ROW(RVXGT_NO_CRASH_RECORD_AVAILABLE, "No crash record is currently available"),
    STATUS_ROW(RVXGT_IOCTL_FAILED, "The ioctl call failed"),
    STATUS_ROW(RVXGT_UNKNOWN_DRIVER_ERROR, "The driver returned an unknown error code"),
    STATUS_ROW(RVXGT_AENS_NOT_ENABLED, "AENs are not currently enabled"),
    STATUS_ROW(RVXGT_ISNS_NOT_ENABLED, "iSNS Service is not currently enabled."),
    STATUS_ROW(RVXGT_ISNS_TARGETS_ERROR, "iSNS Targets error."),
    STATUS_ROW(RVXGT_VPD_CORRUPTED, "VPD is corrupted."),
    STATUS_ROW(RVXGT_VPD_BAD_CHECKSUM, "Bad checksum in VPD"),
    STATUS_ROW(RVXGT_OXFU_STATUS_FAIL, "Flash Update Error - unknown"),
    STATUS_ROW(RVXGT_OXFU_STATUS_UNKNOWN_DEVICE, "Flash Update Error - unknown device"),
    STATUS_ROW(RVXGT_OXFU_STATUS_UNKNOWN_CHIP, "Flash Update Error - unknown chip"),
    STATUS_ROW(RVXGT_OXFU_STATUS_MALLOC_ERROR, "Flash Update Error - memory allocation"),
    STATUS_ROW(RVXGT_OXFU_STATUS_INCORRECT_FLASH_IMAGE,
               "Flash Update Error - incorrect flash image"),
    STATUS_ROW(RVXGT_OXFU_STATUS_ILT_SIGNATURE_MISMATCH,
               "Flash Update Error - ILT signature mismatch"),
    STATUS_ROW(RVXGT_OXFU_STATUS_FLASH_INVALID_DATA_SIGNATURE,
               "Flash Update Error - invalid data signature"),
    STATUS_ROW(RVXGT_OXFU_STATUS_ERROR_MODIFY_FLASH_IMAGE,
               "Flash Update Error - error modifying flash image"),
    STATUS_ROW(RVXGT_OXFU_STATUS_VALIDATE_FLASH_IMAGE,
               "Flash Update Error - flash image failed validation"),
    STATUS_ROW(RVXGT_OXFU_STATUS_ERROR_UPDATE_BOOT_CODE,
               "Flash Update Error - issue updating boot code"),
    STATUS_ROW(RVXGT_OXFU_STATUS_ERROR_UPDATE_PEGTUNE_REGION,
               "Flash Update Error - issue updating pegtune region"),
    STATUS_ROW(RVXGT_OXFU_STATUS_UPDATED_NOT_ACTIVATED,
               "Flash Update warning - flash updated but not activated"),
    STATUS_ROW(RVXGT_OXFU_STATUS_CORRUPTED_VPD, "Flash Update Error - corrupted VPD"),
    STATUS_ROW(RVXGT_OXFU_STATUS_BLANK_VPD, "Flash Update Error - blank VPD"),
    STATUS_ROW(RVXGT_OXFU_STATUS_INVALID_VPD_DATA, "Flash Update Error - invalid VPD"),
    STATUS_ROW(RVXGT_OXFU_STATUS_ERROR_RETRIEVE_VPD, "Flash Update Error - unable to read VPD"),
    STATUS_ROW(RVXGT_OXFU_STATUS_BAD_CHECKSUM_VPD, "Flash Update Error - invalid VPD checksum"),
    STATUS_ROW(RVXGT_OXFU_STATUS_ERROR_READ_FLT_IMAGE,
               "Flash Update Error - unable to ready card FLT"),
    STATUS_ROW(RVXGT_OXFU_STATUS_ERROR_UPDATE_BOOT_CODE_REGION,
               "Flash Update Error - unable to update boot code flash region"),
    STATUS_ROW(RVXGT_OXFU_STATUS_ERROR_UPDATE_CRBINIT_REGION,
               "Flash Update Error - unable to update CRBINIT flash region"),
    STATUS_ROW(RVXGT_OXFU_STATUS_ERROR_UPDATE_NIC_BOOT_CODE_REGION,
               "Flash Update Error - unable to update NIC boot flash region"),
    STATUS_ROW(RVXGT_OXFU_STATUS_ERROR_UPDATE_ISCSI_BOOT_CODE_REGION,
               "Flash Update Error - unable to update iSCSI boot  flash region"),
    STATUS_ROW(RVXGT_OXFU_STATUS_ERROR_UPDATE_FCOE_BOOT_CODE_REGION,
               "Flash Update Error - unable to update FCoE boot flash region"),
    STATUS_ROW(RVXGT_OXFU_STATUS_ERROR_UPDATE_FIRMWARE_REGION,
               "Flash Update Error - unable to update firmware flash region"),
    STATUS_ROW(RVXGT_OXFU_STATUS_CORRUPT_ILT,
               "Flash Update Error - flash file ILT section is not valid"),
    STATUS_ROW(RVXGT_OXFU_STATUS_INCORRECT_CHIP_VERSION,
               "Flash Update Error - flash file not valid for card's chip version"),
    STATUS_ROW(RVXGT_OXFU_STATUS_INVALID_INPUT_PARAMETER,
               "Flash Update Library Error - Invalid input parameter"),
    STATUS_ROW(RVXGT_OXFU_STATUS_REGION_NOT_FOUND,
               "Flash Update Library Error - Flash region not found on card"),
    STATUS_ROW(RVXGT_OXFU_STATUS_ERROR_UPDATE_FC_BOOT_CODE_REGION,
               "Flash Update Library Error - Error updating FC boot code region"),
    STATUS_ROW(RVXGT_OXFU_STATUS_ERROR_UPDATE_FC_FIRMWARE_REGION,
               "Flash Update Library Error - Error updating FC firmware region"),
    STATUS_ROW(RVXGT_OXFU_STATUS_ERROR_UPDATE_FCOE_FIRMWARE_REGION,
               "Flash Update Library Error - Error updating FCoE firmware region"),
    STATUS_ROW(RVXGT_OXFU_STATUS_ERROR_VALIDATE_BOOT_CODE,
               "Flash Update Library Error - Error validating boot code"),
    STATUS_ROW(RVXGT_OXFU_STATUS_ERROR_UPDATE_VPD_REGION,
               "Flash Update Library Error - Error updating VPD region"),
    STATUS_ROW(RVXGT_OXFU_STATUS_ERROR_UPDATE_MINIDUMP_TEMPLATE_REGION,
               "Flash Update Error - unable to update Minidump Template flash region"),
    STATUS_ROW(RVXGT_OXFU_STATUS_ERROR_UPDATE_RESET_SEQUENCE_REGION,
               "Flash Update Error - unable to update Reset Sequence flash region"),
    STATUS_ROW(
        RVXGT_OXFU_STATUS_ERROR_VALIDATE_CARD_FLASH,
        "Flash Update Library Error - Error validating card's flash to reference buffer/file"),
    STATUS_ROW(RVXGT_OXFU_STATUS_ERROR_READ_CARD_FLASH,
               "Flash Update Library Error - Error reading card's flash memory"),
    STATUS_ROW(RVXGT_FEATURE_DISABLED, "The requested feature is disabled"),
});

#undef STATUS_ROW

// Compares each row with the one before it, and neighbours in order mean the whole table is in
// order. Equal codes pass on purpose: `RVXGT_FAILED` and `RVXGT_SETDDB_LOGO_FLASHFAIL` are both
// base + 0x80 and stand next to each other. The function must stay `constexpr`, as must the table,
// because the assertion below evaluates it during compilation.
constexpr bool inCodeOrder() {
  // Starts at 1 because every step looks back at row i - 1; a table of one row would have no pair
  // to compare and would count as ordered.
  for (size_t i = 1; i < kStatuses.size(); ++i) {
    // Only a step downwards fails. With `RVXGT_FEATURE_DISABLED` (base + 0x200) placed above
    // `RVXGT_OXFU_STATUS_ERROR_READ_CARD_FLASH` (base + 0x146), the pair compares 0x146 < 0x200
    // and the answer is false. Changing `<` to `<=` would reject the shared code 0x80 and stop the
    // build.
    if (kStatuses[i].code < kStatuses[i - 1].code) return false;
  }
  return true;
}
// Stops the build when a row is out of place. Without it a misplaced row would compile, and the
// binary search could then miss that row or its neighbours, so that a known code would be reported
// as unknown.
static_assert(inCodeOrder(), "findStatus searches by halves");

// Far more than the two formats need: the longer one is 27 characters of fixed text plus at most 8
// hex digits and the terminating zero, 36 bytes in all. Messages from the table are not copied
// here, so their length does not matter to this size.
constexpr size_t kErrorMessageSize = 256;

/// The text of the last system error or out-of-table code that was asked for.
char errorMessage[kErrorMessageSize];

}  // namespace

// Hands out a view of the table itself, not a copy, so the caller has nothing to free and the rows
// cannot be changed through it. A walk over it meets code base + 0x80 twice, once under each name,
// whereas a lookup by code gives just the first of the two.
std::span<const StatusInfo> statusTable() { return kStatuses; }

// Expects the full status, base included: 0x20000064 finds `RVXGT_INVALID_PARAMETER`, while a bare
// 0x64 finds nothing. Success has no row either, so 0 gives null and a caller must not read null
// as "unknown error" without testing for `RVXGT_NONE`. The pointer refers to the constant table,
// stays valid for the life of the process and must not be freed.
const StatusInfo* findStatus(RVXGT_STATUS status) {
  // `lower_bound` gives the first row whose code is not less than `status`, which settles the
  // shared code: for base + 0x80 it stops at `RVXGT_FAILED`, the earlier of the two rows. Swapping
  // those rows would still pass the order check but would change the name found for that code.
  const auto row =
      std::lower_bound(kStatuses.begin(), kStatuses.end(), status,
                       [](const StatusInfo& info, RVXGT_STATUS code) { return info.code < code; });
  // The search always gives a position, not a match, so both tests are needed, and in this order.
  // For base + 0x201, above the last code, the position is the end, which must not be
  // dereferenced. For base + 0xD, which no row has, it is the row of base + 0xE, and the
  // comparison turns that near miss into null. `&*` makes a plain pointer from the iterator, which
  // need not be one.
  return row != kStatuses.end() && row->code == status ? &*row : nullptr;
}

// The result comes from one of two kinds of storage. "None" and table messages are constants that
// stay as they are, while the two formatted texts share `errorMessage`. A caller that wants to
// keep a text, or to print two statuses in one statement, has to copy the first before asking for
// the second, since it cannot tell from the pointer type which kind it got.
const char* RVGetErrorStringiSCSI(RVXGT_STATUS status) {
  // Has to come before the bit test: 0 lacks the base bit, so it would otherwise be formatted as a
  // system error with code 0.
  if (status == RVXGT_NONE) return "None";
  // Values without the base bit never reach the table. That takes in plain system error numbers
  // and also the `OPXMGT_` statuses, whose base is another bit: `OPXMGT_INVALID_PARAMETER` gives "
  // System Error! Error Code: 40000064", not the table's "Invalid parameter".
  if (!isDeviceStatus(status)) {
    // The text begins with a space and shows the number in lower-case hex without a 0x prefix, so
    // system error 10 reads as "a". Anything that compares or parses the text depends on this
    // exact form. `snprintf` writes no more than the buffer holds and always ends it with a zero.
    snprintf(errorMessage, sizeof errorMessage, " System Error! Error Code: %x", status);
    return errorMessage;
  }
  // The bit test admits more values than the table holds, so a null row is an ordinary outcome
  // here and falls through to the formatted text. A found message is returned as it stands and
  // leaves the shared buffer untouched.
  if (const StatusInfo* row = findStatus(status)) return row->message;
  // Reached by numbers the table leaves out, such as base + 0xD, which reads "...Unknown
  // 0x2000000d...", and by larger values that happen to have the base bit set, such as 0xFFFFFFFF.
  // The whole value is printed, base included.
  snprintf(errorMessage, sizeof errorMessage, "...Unknown 0x%x...", status);
  return errorMessage;
}
