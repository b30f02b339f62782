// The read, set and check callbacks of the port settings table that follow no descriptor, the two
// IPv6 address validators and the two model tests. The model tested is the current port's.
// Results: 0, 100 invalid or missing (a read: skip the row), kParamNotApplicable (the setting does
// not apply, or no choice is pending), 103 no current port, 136 an address that is neither IPv4
// nor IPv6, 201 a read-only row.
#pragma once

#include <cstdint>

// Model tests.
/// 103 without a current port, 100 on a second-generation port, else 0.
uint32_t suppress_4_Gen2Chip();
/// 100 without a current port or on a second-generation port, else 0.
uint32_t checkIfZIOSupported();

// Reads gated by pending choices.
uint32_t readSLPDA();
uint32_t readSLPUA();
uint32_t readTCPDHCP();
uint32_t readDNSDHCP();
uint32_t readDADHCP();
uint32_t readWinScaleEn();
uint32_t readTCPV6SWS();
uint32_t readENABLE_IPV6();
uint32_t readENABLE_IPV4();
uint32_t readENABLE_J327IPV4();
uint32_t readLOC_LINK_AUTO();
uint32_t readROUTABLE_AUTO();
uint32_t readLDROUTER_AUTO();
uint32_t readIPv6AD_LLINK();
uint32_t readIPv6AD_ROUTABLE0();
uint32_t readIPv6AD_ROUTABLE1();
uint32_t readDEFAULT_IPv6_ROUTER();
uint32_t readAFWDACK();

// Sets that parse or test before storing.
/// IPv4 or IPv6 text into 16 bytes; an IPv6 text is refused with 136 by these three, whose image
/// fields carry IPv4 only.
uint32_t setIPAD(const char* text);
uint32_t setIPSM(const char* text);
uint32_t setIPGW(const char* text);
uint32_t setPDNS(const char* text);
uint32_t setSLPA(const char* text);
/// An empty text is taken as "::".
uint32_t setSDNS(const char* text);
uint32_t setSIPAD(const char* text);
uint32_t setIPv6AD_LLINK(const char* text);
uint32_t setIPv6AD_ROUTABLE0(const char* text);
uint32_t setIPv6AD_ROUTABLE1(const char* text);
uint32_t setDEFAULT_IPv6_ROUTER(const char* text);
uint32_t setET(const char* text);
uint32_t setENABLE_IPV4(const char* text);
uint32_t setENABLE_J327IPV4(const char* text);
uint32_t setK7KWINSIZ(const char* text);
uint32_t set_beacon(const char* text);

// Checks with rules of their own (the plain presence and range checks are descriptor templates).
uint32_t checkET();
uint32_t checkVLANUPRIOR();
uint32_t checkIPVLANEnable();
uint32_t checkAFWSTM();
uint32_t checkAFWDACK();
uint32_t checkENABLE_IPV4();
uint32_t checkENABLE_J327IPV4();
/// Only "off" passes on a port where IPv6 is suppressed.
uint32_t checkENABLE_IPV6();
uint32_t checkK7KWINSIZ();
uint32_t checkZIO();
uint32_t check_beacon();
/// Always 0 (display-only rows).
uint32_t checkACBVERSION();

// Validators.
/// 0 for fe80::/64 addresses and "::"; 100 otherwise; a parse error unchanged.
uint32_t validate8BytesOfLLAddress(const char* text);
/// 100 for a link-local fe80::/10 address, else 0; a parse error unchanged.
uint32_t validate10BitsOfRoubableAddresses(const char* text);
/// 1 when both texts are non-empty, of the same length and the same letters ignoring case, else 0.
int32_t HBA_equal_case_insensitive(const char* a, const char* b);
