// The records through which a port describes itself. The driver and the closed library hand out
// the same bytes, built here from the port's model and running state.
#pragma once

#include <cstdint>

#include "model/field.h"
#include "model/state.h"

namespace sim {

/// The three out-mailbox words of the firmware-state command: state, board id and chip revision,
/// DHCP and link.
struct FirmwareState {
  uint32_t state;
  uint32_t board;
  uint32_t link;
};
FirmwareState firmwareState(const Host& host, uint32_t port);

void buildPortal(const Host& host, uint32_t port, MutableBytes record);         // 692 bytes
void buildChip(const Host& host, uint32_t port, MutableBytes record);           // 80 bytes
void buildNode(const Host& host, uint32_t port, MutableBytes record);           // 452 bytes
void buildSysInfo(const Host& host, uint32_t port, MutableBytes record);        // 64 bytes
void buildFwSysInfo(const Host& host, uint32_t port, MutableBytes record);      // 356 bytes
void buildFwInfo(const Host& host, uint32_t port, MutableBytes record);         // 256 bytes
void buildFwDetail(const Host& host, uint32_t port, MutableBytes record);       // 304 bytes
void buildFwStateRecord(const Host& host, uint32_t port, MutableBytes record);  // 48 bytes

/// The firmware's uptime in milliseconds.
uint64_t firmwareUptimeMs(const Host& host, uint32_t port);

/// The port's serial number text.
std::string_view serialText(const Host& host, uint32_t port);

}  // namespace sim
