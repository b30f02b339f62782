// The address record of the exported interface and its translation to and from the adapters'
// own, and the semaphore maintenance export.
#include <cstring>

#include "address_records.h"
#include "base/firmware_records.h"
#include "export_guard.h"
#include "support/lock_semaphore.h"

static_assert(sizeof(TARV_ISCSIIPADDR) == sizeof(ISCSIIPADDR));
static_assert(offsetof(TARV_ISCSIIPADDR, type) == offsetof(ISCSIIPADDR, Type));

namespace {

/// The type word of an IPv6 address in the adapters' records.
constexpr uint16_t kDeviceTypeIPv6 = 1;
constexpr uint16_t kDeviceTypeIPv4 = 0;

}  // namespace

void toExportedAddress(const ISCSIIPADDR& in, TARV_IPADDR& out) {
  out = TARV_IPADDR{};
  memcpy(out.address, in.IPAddress, sizeof out.address);
  out.type = in.Type == kDeviceTypeIPv6 ? TARV_IPADDR_TYPE_IPV6 : TARV_IPADDR_TYPE_IPV4;
}

int32_t tarv_translate_ISCSIIPADDR_to_TARV_IPADDR(const TARV_ISCSIIPADDR* in, TARV_IPADDR* out) {
  if (in == nullptr || out == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  ISCSIIPADDR device;
  memcpy(&device, in, sizeof device);
  toExportedAddress(device, *out);
  return TARV_STATUS_SUCCESS;
}

int32_t tarv_translate_TARV_IPADDR_to_ISCSIIPADDR(const TARV_IPADDR* in, TARV_ISCSIIPADDR* out) {
  if (in == nullptr || out == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  *out = TARV_ISCSIIPADDR{};
  memcpy(out->address, in->address, sizeof out->address);
  out->type = in->type == TARV_IPADDR_TYPE_IPV6 ? kDeviceTypeIPv6 : kDeviceTypeIPv4;
  return TARV_STATUS_SUCCESS;
}

int32_t tarv_KillSemaphore() {
  return guarded(int32_t{TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY},
                 [] { return iutils__kill_semafor(); });
}
