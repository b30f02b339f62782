// The named to-record and get callbacks of the port settings table that follow no descriptor, the
// option-bit setters shared with the target table, the iSCSI option comparisons and the state-name
// tables. Results as in params/param_descriptors.h.
#pragma once

#include <cstdint>

#include "base/firmware_records.h"
#include "ports/port_record.h"

// Option-bit setters: value 1 sets the mask (the _Disable forms clear it), 2 the opposite, any
// other value or a missing value or record 100 with the word unchanged.
uint32_t setFWOptBool(FW* image, const void* value, uint16_t mask);
uint32_t setFWOptBool_Disable(FW* image, const void* value, uint16_t mask);
uint32_t setIPOptBool(DeviceInfo* info, const void* value, uint16_t mask);
uint32_t setIPOptBool_Disable(DeviceInfo* info, const void* value, uint16_t mask);
uint32_t setIPv6OptBool(DeviceInfo* info, const void* value, uint16_t mask);
uint32_t setIPv6AddOptBool(FW* image, const void* value, uint16_t mask);
uint32_t setTCPOptBool(DeviceInfo* info, const void* value, uint16_t mask);
uint32_t setTCPOptBool_Disable(DeviceInfo* info, const void* value, uint16_t mask);
uint32_t setIPv6TCPOptBool(DeviceInfo* info, const void* value, uint16_t mask);
uint32_t setIPv6TCPOptBool_Disable(DeviceInfo* info, const void* value, uint16_t mask);
uint32_t setISCSIOptBool(DeviceInfo* info, const void* value, uint16_t mask);

/// 1 when the pending on/off value differs from the mask's bit of iSCSIOptions, else 100.
uint32_t compareISCSIOptBool(const DeviceInfo* info, const void* value, uint16_t mask);
uint32_t compareFNK(const FW* image);
uint32_t compareISM(const FW* image);
uint32_t compareIHD(const FW* image);
uint32_t compareIDD(const FW* image);
uint32_t compareIID(const FW* image);
uint32_t compareIIR2T(const FW* image);
uint32_t compareIDSIO(const FW* image);
uint32_t compareISDPIO(const FW* image);
uint32_t compareICA(const FW* image);
uint32_t compareIBCA(const FW* image);
uint32_t compareISNACK(const FW* image);
uint32_t compareIDL(const FW* image);
uint32_t compareISL(const FW* image);

/// Diagnostic print of an image to standard output; 1 without image, else 0.
uint32_t exposeIFW(RVXGT_HANDLE device, const FW* image, const char* label);

/// Names of an address state byte (0 to 6) and of a default-router state byte (0 to 4). A state
/// beyond its table is shown as its number.
inline constexpr const char* IP_ADDR_STATE_STRING[] = {
    "Unconfigured", "Invalid", "Acquiring", "Tentative", "Deprecated", "Valid", "Disabling"};
inline constexpr const char* DEFAULT_ROUTER_STATE_STRING[] = {
    "No router", "Router configured", "Reserved", "Router advertised", "Router stale"};
/// Writes the state's name, or its number beyond the table, into `text` (kParamGetTextSize).
void formatAddressState(uint8_t state, char* text);
void formatRouterState(uint8_t state, char* text);

// Link rows: the record is the port's hbaEntry_t; each write raises linkConfigModified; 0, or 100
// with the word untouched while the row holds no value.
uint32_t AUTONEGtoPort(void* hba, uint32_t mode);
uint32_t getAUTONEG(void* hba, char* text);
/// Speed codes of the Link_Speed value.
enum LinkSpeedCode : int32_t {
  kLinkCode100 = 1,
  kLinkCode10 = 2,
  kLinkCode1000 = 3,
  kLinkCode10000 = 4,
  kLinkCodeAll = 5,
};
uint32_t LNKSPDtoPort(void* hba, uint32_t mode);
uint32_t getLNKSPD(void* hba, char* text);
uint32_t FLOWCONTROLtoPort(void* hba, uint32_t mode);
uint32_t getFLOWCONTROL(void* hba, char* text);

// Callbacks with rules of their own (the record is the port's FW image).
/// The IPv4 enable rows find their port as the port being edited (the current port): all bits set
/// without a port or on the wrong model, else the bit 0x8000 of IPOptions.
uint32_t ENABLE_IPV4toIFW(void* image, uint32_t mode);
uint32_t getENABLE_IPV4(void* image, char* text);
uint32_t ENABLE_J327IPV4toIFW(void* image, uint32_t mode);
uint32_t getENABLE_J327IPV4(void* image, char* text);
uint32_t getENABLE_IPV6(void* image, char* text);
/// J327 only through its check; 103 without a current port. Get reads the setting by the current
/// port's model (J339: the adapter-level bit; J315: addFWOptions; others: TCPOptions bit 15).
uint32_t AFDACKtoIFW(void* image, uint32_t mode);
uint32_t getAFDACK(void* image, char* text);
/// 100 while ZIO is unsupported (checkIfZIOSupported).
uint32_t ZIOEtoIFW(void* image, uint32_t mode);
uint32_t ZIOtoIFW(void* image, uint32_t mode);
/// 100 on second-generation ports (suppress_4_Gen2Chip).
uint32_t ETtoIFW(void* image, uint32_t mode);
/// 100 unless the current port is second-generation; all bits set without value or image.
uint32_t K7KWINSIZtoIFW(void* image, uint32_t mode);
uint32_t getK7KWINSIZ(void* image, char* text);
/// Value 3 sets bits 0-1, 2 and 1 replace them, others clear them; 0.
uint32_t IERtoIFW(void* image, uint32_t mode);
/// On 9000, off 1500, other values 100; on while EthernetMTU is not 1500.
uint32_t LRGFRMtoIFW(void* image, uint32_t mode);
uint32_t getLRGFRM(void* image, char* text);
/// The interface identifier (value bytes 8 to 15); get writes fe80:: with it.
uint32_t IPLLtoIFW(void* image, uint32_t mode);
uint32_t getIPLL(void* image, char* text);
/// The port's three IPv6 addresses as text (at least kIPv6TextSize bytes) from an
/// initialise-firmware image: the link-local address (fe80:: with the image's interface
/// identifier; the parser's code when fe80:: cannot be parsed) and routable addresses 0 and 1.
/// 0; 100 without image or text.
uint32_t getIPv6AD_LLINK(void* image, char* text);
uint32_t getIPv6AD_ROUTABLE0(void* image, char* text);
uint32_t getIPv6AD_ROUTABLE1(void* image, char* text);
/// Secondary_IP_Address has no field: 100.
uint32_t SIPADtoIFW(void* image, uint32_t mode);
/// The DNS and secondary-address rows show an empty value.
uint32_t getEmptyText(void* image, char* text);
/// A missing image or value gives 0 and no change.
uint32_t TCPDHCPtoIFW(void* image, uint32_t mode);
uint32_t getTCPDHCP(void* image, char* text);
/// Display-only rows: write nothing, 0; get the state name or ACBVersion.
uint32_t displayOnlytoIFW(void* image, uint32_t mode);
uint32_t getIPV4IPSTATE(void* image, char* text);
uint32_t getIPV6LLIPSTATE(void* image, char* text);
uint32_t getIPV6ADDR0STATE(void* image, char* text);
uint32_t getIPV6ADDR1STATE(void* image, char* text);
uint32_t getIPV6DRSTATE(void* image, char* text);
uint32_t getACBV(void* image, char* text);
