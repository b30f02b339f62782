// The driver request: the record every ioctl carries, the request codes, and the send of a record
// on a driver node.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/status.h"

/// The record of one driver request: packed, little-endian, 106 bytes.
struct [[gnu::packed]] ExtIoctl {
  char Signature[8];  ///< kExtIoctlSignature, NUL-padded
  uint16_t AddressWidth;
  uint16_t Version;
  uint16_t SubCode;
  uint16_t Instance;
  uint32_t Status;        ///< written by the driver; DriverStatus
  uint32_t DetailStatus;  ///< for kDriverScsiStatus the SCSI status in the low byte
  uint32_t CallerWord;
  uint32_t RequestLength;
  uint32_t ResponseLength;  ///< after the call, the bytes the driver returned
  uint64_t RequestAddress;
  uint64_t ResponseAddress;
  uint16_t DriverInstance;
  uint8_t vendorSpecificStatus[44];  ///< the u16 at record offset 58 is the vendor status
  uint64_t Trailer;
};
static_assert(sizeof(ExtIoctl) == 106);
static_assert(offsetof(ExtIoctl, AddressWidth) == 8);
static_assert(offsetof(ExtIoctl, Version) == 10);
static_assert(offsetof(ExtIoctl, SubCode) == 12);
static_assert(offsetof(ExtIoctl, Instance) == 14);
static_assert(offsetof(ExtIoctl, Status) == 16);
static_assert(offsetof(ExtIoctl, DetailStatus) == 20);
static_assert(offsetof(ExtIoctl, CallerWord) == 24);
static_assert(offsetof(ExtIoctl, RequestLength) == 28);
static_assert(offsetof(ExtIoctl, ResponseLength) == 32);
static_assert(offsetof(ExtIoctl, RequestAddress) == 36);
static_assert(offsetof(ExtIoctl, ResponseAddress) == 44);
static_assert(offsetof(ExtIoctl, DriverInstance) == 52);
static_assert(offsetof(ExtIoctl, vendorSpecificStatus) == 54);
static_assert(offsetof(ExtIoctl, Trailer) == 98);

inline constexpr char kExtIoctlSignature[] = "OXBREL";
inline constexpr uint16_t kExtIoctlVersion = 6;
inline constexpr uint16_t kAddressWidthDefault = 1;
inline constexpr uint16_t kAddressWidth64 = 2;  ///< x86_64 host on a current kernel
inline constexpr uint32_t kVendorStatusOffset = 58;
/// `CallerWord` of the IPv6 neighbour, destination, router and prefix lists.
inline constexpr uint32_t kCallerWordAll = 0xFFFFFFFF;

/// The naturally aligned copy for kernels before 2.5: the same fields up to the vendor area, then
/// the trailer at 104 on hosts other than x86_64 (112 bytes) and at 112 on x86_64 (120 bytes).
struct ExtIoctlAlignedHead {
  char Signature[8];
  uint16_t AddressWidth;
  uint16_t Version;
  uint16_t SubCode;
  uint16_t Instance;
  uint32_t Status;
  uint32_t DetailStatus;
  uint32_t CallerWord;
  uint32_t RequestLength;
  uint32_t ResponseLength;
  uint32_t Padding0;
  uint64_t RequestAddress;
  uint64_t ResponseAddress;
  uint16_t DriverInstance;
  uint16_t Padding1;
  uint8_t vendorSpecificStatus[44];
};
static_assert(sizeof(ExtIoctlAlignedHead) == 104);
static_assert(offsetof(ExtIoctlAlignedHead, RequestAddress) == 40);
static_assert(offsetof(ExtIoctlAlignedHead, ResponseAddress) == 48);
static_assert(offsetof(ExtIoctlAlignedHead, DriverInstance) == 56);
static_assert(offsetof(ExtIoctlAlignedHead, vendorSpecificStatus) == 60);

struct ExtIoctlAligned32 {
  ExtIoctlAlignedHead head;
  uint64_t Trailer;
};
struct ExtIoctlAligned64 {
  ExtIoctlAlignedHead head;
  uint8_t Padding2[8];
  uint64_t Trailer;
};
static_assert(sizeof(ExtIoctlAligned32) == 112);
static_assert(sizeof(ExtIoctlAligned64) == 120);
static_assert(offsetof(ExtIoctlAligned32, Trailer) == 104);
static_assert(offsetof(ExtIoctlAligned64, Trailer) == 112);

/// Which of the two buffers a request carries.
enum BufferMode : uint32_t {
  kResponseOnly = 1,
  kRequestOnly = 2,
  kRequestAndResponse = 3,
};

/// Statuses the driver writes into `Status`.
enum DriverStatus : uint32_t {
  kDriverSuccess = 0,
  kDriverBusy = 2,
  kDriverDataOverrun = 7,   ///< counts as success
  kDriverDataUnderrun = 8,  ///< counts as success
  kDriverCopyError = 10,    ///< busy
  kDriverScsiStatus = 15,
  kDriverDeviceNotReady = 21,  ///< busy
  kDriverHbaNotReady = 23,     ///< busy
  kDriverQueueFull = 24,       ///< busy
};
/// `DetailStatus` bit of a SCSI pass-through that ended in a check condition.
inline constexpr uint32_t kDetailCheckCondition = 0x2;

// Request codes: kRequestBase plus the request number, the read-write encoding of a 106-byte
// record of type 'z'. Numbers below 0x10 are extended requests, the others driver-internal.
inline constexpr uint32_t kRequestBase = 0xC06A7A00;
inline constexpr uint32_t EXT_CC_QUERY = 0xC06A7A00;
inline constexpr uint32_t EXT_CC_REG_AEN = 0xC06A7A01;
inline constexpr uint32_t EXT_CC_GET_AEN = 0xC06A7A02;
inline constexpr uint32_t EXT_CC_GET_DATA = 0xC06A7A03;
inline constexpr uint32_t EXT_CC_SET_DATA = 0xC06A7A04;
inline constexpr uint32_t EXT_CC_SEND_SCSI_PASSTHRU = 0xC06A7A05;
inline constexpr uint32_t EXT_CC_DISABLE_ACB = 0xC06A7A07;
inline constexpr uint32_t EXT_CC_SEND_ROUTER_SOL = 0xC06A7A08;
inline constexpr uint32_t INT_CC_GET_DATA = 0xC06A7A10;
inline constexpr uint32_t INT_CC_SET_DATA = 0xC06A7A11;
inline constexpr uint32_t INT_CC_DIAG_PING = 0xC06A7A12;
inline constexpr uint32_t INT_CC_HBA_RESET = 0xC06A7A14;
inline constexpr uint32_t INT_CC_COPY_FW_FLASH = 0xC06A7A15;
inline constexpr uint32_t INT_CC_LOGOUT_ISCSI = 0xC06A7A16;
inline constexpr uint32_t INT_CC_SEND_IOCB = 0xC06A7A18;
inline constexpr uint32_t INT_CC_RESTORE_FACTORY_DEFAULTS = 0xC06A7A19;
inline constexpr uint32_t INT_CC_DIAG_TEST = 0xC06A7A1B;
inline constexpr uint32_t INT_CC_GET_RAM_DDB = 0xC06A7A1C;
inline constexpr uint32_t INT_CC_SET_RAM_DDB = 0xC06A7A1D;
inline constexpr uint32_t INT_CC_GET_FW_SYSINFO = 0xC06A7A1E;
inline constexpr uint32_t INT_CC_GET_DEFAULT_DDB_ENTRY = 0xC06A7A1F;
inline constexpr uint32_t INT_CC_GET_FW_STATE = 0xC06A7A20;
inline constexpr uint32_t INT_CC_GET_OPERATIONAL_INITFW = 0xC06A7A21;
inline constexpr uint32_t INT_CC_GET_FW_DETAIL_INFO = 0xC06A7A22;
inline constexpr uint32_t INT_CC_GET_DCBX_TLV = 0xC06A7A29;
inline constexpr uint32_t INT_CC_SET_MINIDUMP_CONFIG = 0xC06A7A2B;
inline constexpr uint32_t INT_CC_GET_VMWARE_OS_DEVNAME = 0xC06A7AFB;
inline constexpr uint32_t INT_CC_GET_HBA_COUNT = 0xC06A7AFF;

/// One request the library sends, for the trace and for the code conversion of old kernels.
struct RequestCodeInfo {
  uint32_t code;
  const char* name;
};
/// Every request code above, in code order.
std::span<const RequestCodeInfo> requestCodeTable();

// Subcodes of EXT_CC_QUERY.
inline constexpr uint16_t kQueryNode = 1;
inline constexpr uint16_t kQueryPortal = 2;
inline constexpr uint16_t EXT_SC_QUERY_DISC_ISCSI_NODE = 3;
inline constexpr uint16_t kQueryDiscPortal = 4;
inline constexpr uint16_t kQueryDriver = 6;
inline constexpr uint16_t EXT_SC_QUERY_CHIP = 8;
inline constexpr uint16_t kQueryIpState = 9;
inline constexpr uint16_t kQueryCurrentDdbIp = 10;

// Subcodes of EXT_CC_GET_DATA.
inline constexpr uint16_t kGetGeneralStatistics = 1;
inline constexpr uint16_t kGetIscsiStatistics = 2;
inline constexpr uint16_t kGetPhysicalDeviceIndex = 3;
inline constexpr uint16_t kGetInitFwDefaults = 5;
inline constexpr uint16_t kGetIsnsConfig = 7;
inline constexpr uint16_t kGetIsnsTargets = 8;
inline constexpr uint16_t kGetAcb = 9;
inline constexpr uint16_t kGetNeighborCache = 10;
inline constexpr uint16_t kGetDestinationCache = 11;
inline constexpr uint16_t kGetDefaultRouters = 12;
inline constexpr uint16_t kGetLocalPrefixes = 13;
inline constexpr uint16_t kGetIscsiStatisticsLater = 14;
inline constexpr uint16_t kGetIsnsTargetsV2 = 15;

// Subcodes of EXT_CC_SET_DATA.
inline constexpr uint16_t kSetResetGeneralStatistics = 1;
inline constexpr uint16_t kSetResetIscsiStatistics = 2;
inline constexpr uint16_t kSetIsnsConfig = 5;
inline constexpr uint16_t kSetAcb = 6;

// Subcodes of INT_CC_GET_DATA and INT_CC_SET_DATA.
inline constexpr uint16_t kIntPassthru = 1;
inline constexpr uint16_t kIntCoreDump = 2;
inline constexpr uint16_t kIntMiniDumpConfig = 3;

// Reply sizes of the queries the identity readers make.
inline constexpr uint32_t kNodeReplySize = 452;
inline constexpr uint32_t kPortalReplySize = 692;
inline constexpr uint32_t kDiscNodeReplySize = 344;
inline constexpr uint32_t kDiscPortalReplySize = 154;
inline constexpr uint32_t kDriverReplySize = 200;
inline constexpr uint32_t kChipReplySize = 80;
inline constexpr uint32_t kIpStateReplySize = 32;

/// The busy-retry loop: at most kRetryAttempts sends kRetryStepMs apart, and none once more than
/// kRetryAttempts * kRetryStepMs have passed.
inline constexpr uint32_t kRetryAttempts = 30;
inline constexpr uint32_t kRetryStepMs = 100;

/// 1 for the statuses the driver answers while busy (2, 10, 21, 23, 24), else 0.
int isDriverBusy(uint32_t status);

/// As `OSD_InitExtIoctl` with caller word 0 and `driverInstance` given, for use before a device
/// record exists.
int RV_init_ext_ioctl(uint16_t subCode, void* request, uint32_t requestLength, void* response,
                      uint32_t responseLength, ExtIoctl* record, uint16_t instance,
                      uint16_t driverInstance, uint32_t bufferMode);

/// One ioctl with `record` on `descriptor`; on an old kernel through an aligned copy. Returns the
/// ioctl result (0 or -1) or `RVXGT_OUT_OF_MEMORY`. `device` serves the trace only.
int OSD_RVSendIoctlCmd(RVXGT_HANDLE device, int descriptor, uint32_t code, ExtIoctl* record);

/// The request code for a kernel before 2.5.
uint32_t OSD_convert_code(uint32_t code);

/// 1 on a kernel 2.5 or later, 0 before, -1 when the release cannot be read. Cached once known.
int OSD_Is2_4();
/// The same for a release text ("6.1.0-13-amd64"): 1, 0, or -1 when it has no "major." or the
/// major number is below 2.
int kernelReleaseIsCurrent(const char* release);
/// 0 on an x86_64 host, 1 on any other, -1 when unknown. Cached once known.
int OSD_Is64bit();

// The copies between the packed record and the aligned ones; every field moves.
void OSD_UNpack_pExt(const ExtIoctl* packed, ExtIoctlAligned32* aligned);
void OSD_pack_pExt(const ExtIoctlAligned32* aligned, ExtIoctl* packed);
void OSD_64align_pExt(const ExtIoctl* packed, ExtIoctlAligned64* aligned);
void OSD_64unalign_pExt(const ExtIoctlAligned64* aligned, ExtIoctl* packed);

/// Stores the wall-clock time in milliseconds.
void startCmdMilliTimer(uint64_t* mark);
/// 1 when more than count * step milliseconds have passed since `mark`, else 0.
int checkCmdTimeExceeded(uint64_t mark, uint32_t count, uint32_t step);
/// Writes "PID=%d;[%.24s:%05d]" into a cleared buffer; 0, or -1 for a null buffer.
int getTimePidString(char* buffer, size_t size);

inline uint64_t PTR_TO_64BIT(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }
/// Accepts every descriptor.
inline int check_iscsihandle(int /*descriptor*/) { return 1; }
