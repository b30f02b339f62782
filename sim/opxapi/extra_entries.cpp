// Entry points of the closed library that the device library binds by name but no device call
// uses: the DCBX mailbox over the driver's builder, the boot target mark of a persistent entry, and
// the event calls. The library queues no events of its own: a registration is accepted and a read
// finds none.
#include <algorithm>

#include "access/opx_entry_points.h"
#include "model/boot_target.h"
#include "model/dcbx.h"
#include "model/field.h"
#include "model/wire.h"
#include "opxapi/port_call.h"

namespace {

using sim::Bytes;
using sim::Host;
using sim::MutableBytes;
using namespace sim::opx;

uint32_t fromDriverStatus(uint32_t status) {
  if (status == wire::kStatusOk) return kOpxStatusSuccess;
  if (status == wire::kStatusDeviceNotFound) return kFailedDeviceNotFound;
  return kFailedInvalidParameter;
}

}  // namespace

extern "C" {

uint32_t OPXGetDCBXInfo(uint32_t handle, void* dcbx) {
  if (!dcbx) return kOpxStatusInvalidParameter;
  return onPortDo("OPXGetDCBXInfo", handle, [&](Host& host, uint32_t port) {
    const MutableBytes record(static_cast<uint8_t*>(dcbx), kOpxDcbxInfoSize);
    return fromDriverStatus(sim::answerDcbx(host, port, record, record));
  });
}

uint32_t OPXSetDDBBootTgt(uint32_t handle, void* bootTarget) {
  if (!bootTarget) return kOpxStatusInvalidParameter;
  return onPortDo("OPXSetDDBBootTgt", handle, [&](Host& host, uint32_t port) {
    const Bytes record(static_cast<const uint8_t*>(bootTarget), kOpxBootTargetSize);
    const uint32_t which = sim::get32(record, kOpxBootTargetWhichOffset);
    if (which != kOpxBootTargetPrimary && which != kOpxBootTargetSecondary) {
      return kFailedInvalidParameter;
    }
    return fromDriverStatus(sim::setBootTarget(
        host, port, sim::get32(record, kOpxBootTargetIdOffset), which == kOpxBootTargetSecondary));
  });
}

uint32_t OPXRegisterAEN(uint32_t handle, void* registration) {
  if (!registration) return kOpxStatusInvalidParameter;
  return onPortDo("OPXRegisterAEN", handle, [](Host&, uint32_t) { return kOpxStatusSuccess; });
}

uint32_t OPXGetAEN(uint32_t handle, uint32_t bufferSize, uint8_t* buffer, uint32_t* count) {
  if (!buffer || !count) return kOpxStatusInvalidParameter;
  return onPortDo("OPXGetAEN", handle, [&](Host&, uint32_t) {
    std::fill_n(buffer, bufferSize, 0);
    *count = 0;
    return kOpxStatusSuccess;
  });
}

}  // extern "C"
