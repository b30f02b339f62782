// The adapter information screen and the active link screen of a port. Results: 0, 99 when the
// chip query failed, 113 for an instance without a port, 103 from a menu handler without a current
// port.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/status.h"
#include "ports/port_record.h"

uint32_t HBA_dispHBAInfo();
uint32_t HBA_dispHBAInfoByInst(uint32_t instance);
/// The PCI identifier lines; 0 or 113.
uint32_t HBA_display_additional_infoa_1(uint32_t instance);
uint32_t HBA_dispPortInfo();
uint32_t HBA_dispPortInfoByInst(uint32_t instance);
/// The media type ("Copper", "Fiber", "Unknown") and the running firmware version of the port;
/// the chip query's status, 100 without record.
RVXGT_STATUS GetFWVersionAndType(const hbaEntry_t* hba, char* media, size_t mediaSize,
                                 char* version, size_t versionSize);
