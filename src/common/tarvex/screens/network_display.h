// The network, IPv6 and iSNS displays of a port. A newline flag of 1 ends a value's line. State
// bytes are shown by the names of params/option_bits.h, and beyond them as numbers.
#pragma once

#include <cstdint>

#include "base/firmware_records.h"
#include "base/isns_records.h"

/// The whole network display; 0, or the failure of reading the port's image.
uint32_t HBA_DisplayHBANetSet(uint32_t instance, uint32_t newline);
void displayIFW(const FW* image, uint32_t newline);
void displayIFW_IPv4(const FW* image, uint32_t newline);
void displayIFW_IPv6(const FW* image, uint32_t newline);
void displayiSNS(const RVX_ISNS_CONFIG* isns, uint32_t newline);
void displayiSNSIPadd(const RVX_ISNS_CONFIG* isns, uint32_t newline);
void displayiSNSIPort(const RVX_ISNS_CONFIG* isns, uint32_t newline);
void displayiSNSConnOpen(const RVX_ISNS_CONFIG* isns, uint32_t newline);
/// The current port's iSNS settings; 0.
uint32_t HBA_DisplayiSNSSet();
/// kCurrentPortInstance means the current port; 0, or 103 without a port.
uint32_t HBA_DisplayiSNSSet_forInstance(uint32_t instance);
void displayIPadd(const uint8_t* address, uint32_t newline);
void displayIPv6add(const uint8_t* address, uint32_t newline);
void displayRV_UINT16(uint16_t value, uint32_t newline);
/// The link-local address fe80:: with the image's interface identifier, as text into `text`
/// (at least 64 bytes) and, when given, as 16 bytes.
void buildLLAddress(const FW* image, char* text, uint8_t* address);
void displayLLAddress(const FW* image);
