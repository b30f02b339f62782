// The address control block of a running port: written, it takes effect at once and its
// addresses become valid; disabled, they are no longer. The flash copy is not touched: only an
// initialise-firmware write puts the settings where the next reset finds them.
#include <algorithm>
#include <cstring>

#include "model/driver.h"
#include "model/state.h"
#include "model/wire.h"

namespace sim {
namespace {

// The address states of the running block: IPv4, then the IPv6 link-local and two global ones.
constexpr size_t kAddressStates[] = {wire::kInitFwIpState, 546, 547, 548};
constexpr uint8_t kAddressUnconfigured = 0;

void setAddressStates(PortState& state, uint8_t value) {
  for (const size_t at : kAddressStates) state.initFw[at] = value;
}

}  // namespace

void applyAddressControlBlock(Host& host, uint32_t port, std::span<const uint8_t> block) {
  PortState& state = host.state->ports[port];
  const size_t count = std::min(block.size(), sizeof state.initFw);
  memcpy(state.initFw, block.data(), count);
  setAddressStates(state, wire::kAddressValid);
}

void disableAddressControlBlock(Host& host, uint32_t port) {
  setAddressStates(host.state->ports[port], kAddressUnconfigured);
}

void handleDisableAcb(Host& host, const DriverRequest& request, DriverReply&) {
  disableAddressControlBlock(host, request.port);
}

}  // namespace sim
