// The network display behind tarv_GetNetworkSettings: it prints what the menus' network screen
// prints and copies every value it shows into the caller's record.
#pragma once

#include <cstdint>

#include "base/firmware_records.h"
#include "base/isns_records.h"
#include "tarv/tarv.h"

/// The current port's display; 502 for a null record.
uint32_t tarv_HBA_NetDisplaySet(TARV_NETWORK_SETTINGS* settings);
/// 502 for a null record; 0 without a port at `instance`; the block read's failure; else 0.
uint32_t tarv_HBA_DisplayHBANetSet(uint32_t instance, uint32_t fieldFlag,
                                   TARV_NETWORK_SETTINGS* settings);
/// The IPv4 and IPv6 parts; the first failing address copy, else 0.
uint32_t tarv_displayIFW(const FW* image, uint32_t fieldFlag, TARV_NETWORK_SETTINGS* settings);
uint32_t tarv_displayIFW_IPv4(const FW* image, uint32_t fieldFlag, TARV_NETWORK_SETTINGS* settings);
uint32_t tarv_displayIFW_IPv6(const FW* image, uint32_t fieldFlag, TARV_NETWORK_SETTINGS* settings);
/// Prints and stores fe80:: with the image's interface identifier; the parse result.
uint32_t tarv_displayLLAddress(const FW* image, TARV_NETWORK_SETTINGS* settings);
/// Prints the iSNS settings; the record is not written. 502 for a null record, else 0.
uint32_t tarv_displayiSNS(const RVX_ISNS_CONFIG* isns, uint32_t fieldFlag,
                          TARV_NETWORK_SETTINGS* settings);
/// Prints 16 address bytes compact, with a newline for a flag of 1; 0.
uint32_t tarv_displayIPv6add(const uint8_t* address, uint32_t newline);
