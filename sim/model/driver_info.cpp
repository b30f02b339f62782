// The driver's own properties: its version and the attribute words it reports for a port.
#include "model/driver_info.h"

#include "model/host_files.h"

namespace sim {
namespace {

constexpr size_t kVersionText = 128;
// The attribute words: four u16, two u32, two u16, one u32 and four u32 from byte 128.
constexpr size_t kWords16a = 128;
constexpr size_t kWords32a = 136;
constexpr size_t kWords16b = 144;
constexpr size_t kWord32b = 148;
constexpr size_t kWords32c = 152;
constexpr uint16_t kInterfaceMajor = 5;
constexpr uint16_t kInterfaceMinor = 3;
constexpr uint32_t kMaxTransfer = 0x40000;
constexpr uint32_t kMaxTargets = 512;
constexpr uint16_t kMaxLuns = 256;
constexpr uint32_t kFeatureWord = 0x8000000F;

}  // namespace

void buildDriverInfo(const Host& host, uint32_t port, MutableBytes record) {
  std::fill(record.begin(), record.end(), 0);
  putText(record, 0, kVersionText, kDriverVersion);
  put16(record, kWords16a, kInterfaceMajor);
  put16(record, kWords16a + 2, kInterfaceMinor);
  put16(record, kWords16a + 4, uint16_t(host.state->ports[port].adapter));
  put16(record, kWords16a + 6, uint16_t(port));
  put32(record, kWords32a, kMaxTransfer);
  put32(record, kWords32a + 4, kMaxTargets);
  put16(record, kWords16b, kMaxLuns);
  put16(record, kWords16b + 2, uint16_t(host.state->ports[port].physicalPort));
  put32(record, kWord32b, kFeatureWord);
  for (uint32_t word = 0; word < 4; ++word) put32(record, kWords32c + 4 * word, word + 1);
}

void handleQueryDriver(Host& host, const DriverRequest& request, DriverReply& reply) {
  uint8_t record[kDriverInfoSize];
  buildDriverInfo(host, request.port, MutableBytes(record, sizeof record));
  answer(request, reply, Bytes(record, sizeof record));
}

}  // namespace sim
