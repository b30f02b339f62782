#include "model/restore_defaults.h"

#include <algorithm>
#include <vector>

#include "model/driver.h"
#include "model/factory.h"
#include "model/passthru.h"
#include "model/wire.h"

namespace sim {
namespace {

// The block mask's groups.
constexpr uint32_t kGroupInitFw = 0x1;
constexpr uint32_t kGroupTargets = 0x2;
constexpr uint32_t kGroupChap = 0x4;
constexpr uint32_t kGroupGeneralAcb = 0x20;
constexpr uint32_t kGroupOtherAcb = 0x40;
constexpr uint32_t kGroupAllButFields = 0x2000000;  // every field but those of the first mask

// The fields of the block that a mask bit names; fields the simulated block does not keep have
// no row.
struct MaskedField {
  uint32_t bit;
  size_t offset;
  size_t size;
};
constexpr MaskedField kFirstMaskFields[] = {
    {0x1, wire::kInitFwOptions, 2},       {0x2, wire::kInitFwMtu, 2},
    {0x10, wire::kInitFwIscsiOptions, 2}, {0x20, wire::kInitFwTcpOptions, 2},
    {0x40, wire::kInitFwIpOptions, 2},    {0x80, wire::kInitFwMaxRxSegment, 2},
    {0x100, wire::kInitFwFirstBurst, 2},  {0x200, wire::kInitFwMaxR2t, 2},
    {0x400, wire::kInitFwPort, 2},        {0x800, wire::kInitFwMaxBurst, 2},
    {0x1000, wire::kInitFwIp, 4},         {0x2000, wire::kInitFwMask, 4},
    {0x4000, wire::kInitFwGateway, 4},    {0x100000, wire::kInitFwAlias, 32},
    {0x800000, wire::kInitFwIsnsIp, 4},   {0x2000000, wire::kInitFwName, wire::kInitFwNameSize},
};
constexpr MaskedField kSecondMaskFields[] = {
    {0x1, wire::kInitFwTime2Wait, 2}, {0x2, wire::kInitFwTime2Retain, 2},
    {0x4, wire::kInitFwKeepAlive, 2}, {0x800, wire::kInitFwIpv6Port, 2},
    {0x400000, wire::kInitFwTtl, 1},
};

uint32_t typeWord(uint8_t type) { return uint32_t{type} << 24; }

template <size_t N>
void copyFields(const MaskedField (&fields)[N], uint32_t mask, bool inverse, Bytes from,
                MutableBytes to) {
  for (const MaskedField& field : fields) {
    if (((mask & field.bit) != 0) != inverse) {
      std::copy_n(from.begin() + field.offset, field.size, to.begin() + field.offset);
    }
  }
}

/// Rewrites the port's flash area of `type` (`size` bytes) with `edit` applied.
template <typename Edit>
uint32_t rewriteArea(Host& host, uint32_t port, uint8_t type, size_t size, Edit edit) {
  std::vector<uint8_t> bytes(size);
  uint32_t status = readPassthru(host, port, typeWord(type), MutableBytes(bytes));
  if (status != wire::kStatusOk) return status;
  edit(MutableBytes(bytes));
  return writePassthru(host, port, typeWord(type), Bytes(bytes));
}

}  // namespace

uint32_t restoreFactoryDefaults(Host& host, uint32_t port, Bytes request) {
  if (request.size() < kRestoreRequestSize) return wire::kStatusInvalidParameter;
  const uint32_t groups = get32(request, 0);
  const uint32_t first = get32(request, 4);
  const uint32_t second = get32(request, 8);
  const PortState& state = host.state->ports[port];
  const Model& model = host.modelOfPort(port);

  uint32_t status = wire::kStatusOk;
  const bool acb = (groups & (kGroupGeneralAcb | kGroupOtherAcb)) != 0;
  if (acb || (groups & (kGroupInitFw | kGroupAllButFields)) != 0) {
    std::vector<uint8_t> factory(wire::kInitFwSize);
    buildInitFw(model, port, iscsiNameOf(serialOf(model, state.adapter), state.physicalPort),
                MutableBytes(factory));
    status =
        rewriteArea(host, port, wire::kPassInitFwFlash, wire::kInitFwSize, [&](MutableBytes block) {
          const Bytes from(factory);
          if ((groups & kGroupAllButFields) != 0) {
            copyFields(kFirstMaskFields, first, true, from, block);
          } else if ((groups & (kGroupInitFw | kGroupGeneralAcb)) != 0) {
            copyFields(kFirstMaskFields, first, false, from, block);
          }
          if ((groups & kGroupOtherAcb) != 0) {
            copyFields(kSecondMaskFields, second, false, from, block);
          }
        });
  }
  if (status == wire::kStatusOk && (groups & kGroupTargets) != 0) {
    status =
        rewriteArea(host, port, wire::kPassFlashDdb, size_t{model.maxFlashDdbs} * wire::kDdbSize,
                    [](MutableBytes area) { std::fill(area.begin(), area.end(), 0); });
  }
  if (status == wire::kStatusOk && (groups & kGroupChap) != 0) {
    status =
        rewriteArea(host, port, wire::kPassChap,
                    size_t{model.maxChapEntries} * wire::kChapEntrySize, [](MutableBytes table) {
                      std::fill(table.begin(), table.end(), 0);
                      for (size_t at = 0; at + wire::kChapEntrySize <= table.size();
                           at += wire::kChapEntrySize) {
                        put16(table, at + wire::kChapMarker, wire::kChapFree);
                      }
                    });
  }
  return status;
}

void handleRestoreDefaults(Host& host, const DriverRequest& request, DriverReply& reply) {
  reply.status = restoreFactoryDefaults(host, request.port, request.in);
}

}  // namespace sim
