#include "model/port_view.h"

#include <cstdio>

#include "base/ids.h"
#include "model/clock.h"
#include "model/host_files.h"
#include "model/targets.h"
#include "model/wire.h"

namespace sim {
namespace {

constexpr const char* kManufacturer = "Oxbrel Corporation";
constexpr uint32_t kNotReady = 0x1;  // configuration wait
constexpr uint32_t kFullDuplex = 0x2000;
constexpr uint32_t kSpeed10G = 0x0300;
constexpr uint32_t kSpeed1G = 0x0200;
constexpr uint32_t kDhcpDone = 0x4;         // in the link word's DHCP bits
constexpr uint16_t kTcpOptionDhcp = 0x200;  // the running block takes its IPv4 address by DHCP
constexpr uint16_t kIscsiMajor = 1;
constexpr uint16_t kIscsiMinor = 0;
constexpr uint16_t kTypeCopper = 1;
constexpr uint16_t kTypeFiber = 2;
constexpr uint32_t kFirstPciFunction = 4;

std::string firmwareText(const Model& model, const uint16_t (&firmware)[4]) {
  char text[32];
  if (isConverged(model)) {
    snprintf(text, sizeof text, "%u.%02u.%02u", firmware[0], firmware[1], firmware[2]);
  } else {
    snprintf(text, sizeof text, "%u.%02u.%02u.%02u", firmware[0], firmware[1], firmware[2],
             firmware[3]);
  }
  return text;
}

std::string optionRomText(const Model& model) {
  char text[32];
  if (isConverged(model)) {
    const std::string_view v = model.packageVersion;
    snprintf(text, sizeof text, "%.2s.%.2s.%.2s", v.data(), v.data() + 2, v.data() + 4);
  } else {
    snprintf(text, sizeof text, "%u.%02u.%02u.%02u", model.optionRom[0], model.optionRom[1],
             model.optionRom[2], model.optionRom[3]);
  }
  return text;
}

void putWords(MutableBytes record, size_t offset, const uint16_t (&words)[4]) {
  for (size_t i = 0; i < 4; ++i) put16(record, offset + 2 * i, words[i]);
}

void clear(MutableBytes record) { std::fill(record.begin(), record.end(), 0); }

}  // namespace

uint64_t firmwareUptimeMs(const Host& host, uint32_t port) {
  const uint64_t now = nowNs();
  const uint64_t start = host.state->ports[port].firmwareStartNs;
  return now > start ? (now - start) / kNsPerMs : 0;
}

std::string_view serialText(const Host& host, uint32_t port) {
  const AdapterState& adapter = host.state->adapters[host.state->ports[port].adapter];
  return getText({reinterpret_cast<const uint8_t*>(adapter.serial), sizeof adapter.serial}, 0,
                 sizeof adapter.serial);
}

FirmwareState firmwareState(const Host& host, uint32_t port) {
  const PortState& state = host.state->ports[port];
  const Model& model = host.modelOfPort(port);
  FirmwareState words{};
  words.state = nowNs() < state.readyAtNs ? kNotReady : 0;
  words.board = model.boardId | uint32_t{model.chipRevision & 0xFu} << 16;
  if (state.linkUp) {
    words.link = wire::kLinkUp | kFullDuplex | (isConverged(model) ? kSpeed10G : kSpeed1G);
  }
  if (get16(Bytes(state.initFw, sizeof state.initFw), wire::kInitFwTcpOptions) & kTcpOptionDhcp) {
    words.link |= kDhcpDone;
  }
  return words;
}

void buildPortal(const Host& host, uint32_t port, MutableBytes record) {
  clear(record);
  const PortState& state = host.state->ports[port];
  const Model& model = host.modelOfPort(port);
  putBytes(record, wire::kPortalIp, Bytes(state.initFw + wire::kInitFwIp, 4));
  put16(record, wire::kPortalIpType, 0);
  putBytes(record, wire::kPortalMac, state.mac);
  putText(record, wire::kPortalManufacturer, wire::kPortalText, kManufacturer);
  putText(record, wire::kPortalModel, wire::kPortalText, model.boardText);
  putText(record, wire::kPortalDriverVersion, wire::kPortalText, kDriverVersion);
  putText(record, wire::kPortalFwVersion, wire::kPortalText, firmwareText(model, state.firmware));
  putText(record, wire::kPortalOptRomVersion, wire::kPortalText, optionRomText(model));
  put16(record, wire::kPortalType, isConverged(model) ? kTypeFiber : kTypeCopper);
  put32(record, wire::kPortalDriverAttr, 0);
  put32(record, wire::kPortalFwAttr, 0);
  put16(record, wire::kPortalTargetCount, static_cast<uint16_t>(assignedTargets(state)));
}

void buildChip(const Host& host, uint32_t port, MutableBytes record) {
  clear(record);
  const Model& model = host.modelOfPort(port);
  put16(record, wire::kChipVendor, kVendorId);
  put16(record, wire::kChipDevice, static_cast<uint16_t>(model.code));
  put16(record, wire::kChipSubVendor, kSubVendorId);
  put16(record, wire::kChipSubSystem, model.subSystemId);
  put16(record, wire::kChipBoardId, model.boardId);
  put16(record, wire::kChipRevision, wire::kChipRevisionValid | model.chipRevision);
}

void buildNode(const Host& host, uint32_t port, MutableBytes record) {
  clear(record);
  const PortState& state = host.state->ports[port];
  putText(record, wire::kNodeDeviceName, 128, osDeviceNameOf(port));
  put16(record, wire::kNodePortNumber, state.physicalPort);
  putBytes(record, wire::kNodeIp, Bytes(state.initFw + wire::kInitFwIp, 4));
  put16(record, wire::kNodeIpType, 0);
  putText(record, wire::kNodeName, 256,
          getText(state.initFw, wire::kInitFwName, wire::kInitFwNameSize));
  putText(record, wire::kNodeAlias, 32, getText(state.initFw, wire::kInitFwAlias, 32));
  put16(record, wire::kNodePortalCount, 1);
}

void buildSysInfo(const Host& host, uint32_t port, MutableBytes record) {
  clear(record);
  const PortState& state = host.state->ports[port];
  const Model& model = host.modelOfPort(port);
  putText(record, wire::kSysInfoBoardText, 16, model.boardText);
  put16(record, wire::kSysInfoBoardId, model.boardId);
  put16(record, wire::kSysInfoPortCount, model.ports);
  put16(record, wire::kSysInfoPortNumber, state.physicalPort);
  putBytes(record, wire::kSysInfoMac, state.mac);
  put32(record, wire::kSysInfoIscsiFunctions, model.ports);
  put32(record, wire::kSysInfoPciFunction, kFirstPciFunction + state.physicalPort);
  putText(record, wire::kSysInfoSerial, wire::kSysInfoSize - wire::kSysInfoSerial,
          serialText(host, port));
}

void buildFwSysInfo(const Host& host, uint32_t port, MutableBytes record) {
  clear(record);
  putBytes(record, wire::kFwSysInfoMac, host.state->ports[port].mac);
  putText(record, wire::kFwSysInfoSerial, 16, serialText(host, port));
}

void buildFwInfo(const Host& host, uint32_t port, MutableBytes record) {
  clear(record);
  const Model& model = host.modelOfPort(port);
  putWords(record, wire::kFwInfoVersion, host.state->ports[port].firmware);
  put16(record, wire::kFwInfoIscsiMajor, kIscsiMajor);
  put16(record, wire::kFwInfoIscsiMinor, kIscsiMinor);
  putWords(record, wire::kFwInfoOptRom, model.optionRom);
}

void buildFwDetail(const Host& host, uint32_t port, MutableBytes record) {
  clear(record);
  const Model& model = host.modelOfPort(port);
  const uint64_t uptime = firmwareUptimeMs(host, port);
  put32(record, wire::kFwDetailUptimeSeconds, static_cast<uint32_t>(uptime / 1000));
  put32(record, wire::kFwDetailUptimeMillis, static_cast<uint32_t>(uptime % 1000));
  putWords(record, wire::kFwDetailVersion, host.state->ports[port].firmware);
  put16(record, wire::kFwDetailIscsiMajor, kIscsiMajor);
  put16(record, wire::kFwDetailIscsiMinor, kIscsiMinor);
  putWords(record, wire::kFwDetailOptRom, model.optionRom);
}

void buildFwStateRecord(const Host& host, uint32_t port, MutableBytes record) {
  clear(record);
  const FirmwareState words = firmwareState(host, port);
  put32(record, wire::kFwStateState, words.state);
  put32(record, wire::kFwStateDhcp, words.link & 0xE);
  put32(record, wire::kFwStateLink, words.link & wire::kLinkUp);
  put32(record, wire::kFwStateSpeed, words.link & 0x7F00);
}

}  // namespace sim
