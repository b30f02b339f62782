// The -ping switch: its positional arguments go into the option rows, and the handler checks them
// again before the port pings.
#include "adapter/ping.h"
#include "base/firmware_records.h"
#include "commands/command_frame.h"
#include "commands/diag_switches.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "diag/ping_dialog.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "support/address_text.h"
#include "support/ipv6_text.h"

namespace {

// The port, address and count are required. The size and the source may follow at the zero-based
// positions 3 and 4, so a source can only be given after a size.
constexpr uint32_t kPingArgumentsMin = 3;
constexpr uint32_t kPingArgumentsMax = 5;
constexpr uint32_t kSizeArgument = 3;
constexpr uint32_t kSourceArgument = 4;

const hbaEntry_t* optionPort() {
  return HBA_getHBA(static_cast<int32_t>(optionNumber(kOptInstance)));
}

// A port without an IFW record counts as having no control block, and only the exact value 1
// counts as having one.
bool usesControlBlock(const hbaEntry_t& hba) {
  return hba.IFW != nullptr && hba.IFW->acbSupported == 1;
}

/// The packet size argument or its default into -PSIZE: 0, else 100 after the message.
uint32_t storePacketSize(const hbaEntry_t& hba, uint32_t count, char** arguments) {
  if (!usesControlBlock(hba)) {
    // Three arguments pass and leave the -PSIZE row alone; a fourth is refused because this port
    // cannot take a size.
    if (count <= kSizeArgument) return CORE_STATUS_GOOD;
    LOG_ERROR(
        "Too many parameters. ACB is not supported for this card,\nso packet size is not "
        "allowed.\nCurrent firmware and drivers are needed for ACB support.\n");
    return CORE_ERR_INV;
  }
  // The default is kept as text so that it goes through the same store and check as a typed size.
  const char* size = "32";
  if (count > kSizeArgument) {
    size = arguments[kSizeArgument];
    if (HBADIAG_valideat_pingPacketSize(size) != 0) return CORE_ERR_INV;
  }
  // The store must come first: checkPacketSize takes no argument, so the value has to be in the
  // row before it runs.
  if (storeOptionText(kOptPacketSize, size) != 0 || checkPacketSize() != 0) {
    LOG_ERROR("Invalid pocket size\n");
    return CORE_ERR_INV;
  }
  return CORE_STATUS_GOOD;
}

/// The IPv6 source choice or its default into -V6ADDRFLAG on IPv6 ports: 0, else 100.
uint32_t storeSource(const hbaEntry_t& hba, uint32_t count, char** arguments) {
  // On a port without IPv6 a fifth argument is ignored here, not refused.
  if (hba.IPv6Supported == 0) return CORE_STATUS_GOOD;
  // The default "0" makes pingValues pick the first entry of V6_ADDRESS_FLAG.
  const char* source = count > kSourceArgument ? arguments[kSourceArgument] : "0";
  if (storeOptionText(kOptV6AddressFlag, source) != 0 || checkv6AddressFlag() != 0) {
    LOG_ERROR("Invalid IPv6 source address\n");
    return CORE_ERR_INV;
  }
  return CORE_STATUS_GOOD;
}

/// The values of the option rows checked again: 0 with the ping's arguments, else 100.
uint32_t pingValues(const hbaEntry_t& hba, const char* text, uint8_t* address, uint16_t* type,
                    int32_t* count, uint16_t* size, uint32_t* flag) {
  if (text == nullptr || paramTable[kOptCount].value == nullptr) return CORE_ERR_INV;
  const int64_t attempts = optionNumber(kOptCount);
  // The range is tested on the 64-bit number before it is narrowed, so a huge count cannot wrap
  // into the allowed range.
  if (attempts < kPingCountMin || attempts > kPingCountMax ||
      HBADIAG_validate_pingCountNumber_Numeric(static_cast<int32_t>(attempts)) != 0) {
    return CORE_ERR_INV;
  }
  *count = static_cast<int32_t>(attempts);
  *size = kPingPacketSizeNoAcb;
  if (usesControlBlock(hba)) {
    const int64_t bytes = optionNumber(kOptPacketSize);
    // As with the count, the limits are applied before the cast to 16 bits. Ports without a
    // control block skip this and keep kPingPacketSizeNoAcb.
    if (paramTable[kOptPacketSize].value == nullptr || bytes < kPingPacketSizeMin ||
        bytes > kPingPacketSizeMax) {
      return CORE_ERR_INV;
    }
    *size = static_cast<uint16_t>(bytes);
  }
  *flag = V6_ADDRESS_FLAG[0];
  int32_t error = 0;
  uint8_t scratch[kAddressBytes]{};
  if (hba.IPv6Supported == 0) {
    // Only the answer matters here; the parsed bytes in scratch are dropped, and address is filled
    // further down.
    if (ipv6addr_IsIPv6Address(text, &error, scratch) == 1 && error == 0) {
      LOG_ERROR("Unexpected IPv6 address for selected adapter instance\n");
      return CORE_ERR_INV;
    }
  } else if (paramTable[kOptV6AddressFlag].value != nullptr) {
    const int64_t choice = optionNumber(kOptV6AddressFlag);
    // A choice outside the table is not refused: the flag keeps the first entry that was set
    // above.
    if (choice >= 0 && choice < static_cast<int64_t>(V6_ADDRESS_FLAG.size())) {
      *flag = V6_ADDRESS_FLAG[static_cast<size_t>(choice)];
    }
  }
  int32_t found = kProtocolNone;
  // One call converts the text and reports its family. Whatever is accepted and is not IPv6 is
  // then labelled IPv4.
  if (IPaddStrToUintWithProtType(text, address, 0, &found) != 0) return CORE_ERR_INV;
  *type = found == static_cast<int32_t>(kProtocolIPv6) ? kAddressIPv6 : kAddressIPv4;
  return CORE_STATUS_GOOD;
}

}  // namespace

uint32_t cl_Ping_params(uint32_t count, char** arguments) {
  if (count < kPingArgumentsMin || count > kPingArgumentsMax) {
    LOG_ERROR("Number of parameters (%d) out of range.\n", static_cast<int>(count));
    return CORE_ERR_INV;
  }
  // Has to run before optionPort, which finds the port through the instance row.
  const uint32_t port = cl_ReqHba(count, arguments);
  if (port != 0) return port;
  const hbaEntry_t* hba = optionPort();
  if (hba == nullptr) return CORE_ERR_HBAINV;
  // The address is stored as plain text; it is parsed later, in pingValues.
  if (storeOptionText(kOptIpAddress, arguments[1]) != 0) return CORE_ERR_INV;
  // The raw argument is tested before it is stored, and checkCount then tests the stored row.
  if (HBADIAG_validate_pingCountNumber(arguments[2]) != 0) return CORE_ERR_INV;
  if (storeOptionText(kOptCount, arguments[2]) != 0 || checkCount() != 0) {
    LOG_ERROR("Invalid ping count number\n");
    return CORE_ERR_INV;
  }
  const uint32_t size = storePacketSize(*hba, count, arguments);
  if (size != 0) return size;
  return storeSource(*hba, count, arguments);
}

uint32_t cl_Ping() {
  if (cl_featureRefused(hba_isPingFeatureSupportedAtOPXAPILevel,
                        "OPXAPI RELATED: Ping feature suppressed at OPXAPI level.\n")) {
    return CORE_STATUS_GOOD;
  }
  const hbaEntry_t* hba = optionPort();
  if (hba == nullptr) return CORE_ERR_HBAINV;
  const auto* text = static_cast<const char*>(paramTable[kOptIpAddress].value);
  uint8_t address[kAddressBytes]{};
  uint16_t type = kAddressIPv4;
  int32_t count = 0;
  uint16_t size = kPingPacketSizeNoAcb;
  uint32_t flag = V6_ADDRESS_FLAG[0];
  // The locals above are only starting values; on a zero result every ping argument has been
  // filled in from the rows.
  uint32_t result = pingValues(*hba, text, address, &type, &count, &size, &flag);
  if (result != 0) {
    // A refused value or address is a failure of the command, not a lost ping.
    LOG_ERROR("Invalid IP address\n");
  } else {
    result = HBA_Ping(static_cast<uint32_t>(hba->tableInst), text, address, type,
                      static_cast<uint32_t>(count), size, flag);
  }
  // Reached after a ping and after refused values alike, but not after the two early returns
  // above.
  cl_pauseAfterCommand();
  return result;
}
