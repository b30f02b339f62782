#include "osdep/ext_ioctl.h"

#include <sys/ioctl.h>
#include <sys/time.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>

#include "base/trace.h"
#include "osdep/busy_retry.h"

namespace {

constexpr RequestCodeInfo kRequestCodes[] = {
    {EXT_CC_QUERY, "EXT_CC_QUERY"},
    {EXT_CC_REG_AEN, "EXT_CC_REG_AEN"},
    {EXT_CC_GET_AEN, "EXT_CC_GET_AEN"},
    {EXT_CC_GET_DATA, "EXT_CC_GET_DATA"},
    {EXT_CC_SET_DATA, "EXT_CC_SET_DATA"},
    {EXT_CC_SEND_SCSI_PASSTHRU, "EXT_CC_SEND_SCSI_PASSTHRU"},
    {EXT_CC_DISABLE_ACB, "EXT_CC_DISABLE_ACB"},
    {EXT_CC_SEND_ROUTER_SOL, "EXT_CC_SEND_ROUTER_SOL"},
    {INT_CC_GET_DATA, "INT_CC_GET_DATA"},
    {INT_CC_SET_DATA, "INT_CC_SET_DATA"},
    {INT_CC_DIAG_PING, "INT_CC_DIAG_PING"},
    {INT_CC_HBA_RESET, "INT_CC_HBA_RESET"},
    {INT_CC_COPY_FW_FLASH, "INT_CC_COPY_FW_FLASH"},
    {INT_CC_LOGOUT_ISCSI, "INT_CC_LOGOUT_ISCSI"},
    {INT_CC_SEND_IOCB, "INT_CC_SEND_IOCB"},
    {INT_CC_RESTORE_FACTORY_DEFAULTS, "INT_CC_RESTORE_FACTORY_DEFAULTS"},
    {INT_CC_DIAG_TEST, "INT_CC_DIAG_TEST"},
    {INT_CC_GET_RAM_DDB, "INT_CC_GET_RAM_DDB"},
    {INT_CC_SET_RAM_DDB, "INT_CC_SET_RAM_DDB"},
    {INT_CC_GET_FW_SYSINFO, "INT_CC_GET_FW_SYSINFO"},
    {INT_CC_GET_DEFAULT_DDB_ENTRY, "INT_CC_GET_DEFAULT_DDB_ENTRY"},
    {INT_CC_GET_FW_STATE, "INT_CC_GET_FW_STATE"},
    {INT_CC_GET_OPERATIONAL_INITFW, "INT_CC_GET_OPERATIONAL_INITFW"},
    {INT_CC_GET_FW_DETAIL_INFO, "INT_CC_GET_FW_DETAIL_INFO"},
    {INT_CC_GET_DCBX_TLV, "INT_CC_GET_DCBX_TLV"},
    {INT_CC_SET_MINIDUMP_CONFIG, "INT_CC_SET_MINIDUMP_CONFIG"},
    {INT_CC_GET_VMWARE_OS_DEVNAME, "INT_CC_GET_VMWARE_OS_DEVNAME"},
    {INT_CC_GET_HBA_COUNT, "INT_CC_GET_HBA_COUNT"},
};

// Old kernels number the driver-internal requests from 0x10 to 0x19 in a block of their own, and
// every other request by its low byte in a block of 8-byte records.
constexpr uint32_t kOldInternalFirst = INT_CC_GET_DATA;
constexpr uint32_t kOldInternalLast = INT_CC_RESTORE_FACTORY_DEFAULTS;
constexpr uint32_t kOldInternalBase = 0xF0002001;
constexpr uint32_t kOldOtherBase = 0xC0087900;
constexpr uint32_t kLowByte = 0xFF;

constexpr char kX86_64[] = "x86_64";

// The probes are computed once; a failed probe stays unknown and is tried again.
constexpr int kUnknown = -1;
int g_KernelIsCurrent = kUnknown;
int g_HostIsOther = kUnknown;

// The packed record and the aligned copies name the same fields; only their offsets differ.
template <typename From, typename To>
void copyHead(const From& from, To& to) {
  memcpy(to.Signature, from.Signature, sizeof to.Signature);
  to.AddressWidth = from.AddressWidth;
  to.Version = from.Version;
  to.SubCode = from.SubCode;
  to.Instance = from.Instance;
  to.Status = from.Status;
  to.DetailStatus = from.DetailStatus;
  to.CallerWord = from.CallerWord;
  to.RequestLength = from.RequestLength;
  to.ResponseLength = from.ResponseLength;
  to.RequestAddress = from.RequestAddress;
  to.ResponseAddress = from.ResponseAddress;
  to.DriverInstance = from.DriverInstance;
  memcpy(to.vendorSpecificStatus, from.vendorSpecificStatus, sizeof to.vendorSpecificStatus);
}

/// Sends through the aligned copy an old kernel expects.
template <typename Aligned>
int sendAligned(int descriptor, uint32_t code, ExtIoctl* record, const char* label,
                void (*toAligned)(const ExtIoctl*, Aligned*),
                void (*fromAligned)(const Aligned*, ExtIoctl*)) {
  const std::unique_ptr<Aligned> copy(new (std::nothrow) Aligned{});
  if (!copy) {
    DEV_TRACE("Exit: OSD_RVSendIoctlCmd-%s, Out of Memory rc = %x\n", label, RVXGT_OUT_OF_MEMORY);
    return static_cast<int>(RVXGT_OUT_OF_MEMORY);
  }
  toAligned(record, copy.get());
  const int result = ioctl(descriptor, OSD_convert_code(code), copy.get());
  const int saved = errno;
  fromAligned(copy.get(), record);
  errno = saved;
  return result;
}

}  // namespace

std::span<const RequestCodeInfo> requestCodeTable() { return kRequestCodes; }

int isDriverBusy(uint32_t status) {
  switch (status) {
    case kDriverBusy:
    case kDriverCopyError:
    case kDriverDeviceNotReady:
    case kDriverHbaNotReady:
    case kDriverQueueFull:
      return 1;
    default:
      return 0;
  }
}

int RV_init_ext_ioctl(uint16_t subCode, void* request, uint32_t requestLength, void* response,
                      uint32_t responseLength, ExtIoctl* record, uint16_t instance,
                      uint16_t driverInstance, uint32_t bufferMode) {
  if (!record) return 1;
  *record = ExtIoctl{};
  memcpy(record->Signature, kExtIoctlSignature, sizeof kExtIoctlSignature);
  record->AddressWidth = kAddressWidthDefault;
  record->Version = kExtIoctlVersion;
  record->SubCode = subCode;
  record->Instance = instance;
  if (bufferMode == kRequestOnly || bufferMode == kRequestAndResponse) {
    record->RequestAddress = PTR_TO_64BIT(request);
    record->RequestLength = requestLength;
  }
  if (bufferMode == kResponseOnly || bufferMode == kRequestAndResponse) {
    record->ResponseAddress = PTR_TO_64BIT(response);
    record->ResponseLength = responseLength;
  }
  record->DriverInstance = driverInstance;
  return 0;
}

int OSD_RVSendIoctlCmd(RVXGT_HANDLE device, int descriptor, uint32_t code, ExtIoctl* record) {
  DEV_TRACE("Enter: OSD_RVSendIoctlCmd, Device=%d, Handle=%d, ioCmdCode=0x%x, SubCode=0x%x \n",
            device, descriptor, code, record->SubCode);
  int result;
  const bool x86_64 = OSD_Is64bit() != 1;
  if (OSD_Is2_4() != 0) {
    if (x86_64) record->AddressWidth = kAddressWidth64;
    result = ioctl(descriptor, code, record);
  } else if (x86_64) {
    result = sendAligned<ExtIoctlAligned64>(descriptor, code, record, "64bit", OSD_64align_pExt,
                                            OSD_64unalign_pExt);
  } else {
    result = sendAligned<ExtIoctlAligned32>(descriptor, code, record, "32bit", OSD_UNpack_pExt,
                                            OSD_pack_pExt);
  }
  if (result == static_cast<int>(RVXGT_OUT_OF_MEMORY)) return result;
  const int saved = errno;
  if (!testDoTrace(kDevTrace)) {
    constexpr size_t kNameSize = 64;
    char name[kNameSize];
    char subName[kNameSize];
    translateIoctlCmds(code, record->SubCode, name, sizeof name, subName, sizeof subName);
    DEV_TRACE("OSD_RVSendIoctlCmd: %s (0x%x), %s (0x%x), Status=0x%x\n", name, code, subName,
              record->SubCode, static_cast<uint32_t>(record->Status));
  }
  DEV_TRACE("Exit: OSD_RVSendIoctlCmd, rc = %x\n", result);
  errno = saved;
  return result;
}

uint32_t OSD_convert_code(uint32_t code) {
  if (code >= kOldInternalFirst && code <= kOldInternalLast) {
    return kOldInternalBase + (code - kOldInternalFirst);
  }
  return kOldOtherBase + (code & kLowByte);
}

int kernelReleaseIsCurrent(const char* release) {
  constexpr long kFirstCurrentMinor = 5;
  constexpr long kOldestMajor = 2;
  if (!release) return kUnknown;
  char* end = nullptr;
  errno = 0;
  const long major = strtol(release, &end, 10);
  if (end == release || errno != 0 || *end != '.' || major < kOldestMajor) return kUnknown;
  if (major > kOldestMajor) return 1;
  const char* minorText = end + 1;
  const long minor = strtol(minorText, &end, 10);
  if (end == minorText) return kUnknown;
  return minor >= kFirstCurrentMinor ? 1 : 0;
}

int OSD_Is2_4() {
  if (g_KernelIsCurrent == kUnknown) {
    struct utsname host {};
    if (uname(&host) == 0) g_KernelIsCurrent = kernelReleaseIsCurrent(host.release);
  }
  return g_KernelIsCurrent;
}

int OSD_Is64bit() {
  if (g_HostIsOther == kUnknown) {
    struct utsname host {};
    if (uname(&host) == 0) g_HostIsOther = strcmp(host.machine, kX86_64) == 0 ? 0 : 1;
  }
  return g_HostIsOther;
}

void OSD_UNpack_pExt(const ExtIoctl* packed, ExtIoctlAligned32* aligned) {
  *aligned = {};
  copyHead(*packed, aligned->head);
  aligned->Trailer = packed->Trailer;
}

void OSD_pack_pExt(const ExtIoctlAligned32* aligned, ExtIoctl* packed) {
  copyHead(aligned->head, *packed);
  packed->Trailer = aligned->Trailer;
}

void OSD_64align_pExt(const ExtIoctl* packed, ExtIoctlAligned64* aligned) {
  *aligned = {};
  copyHead(*packed, aligned->head);
  aligned->Trailer = packed->Trailer;
}

void OSD_64unalign_pExt(const ExtIoctlAligned64* aligned, ExtIoctl* packed) {
  copyHead(aligned->head, *packed);
  packed->Trailer = aligned->Trailer;
}

void startCmdMilliTimer(uint64_t* mark) {
  constexpr uint64_t kMillisPerSecond = 1000;
  constexpr uint64_t kMicrosPerMilli = 1000;
  struct timeval now {};
  gettimeofday(&now, nullptr);
  *mark = static_cast<uint64_t>(now.tv_sec) * kMillisPerSecond +
          static_cast<uint64_t>(now.tv_usec) / kMicrosPerMilli;
}

int checkCmdTimeExceeded(uint64_t mark, uint32_t count, uint32_t step) {
  uint64_t now = 0;
  startCmdMilliTimer(&now);
  return now > mark && now - mark > static_cast<uint64_t>(count) * step ? 1 : 0;
}

int getTimePidString(char* buffer, size_t size) {
  constexpr long kMicrosPerMilli = 1000;
  constexpr size_t kTimeTextRoom = 32;
  if (!buffer) return -1;
  memset(buffer, 0, size);
  struct timeval now {};
  gettimeofday(&now, nullptr);
  const time_t seconds = now.tv_sec;
  struct tm local {};
  char timeText[kTimeTextRoom] = "";
  if (localtime_r(&seconds, &local)) asctime_r(&local, timeText);
  snprintf(buffer, size, "PID=%d;[%.24s:%05d]", static_cast<int>(getpid()), timeText,
           static_cast<int>(now.tv_usec / kMicrosPerMilli));
  return 0;
}
