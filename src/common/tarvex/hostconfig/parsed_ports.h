// The parsed port records of a host-configuration file: one record per hba section, in file
// order, with the lists of port numbers and instances that an import goes through.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "ports/port_record.h"

/// The records a file may hold; a further hba section makes the read fail with 110.
inline constexpr uint32_t kImportRecordSlots = 32;

/// The records of one read, filled from slot 0. A parsed record is a zero-filled port record with
/// its own initialise-firmware block, adapter-level block and table of kTargetSlots target slots;
/// it owns its CHAP and target entries, so emptying a slot releases everything it holds.
using ParsedPorts = std::array<std::unique_ptr<hbaEntry_t>, kImportRecordSlots>;

/// The end marker of a number or destination list, and the words of such a list: at most
/// kImportRecordSlots entries and room for the marker.
inline constexpr uint32_t kListEnd = 0xFFFFFFFF;
inline constexpr uint32_t kListWords = kImportRecordSlots + 1;
/// A list of port numbers or instances, ended by the first kListEnd. `emptyPortList()` gives one
/// with every word kListEnd.
using PortList = std::array<uint32_t, kListWords>;
inline PortList emptyPortList() {
  PortList list;
  list.fill(kListEnd);
  return list;
}
