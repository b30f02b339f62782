// The closed library's iSNS settings over the model the driver serves: the same record, read and
// written through the same builder as the driver's requests.
#include "model/isns_settings.h"
#include "access/opx_entry_points.h"
#include "model/field.h"
#include "model/wire.h"
#include "opxapi/port_call.h"

namespace {

using sim::Host;
using sim::MutableBytes;
using namespace sim::opx;

uint32_t fromDriverStatus(uint32_t status) {
  return status == wire::kStatusOk ? kOpxStatusSuccess : kFailedInvalidParameter;
}

MutableBytes recordOf(void* server) {
  return MutableBytes(static_cast<uint8_t*>(server), kOpxIsnsServerSize);
}

}  // namespace

extern "C" {

uint32_t OPXGetISNSServer(uint32_t handle, void* server) {
  if (!server) return kOpxStatusInvalidParameter;
  return onPortDo("OPXGetISNSServer", handle, [&](Host& host, uint32_t port) {
    const MutableBytes record = recordOf(server);
    return fromDriverStatus(sim::readIsnsSettings(host, port, record, record));
  });
}

uint32_t OPXSetISNSServer(uint32_t handle, void* server) {
  if (!server) return kOpxStatusInvalidParameter;
  return onPortDo("OPXSetISNSServer", handle, [&](Host& host, uint32_t port) {
    return fromDriverStatus(sim::writeIsnsSettings(host, port, recordOf(server)));
  });
}

}  // extern "C"
