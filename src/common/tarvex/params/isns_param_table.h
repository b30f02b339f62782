// The iSNS parameter table: the settings of a port's iSNS server (discovery on or off, the server's
// address in either family, its TCP port) as pending values that the iSNS dialogs and the iSNS
// switches set one row at a time and write into an RVX_ISNS_CONFIG. No group editor asks these
// rows: every group mask is 0.
#pragma once

#include <cstdint>

#include "framework/param_entry.h"

/// Row indexes; each equals the row's id.
enum ISNSParamRow : uint32_t {
  ISNS_PAR_ON = 0,            ///< ISNSON: iSNS discovery on or off
  ISNS_PAR_ADDRESS = 1,       ///< ISNSA: the server in either family; the type word stays
  ISNS_PAR_ADDRESS_IPV4 = 2,  ///< ISNSA_IPv4: the server, type word IPv4
  ISNS_PAR_ADDRESS_IPV6 = 3,  ///< ISNSA_IPv6: the server, type word IPv6
  ISNS_PAR_IPV6_ON = 4,       ///< ISNSIPv6ON: on when the command line names an IPv6 server
  ISNS_PAR_PORT = 5,          ///< ISNSPORT: the server's TCP port, 0 to 65535
  kISNSParamRows = 6,         ///< the terminator's index
};

/// The rows, the terminator and three zero slots.
inline constexpr uint32_t kISNSParamSlots = 10;
extern paramEntry_t ISNSParam[kISNSParamSlots];

/// Clears every pending value of the table.
void ISNSParam_clearAll();

// The callbacks of the rows. Each writes an entering trace line first. Reads return 0; sets store
// the text (an address as its 16 bytes) and return 0, 100 for a refused text, 201 without memory,
// or the address parser's code with nothing stored; checks return 0 when the row holds a value
// (the port: one from 0 to 65535), else 100; to-record callbacks write the value into the
// RVX_ISNS_CONFIG they are given and return 0, or 100 without a record or value; gets read the
// record back (a number, or 0 with the text in a kParamGetTextSize buffer).
uint32_t readISNSON();
uint32_t readISNSA();
uint32_t readISNSA_IPv4();
uint32_t readISNSA_IPv6();
uint32_t readISNSIPv6ON();
uint32_t readISNS_PORT();

uint32_t setISNSON(const char* text);
uint32_t setISNSA(const char* text);
uint32_t setISNSA_IPv4(const char* text);
uint32_t setISNSA_IPv6(const char* text);
uint32_t setISNSIPv6ON(const char* text);
uint32_t setISNS_PORT(const char* text);

uint32_t checkISNSON();
uint32_t checkISNSA();
uint32_t checkISNSA_IPv4();
uint32_t checkISNSA_IPv6();
uint32_t checkISNSIPv6ON();
uint32_t checkISNS_PORT();

/// `performiSNSDiscovery` becomes 1 for "on", 0 otherwise.
uint32_t ISNSONtoISNS(void* record, uint32_t mode);
/// The 16 address bytes; the type word stays.
uint32_t ISNSAtoISNS(void* record, uint32_t mode);
/// The 16 address bytes and the type word IPv4.
uint32_t ISNSA_IPv4toISNS(void* record, uint32_t mode);
/// The 16 address bytes and the type word IPv6.
uint32_t ISNSA_IPv6toISNS(void* record, uint32_t mode);
/// Writes nothing: the row only tells which address row the command line filled.
uint32_t ISNSIPv6ONtoISNS(void* record, uint32_t mode);
/// `PortNumber` becomes the value, cut to 16 bits.
uint32_t ISNS_PORTtoISNS(void* record, uint32_t mode);

/// `performiSNSDiscovery` (non-zero: on).
uint32_t getISNSON(void* record, char* text);
/// The server as IPv6 text when the type word says IPv6, else as IPv4 text.
uint32_t getISNSA(void* record, char* text);
uint32_t getISNSA_IPv4(void* record, char* text);
/// The server as IPv6 text whatever the type word.
uint32_t getISNSA_IPv6(void* record, char* text);
uint32_t getISNSIPv6ON(void* record, char* text);
uint32_t getISNS_PORT(void* record, char* text);

/// Writes the sixteen bytes as "IPAddress=(0x.. ...)\n" straight to standard output and flushes
/// it. 0; 1 for a null address.
int32_t print_ADDR(const uint8_t* address);
