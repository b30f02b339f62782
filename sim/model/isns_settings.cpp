#include "model/isns_settings.h"

#include <cstring>

#include "model/catalogue.h"
#include "model/targets.h"
#include "model/wire.h"

namespace sim {
namespace {

// The 288-byte settings record of the driver and the closed library.
constexpr size_t kPerform = 0;
constexpr size_t kAutomatic = 1;
constexpr size_t kNotSupported = 2;
constexpr size_t kConnectionOpen = 3;
constexpr size_t kAddress = 4;  // 16 bytes; IPv4 in the first four
constexpr size_t kAddressSize = 16;
constexpr size_t kAddressType = 20;
constexpr size_t kPort = 24;
constexpr size_t kRequestFlags = 26;
constexpr size_t kStatusFlags = 27;
constexpr size_t kName = 28;
constexpr size_t kNameSize = 256;

constexpr uint16_t kTypeIpv4 = 0;
constexpr uint16_t kDefaultPort = 3205;
constexpr uint8_t kOn = 1;
// Status flags: a change needs no reset (the converged firmware takes it at once); the connection
// byte is valid.
constexpr uint8_t kNoResetNeeded = 0x1;
constexpr uint8_t kConnectionValid = 0x2;

Bytes kept(const PortState& port) { return Bytes(port.isnsSettings, kIsnsSettingsSize); }

bool anyByteSet(Bytes bytes) {
  for (uint8_t byte : bytes) {
    if (byte != 0) return true;
  }
  return false;
}

/// The settings the port starts with: the running block's server, on the default port.
void runningSettings(const PortState& port, MutableBytes record) {
  const Bytes server(port.initFw + wire::kInitFwIsnsIp, sizeof network::kIsnsServer);
  putBytes(record, kAddress, server);
  put16(record, kAddressType, kTypeIpv4);
  put16(record, kPort, kDefaultPort);
  put8(record, kPerform, anyByteSet(server) ? kOn : 0);
}

}  // namespace

bool isnsServerConfigured(const PortState& port) {
  if (!port.isnsKept) {
    return anyByteSet(Bytes(port.initFw + wire::kInitFwIsnsIp, sizeof network::kIsnsServer));
  }
  return get8(kept(port), kPerform) == kOn &&
         anyByteSet(kept(port).subspan(kAddress, kAddressSize));
}

bool isnsServerReachable(const PortState& port) {
  if (!port.isnsKept) {
    return memcmp(port.initFw + wire::kInitFwIsnsIp, network::kIsnsServer,
                  sizeof network::kIsnsServer) == 0;
  }
  return isnsServerConfigured(port) && get16(kept(port), kAddressType) == kTypeIpv4 &&
         memcmp(port.isnsSettings + kAddress, network::kIsnsServer, sizeof network::kIsnsServer) ==
             0;
}

uint32_t readIsnsSettings(const Host& host, uint32_t portIndex, Bytes request, MutableBytes out) {
  if (out.size() < kIsnsSettingsSize) return wire::kStatusBufferTooSmall;
  const PortState& port = host.state->ports[portIndex];
  uint8_t record[kIsnsSettingsSize] = {};
  const MutableBytes settings(record);
  if (port.isnsKept) {
    put8(settings, kPerform, get8(kept(port), kPerform));
    put8(settings, kAutomatic, get8(kept(port), kAutomatic));
    putBytes(settings, kAddress, kept(port).subspan(kAddress, kAddressSize));
    put16(settings, kAddressType, get16(kept(port), kAddressType));
    put16(settings, kPort, get16(kept(port), kPort));
  } else {
    runningSettings(port, settings);
  }
  put8(settings, kNotSupported, 0);
  const bool open = port.linkUp && isnsServerReachable(port);
  put8(settings, kConnectionOpen, open ? kOn : 0);
  put8(settings, kRequestFlags, get8(request, kRequestFlags));
  const bool converged = isConverged(host.modelOfPort(portIndex));
  put8(settings, kStatusFlags, kConnectionValid | (converged ? kNoResetNeeded : 0));
  putText(settings, kName, kNameSize,
          getText(Bytes(port.initFw), wire::kInitFwName, wire::kInitFwNameSize));
  std::fill(out.begin(), out.end(), 0);
  putBytes(out, 0, settings);
  return wire::kStatusOk;
}

uint32_t writeIsnsSettings(Host& host, uint32_t portIndex, Bytes record) {
  if (record.size() < kIsnsSettingsSize) return wire::kStatusInvalidParameter;
  PortState& port = host.state->ports[portIndex];
  // The firmware keeps its own name and flags; only the settings are taken.
  const MutableBytes settings(port.isnsSettings);
  std::fill(settings.begin(), settings.end(), 0);
  put8(settings, kPerform, get8(record, kPerform));
  put8(settings, kAutomatic, get8(record, kAutomatic));
  putBytes(settings, kAddress, record.subspan(kAddress, kAddressSize));
  put16(settings, kAddressType, get16(record, kAddressType));
  put16(settings, kPort, get16(record, kPort));
  port.isnsKept = 1;
  port.isnsNext = 0;  // a query in progress asked the old server
  return wire::kStatusOk;
}

void handleGetIsnsSettings(Host& host, const DriverRequest& request, DriverReply& reply) {
  reply.status = readIsnsSettings(host, request.port, request.in, request.out);
  if (reply.status == wire::kStatusOk) reply.returned = kIsnsSettingsSize;
}

void handleSetIsnsSettings(Host& host, const DriverRequest& request, DriverReply& reply) {
  reply.status = writeIsnsSettings(host, request.port, request.in);
}

}  // namespace sim
