// The closed library's dump entry points over the model the driver serves: the core dump's header
// and blocks, the capture settings, and a commanded mini dump.
#include "model/dumps.h"
#include "access/opx_entry_points.h"
#include "model/field.h"
#include "model/wire.h"
#include "opxapi/port_call.h"

namespace {

using sim::Host;
using sim::MutableBytes;
using namespace sim::opx;

constexpr size_t kBlockExtra = 20;
constexpr uint32_t kBlockLengthMax = 16 * sim::kDumpBlockSize;

uint32_t fromDriverStatus(uint32_t status) {
  return status == wire::kStatusOk ? kOpxStatusSuccess : kFailedInvalidParameter;
}

}  // namespace

extern "C" {

uint32_t OPXGetCoreDump(uint32_t handle, void* dump) {
  if (!dump) return kOpxStatusInvalidParameter;
  // The record carries no size of its own: a header when its block length is 0, else a block.
  const uint32_t length = sim::get32(sim::Bytes(static_cast<const uint8_t*>(dump), 4), 0);
  if (length > kBlockLengthMax) return kOpxStatusInvalidParameter;
  const size_t size = length == 0 ? kOpxCoreDumpHeaderSize : length + kBlockExtra;
  return onPortDo("OPXGetCoreDump", handle, [&](Host& host, uint32_t port) {
    uint32_t used = 0;
    return fromDriverStatus(
        sim::answerCoreDump(host, port, MutableBytes(static_cast<uint8_t*>(dump), size), used));
  });
}

uint32_t OPXGetMiniDumpConfig(uint32_t handle, void* config) {
  if (!config) return kOpxStatusInvalidParameter;
  return onPortDo("OPXGetMiniDumpConfig", handle, [&](Host& host, uint32_t port) {
    return fromDriverStatus(sim::readMiniDumpConfig(
        host, port, MutableBytes(static_cast<uint8_t*>(config), kOpxMinidumpConfigSize)));
  });
}

uint32_t OPXSetMiniDumpConfig(uint32_t handle, void* config) {
  if (!config) return kOpxStatusInvalidParameter;
  return onPortDo("OPXSetMiniDumpConfig", handle, [&](Host& host, uint32_t port) {
    return fromDriverStatus(sim::writeMiniDumpConfig(
        host, port, sim::Bytes(static_cast<const uint8_t*>(config), kOpxMinidumpConfigSize)));
  });
}

uint32_t OPXCmdMiniDump(uint32_t handle, void* command) {
  if (!command) return kOpxStatusInvalidParameter;
  return onPortDo("OPXCmdMiniDump", handle, [&](Host& host, uint32_t port) {
    sim::takeMiniDump(host, port);
    return kOpxStatusSuccess;
  });
}

}  // extern "C"
