// SCSI commands sent through the adapter to a LUN of a logged-in target, counted in the port's
// statistics. The target id of the address is the RAM entry of the session.
#include "model/scsi.h"

#include <cstring>
#include <string>

#include "model/driver.h"
#include "model/statistics.h"
#include "model/targets.h"
#include "model/wire.h"

namespace sim {
namespace {

enum Opcode : uint8_t {
  kTestUnitReady = 0x00,
  kInquiry = 0x12,
  kReadCapacity10 = 0x25,
  kWriteBuffer = 0x3B,
  kReadBuffer = 0x3C,
  kServiceActionIn = 0x9E,
  kReportLuns = 0xA0,
};
constexpr uint8_t kReadCapacity16 = 0x10;
constexpr uint8_t kBufferModeData = 0x02;
constexpr uint8_t kBufferModeDescriptor = 0x03;
constexpr uint8_t kSenseIllegalRequest = 0x05;
constexpr uint8_t kAscInvalidOpcode = 0x20;
constexpr uint8_t kAscInvalidField = 0x24;
constexpr uint8_t kAscLunNotSupported = 0x25;
constexpr size_t kSenseLength = 18;
constexpr size_t kInquiryLength = 36;
constexpr uint8_t kPageSerial = 0x80;
constexpr uint8_t kPageIdentification = 0x83;
// The one designator of the identification page: ASCII, a T10 vendor identification.
constexpr uint8_t kCodeSetAscii = 0x02;
constexpr uint8_t kDesignatorT10Vendor = 0x01;
constexpr size_t kVendorWidth = 8;

struct Command {
  Bytes cdb;
  uint32_t target;
  uint32_t lun;
  Bytes dataOut;
  std::string dataIn;  // what the command returns
};

void append(std::string& to, std::string_view text, size_t width) {
  std::string field(text.substr(0, width));
  field.resize(width, ' ');
  to += field;
}

void appendBe(std::string& to, uint64_t value, size_t bytes) {
  for (size_t i = bytes; i-- > 0;) to += static_cast<char>(value >> (8 * i));
}

uint32_t inquiry(Command& command) {
  if (command.cdb[1] & 0x1) {
    const std::string serial =
        "SIMDISK" + std::to_string(command.target) + std::to_string(command.lun);
    if (command.cdb[2] == kPageSerial) {
      command.dataIn = {0, static_cast<char>(kPageSerial), 0, static_cast<char>(serial.size())};
      command.dataIn += serial;
      return 0;
    }
    if (command.cdb[2] != kPageIdentification) return kAscInvalidField;
    std::string designator;
    append(designator, "EXAMPLE", kVendorWidth);
    designator += serial;
    command.dataIn = {0,
                      static_cast<char>(kPageIdentification),
                      0,
                      static_cast<char>(designator.size() + 4),
                      static_cast<char>(kCodeSetAscii),
                      static_cast<char>(kDesignatorT10Vendor),
                      0,
                      static_cast<char>(designator.size())};
    command.dataIn += designator;
    return 0;
  }
  std::string& data = command.dataIn;
  data = {0x00, 0x00, 0x05, 0x02, static_cast<char>(kInquiryLength - 5), 0, 0, 0x02};
  append(data, "EXAMPLE", 8);
  append(data, "SIMDISK", 16);
  append(data, "0001", 4);
  return 0;
}

}  // namespace

uint32_t runScsi(Host& host, uint32_t port, Bytes cdb, uint32_t target, uint32_t lun, Bytes dataOut,
                 std::string& dataIn, uint8_t sense[kSenseBytes]) {
  PortState& state = host.state->ports[port];
  memset(sense, 0, kSenseBytes);
  Command command{cdb, 0, lun, dataOut, {}};
  const int networkTarget =
      network::findTarget(getText(state.ddbs[target].entry, wire::kDdbName, 224));
  command.target = networkTarget < 0 ? 0 : static_cast<uint32_t>(networkTarget);
  uint8_t asc = 0;
  if (lun >= network::kLunCount && cdb[0] != kReportLuns && cdb[0] != kInquiry) {
    asc = kAscLunNotSupported;
  } else {
    const uint64_t blocks = network::lunBlocks(command.target, lun);
    switch (cdb[0]) {
      case kTestUnitReady:
        break;
      case kInquiry:
        asc = static_cast<uint8_t>(inquiry(command));
        if (lun >= network::kLunCount && !asc) command.dataIn[0] = 0x7F;  // no LUN there
        break;
      case kReadCapacity10:
        appendBe(command.dataIn, blocks - 1, 4);
        appendBe(command.dataIn, network::kBlockSize, 4);
        break;
      case kServiceActionIn:
        if ((cdb[1] & 0x1F) != kReadCapacity16) {
          asc = kAscInvalidOpcode;
          break;
        }
        appendBe(command.dataIn, blocks - 1, 8);
        appendBe(command.dataIn, network::kBlockSize, 4);
        command.dataIn.resize(32, '\0');
        break;
      case kReportLuns:
        appendBe(command.dataIn, network::kLunCount * 8, 4);
        appendBe(command.dataIn, 0, 4);
        for (uint32_t each = 0; each < network::kLunCount; ++each)
          appendBe(command.dataIn, uint64_t{each} << 48, 8);
        break;
      case kWriteBuffer:
        if ((cdb[1] & 0x1F) != kBufferModeData) {
          asc = kAscInvalidField;
          break;
        }
        state.scsiBufferLength =
            static_cast<uint32_t>(putBytes(MutableBytes(state.scsiBuffer), 0, dataOut));
        break;
      case kReadBuffer:
        if ((cdb[1] & 0x1F) == kBufferModeDescriptor) {
          appendBe(command.dataIn, kScsiBufferSize, 4);
        } else if ((cdb[1] & 0x1F) == kBufferModeData) {
          command.dataIn.assign(reinterpret_cast<const char*>(state.scsiBuffer),
                                state.scsiBufferLength);
        } else {
          asc = kAscInvalidField;
        }
        break;
      default:
        asc = kAscInvalidOpcode;
        break;
    }
  }
  // The command and its answer travel the session's connection, a refusal with its sense data.
  const bool ipv6 =
      (get16(state.ddbs[target].entry, wire::kDdbOptions) & wire::kDdbOptionIpv6) != 0;
  countScsiCommand(host, port, ipv6, static_cast<uint32_t>(dataOut.size()),
                   static_cast<uint32_t>(asc ? kSenseLength : command.dataIn.size()));
  if (asc) {
    sense[0] = 0x70;
    sense[2] = kSenseIllegalRequest;
    sense[7] = kSenseLength - 8;
    sense[12] = asc;
    dataIn.clear();
    return wire::kDetailCheckCondition;
  }
  dataIn = std::move(command.dataIn);
  return 0;
}

bool sessionActive(const Host& host, uint32_t port, uint32_t target) {
  return target < kMaxRamDdbs &&
         host.state->ports[port].ddbs[target].state == wire::kTargetSessionActive;
}

void handleScsi(Host& host, const DriverRequest& request, DriverReply& reply) {
  if (request.in.size() < wire::kScsiHeaderSize || request.out.size() < wire::kScsiHeaderSize) {
    reply.status = wire::kStatusBufferTooSmall;
    return;
  }
  const uint32_t target = get16(request.in, wire::kScsiTarget);
  const uint32_t lun = get16(request.in, wire::kScsiLun);
  const uint8_t cdbLength = get8(request.in, wire::kScsiCdbLength);
  if (cdbLength == 0 || cdbLength > 16) {
    reply.status = wire::kStatusInvalidParameter;
    return;
  }
  if (!sessionActive(host, request.port, target)) {
    reply.status = wire::kStatusDeviceNotFound;
    return;
  }
  uint8_t cdb[16] = {};
  memcpy(cdb, request.in.data() + wire::kScsiCdb, cdbLength);
  Bytes dataOut;
  if (get8(request.in, wire::kScsiDirection) == wire::kScsiDataOut) {
    dataOut = request.in.subspan(wire::kScsiHeaderSize);
  }
  std::string dataIn;
  uint8_t sense[kSenseBytes];
  reply.detail =
      runScsi(host, request.port, Bytes(cdb, sizeof cdb), target, lun, dataOut, dataIn, sense);
  putBytes(request.out, wire::kScsiSense, Bytes(sense, kSenseBytes));
  const size_t room = request.out.size() - wire::kScsiHeaderSize;
  const size_t count = std::min(room, dataIn.size());
  putBytes(request.out, wire::kScsiHeaderSize,
           textBytes(std::string_view(dataIn).substr(0, count)));
  reply.returned = static_cast<uint32_t>(wire::kScsiHeaderSize + count);
}

}  // namespace sim
