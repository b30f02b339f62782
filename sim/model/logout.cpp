#include "model/logout.h"

#include <cstring>

#include "model/driver.h"
#include "model/field.h"
#include "model/wire.h"

namespace sim {
namespace {

/// The logout that frees the entry, by the driver's request, the mailbox or the closed library.
constexpr uint16_t kLogoutFrees = 4;

}  // namespace

bool logOut(Host& host, uint32_t port, uint32_t target, uint16_t option, bool forced) {
  PortState& state = host.state->ports[port];
  if (target >= host.modelOfPort(port).maxRamDdbs) return false;
  RamDdb& ddb = state.ddbs[target];
  // The logout that frees the entry has nothing left to do on a free slot, whichever way it came.
  if (ddb.state == wire::kTargetUnassigned) return option == kLogoutFrees;
  if (!forced && state.logoutIgnored != 0) {
    --state.logoutIgnored;
    return false;
  }
  const bool disabled = (get16(ddb.entry, wire::kDdbOptions) & wire::kDdbOptionDisabled) != 0;
  if (option == wire::kLogoutSession || disabled) {
    ddb.state = wire::kTargetNoConnection;
  } else {
    memset(&ddb, 0, sizeof ddb);
  }
  return true;
}

void handleLogout(Host& host, const DriverRequest& request, DriverReply& reply) {
  if (request.in.size() < wire::kLogoutSize) {
    reply.status = wire::kStatusInvalidParameter;
    return;
  }
  const uint16_t target = get16(request.in, wire::kLogoutTarget);
  const uint16_t option = get16(request.in, wire::kLogoutOption);
  if (!logOut(host, request.port, target, option, false)) reply.status = wire::kStatusUnknown;
}

}  // namespace sim
