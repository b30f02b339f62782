// The driver's default initialise-firmware record: the factory's settings of the port in the
// driver's own 576-byte layout, the device settings as a new adapter of the model has them.
#include <string>

#include "model/driver.h"
#include "model/factory.h"
#include "model/field.h"
#include "model/state.h"
#include "model/wire.h"

namespace sim {
namespace {

constexpr size_t kDefaultsSize = 576;
constexpr size_t kDefaultsVersion = 1;
constexpr size_t kDefaultsOptions = 2;
constexpr size_t kDefaultsIp = 8;
constexpr size_t kDefaultsMask = 28;
constexpr size_t kDefaultsGateway = 48;
constexpr size_t kDefaultsAlias = 220;
constexpr size_t kDefaultsName = 252;
constexpr size_t kDefaultsDevice = 508;
constexpr size_t kAliasSize = 32;
constexpr size_t kIpv4Size = 4;

/// A u16 of the device settings: where the record's device part holds it, where the block does.
struct DeviceWord {
  size_t record;
  size_t block;
};

constexpr DeviceWord kDeviceWords[] = {
    {2, wire::kInitFwThrottle},     {8, wire::kInitFwIscsiOptions},  {10, wire::kInitFwTcpOptions},
    {12, wire::kInitFwIpOptions},   {14, wire::kInitFwMaxRxSegment}, {16, wire::kInitFwFirstBurst},
    {18, wire::kInitFwTime2Wait},   {20, wire::kInitFwTime2Retain},  {22, wire::kInitFwMaxR2t},
    {24, wire::kInitFwKeepAlive},   {26, wire::kInitFwPort},         {28, wire::kInitFwMaxBurst},
    {30, wire::kInitFwTaskTimeout},
};

}  // namespace

void handleInitFwDefaults(Host& host, const DriverRequest& request, DriverReply& reply) {
  if (request.out.size() < kDefaultsSize) {
    reply.status = wire::kStatusBufferTooSmall;
    return;
  }
  const PortState& state = host.state->ports[request.port];
  const Model& model = host.modelOfPort(request.port);
  const std::string name = iscsiNameOf(serialOf(model, state.adapter), state.physicalPort);
  uint8_t factory[wire::kInitFwSize];
  buildInitFw(model, request.port, name, MutableBytes(factory, sizeof factory));
  const Bytes block(factory, sizeof factory);

  const MutableBytes out = request.out.first(kDefaultsSize);
  std::fill(out.begin(), out.end(), 0);
  put8(out, kDefaultsVersion, block[wire::kInitFwVersion]);
  put16(out, kDefaultsOptions, get16(block, wire::kInitFwOptions));
  putBytes(out, kDefaultsIp, block.subspan(wire::kInitFwIp, kIpv4Size));
  putBytes(out, kDefaultsMask, block.subspan(wire::kInitFwMask, kIpv4Size));
  putBytes(out, kDefaultsGateway, block.subspan(wire::kInitFwGateway, kIpv4Size));
  putBytes(out, kDefaultsAlias, block.subspan(wire::kInitFwAlias, kAliasSize));
  putBytes(out, kDefaultsName, block.subspan(wire::kInitFwName, wire::kInitFwNameSize));
  const MutableBytes device = out.subspan(kDefaultsDevice);
  for (const DeviceWord& word : kDeviceWords) put16(device, word.record, get16(block, word.block));
  reply.returned = kDefaultsSize;
}

}  // namespace sim
