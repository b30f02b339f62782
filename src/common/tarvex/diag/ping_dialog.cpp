// The ping dialogue of the port diagnostic menu and the checks of its attempt count and packet
// size.
#include "diag/ping_dialog.h"

#include <cstring>

#include "adapter/ping.h"
#include "base/firmware_records.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "support/address_text.h"
#include "support/ipv6_text.h"

namespace {

// Every prompt read through readDigits uses this size, and readDigits hands it to ui_readUserInput
// without seeing the real array, so a buffer passed to it must have at least this room.
constexpr uint32_t kAnswerSize = 64;

/// The value of the leading decimal digits of a text the caller has bounded in length.
int32_t leadingDigits(const char* text) {
  // The sum is a signed 32-bit value, so callers keep the text short: at most seven characters for
  // a count, five for a packet size and two for a source choice. "12ab" gives 12, and a text
  // without a leading digit gives 0.
  int32_t value = 0;
  for (const char* at = text; *at >= '0' && *at <= '9'; ++at) value = value * 10 + (*at - '0');
  return value;
}

/// Reads an answer that must be all digits: 0 with the text in `answer`, else 100 after the
/// digits message. An empty answer is left to the caller when `emptyAllowed`.
uint32_t readDigits(const char* prompt, char* answer, bool emptyAllowed) {
  PRINT("%s", prompt);
  if (ui_readUserInput(answer, kAnswerSize) != 0) return CORE_ERR_INV;
  // Tested before the digit check, so that an allowed empty answer brings no digits message; the
  // caller then supplies its own default.
  if (emptyAllowed && answer[0] == '\0') return CORE_STATUS_GOOD;
  if (CORE_verifyNumStr(answer) != 0) {
    PRINT("Only digits are allowed\n");
    return CORE_ERR_INV;
  }
  return CORE_STATUS_GOOD;
}

// Looks at the first four bytes only, the IPv4 part of the larger address buffer.
bool allBytesAre(const uint8_t* bytes, uint8_t value) {
  for (int at = 0; at < 4; ++at) {
    if (bytes[at] != value) return false;
  }
  return true;
}

/// The IPv6 source question: 0 with the flag word, else 100.
uint32_t readSourceFlag(uint32_t* flag) {
  char answer[kAnswerSize];
  const uint32_t read = readDigits(
      "Which IPv6 address should be used as the source:\n\t0 = Don't Care\n\t1 = Link Local\n"
      "\t2 = Address 0\n\t3 = Address 1\nEnter Choice:",
      answer, true);
  if (read != 0) return read;
  if (answer[0] == '\0') {
    *flag = V6_ADDRESS_FLAG[0];
    return CORE_STATUS_GOOD;
  }
  // Leading zeros name the same choice; past them, a long run of digits is out of range anyway
  // and is not summed, so that it cannot overflow.
  const char* digits = answer;
  while (digits[0] == '0' && digits[1] != '\0') ++digits;
  // "0002" is cut to "2" and picks entry 2, and "0000" keeps its last zero and picks entry 0. "12"
  // is summed and refused by the table size, while "123" becomes -1 without being summed.
  const int32_t choice = strlen(digits) > 2 ? -1 : leadingDigits(digits);
  if (choice < 0 || static_cast<size_t>(choice) >= V6_ADDRESS_FLAG.size()) {
    PRINT("Invalid selection\n");
    return CORE_ERR_INV;
  }
  *flag = V6_ADDRESS_FLAG[static_cast<size_t>(choice)];
  return CORE_STATUS_GOOD;
}

}  // namespace

int32_t HBADIAG_validate_pingCountNumber_Numeric(int32_t count) {
  if (count >= kPingCountMin && count <= kPingCountMax) return CORE_STATUS_GOOD;
  PRINT("Ping Count allowed range: %d ... %d\n", kPingCountMin, kPingCountMax);
  return CORE_ERR_INV;
}

int32_t HBADIAG_validate_pingCountNumber(const char* text) {
  // The length limit counts characters, not value: "0000005" passes as 5, but "00000005" is
  // refused. With at most seven digits the sum stays at or below 9999999, which fits the int32_t
  // of leadingDigits.
  if (text == nullptr || text[0] == '\0' || strlen(text) >= kPingCountTextLimit) {
    PRINT("Ping Count allowed range: %d ... %d\n", kPingCountMin, kPingCountMax);
    return CORE_ERR_INV;
  }
  return HBADIAG_validate_pingCountNumber_Numeric(leadingDigits(text));
}

int32_t HBADIAG_valideat_pingPacketSize_Numeric(int32_t size) {
  if (size >= kPingPacketSizeMin && size <= kPingPacketSizeMax) return CORE_STATUS_GOOD;
  PRINT("Packet Size allowed range: %d ... %d\n", kPingPacketSizeMin, kPingPacketSizeMax);
  return CORE_ERR_INV;
}

int32_t HBADIAG_valideat_pingPacketSize(const char* text) {
  // At most five characters get through, so the largest value summed is 99999, which the range
  // check then refuses.
  if (text == nullptr || text[0] == '\0' || strlen(text) >= kPingPacketSizeTextLimit) {
    PRINT("Packet Size allowed range: %d ... %d\n", kPingPacketSizeMin, kPingPacketSizeMax);
    return CORE_ERR_INV;
  }
  return HBADIAG_valideat_pingPacketSize_Numeric(leadingDigits(text));
}

uint32_t HBADIAG_Ping() {
  const int32_t instance = HBA_getCurrentInstance();
  // Carries the first failure through the dialogue: each later step runs only while it is 0, so a
  // refused answer skips the remaining questions and the ping but still reaches the pause at the
  // end.
  uint32_t result = CORE_STATUS_GOOD;
  if (hba_isPingFeatureSupportedAtOPXAPILevel() == RVXGT_COMMAND_NOT_SUPPORTED) {
    PRINT("Feature not supported for this operating system version.\n");
    LOG_TRACE("OPXAPI RELATED: Ping feature suppressed at OPXAPI level.\n");
    return CORE_STATUS_GOOD;
  }
  const hbaEntry_t* hba = HBA_getHBA(instance);
  if (hba == nullptr) return CORE_ERR_NO_HBA;

  char text[kPingAddressTextSize + 1];
  PRINT("Enter an IP Address:");
  if (ui_readUserInput(text, sizeof text) != 0) result = CORE_ERR_INV;
  uint8_t address[kAddressBytes]{};
  if (result == 0 && IPv4addStrToUint(text, address) == 0 &&
      (allBytesAre(address, 0) || allBytesAre(address, 0xFF))) {
    PRINT("Invalid IP address\n");
    return CORE_ERR_INV;
  }
  if (result == 0) result = IPaddStrToUint(text, address, 0);

  int32_t count = kPingCountMin;
  if (result == 0) {
    char answer[kAnswerSize];
    result = readDigits("Enter the number of PING attempts to make:", answer, false);
    if (result == 0) {
      result = static_cast<uint32_t>(HBADIAG_validate_pingCountNumber(answer));
      // Converted only after the check has passed, from the same text and by the same function, so
      // the value used is the value checked.
      if (result == 0) count = leadingDigits(answer);
    }
  }

  uint16_t packetSize = kPingPacketSizeNoAcb;
  if (result == 0 && hba->IFW != nullptr && hba->IFW->acbSupported == 1) {
    char answer[kAnswerSize];
    result = readDigits("Enter the packet size in bytes for the PING [32]:", answer, true);
    if (result == 0 && answer[0] == '\0') {
      packetSize = kPingPacketSizeDefault;
    } else if (result == 0) {
      result = static_cast<uint32_t>(HBADIAG_valideat_pingPacketSize(answer));
      // The cast loses nothing, as the check has limited the value to 64000 and a uint16_t holds
      // up to 65535.
      if (result == 0) packetSize = static_cast<uint16_t>(leadingDigits(answer));
    }
  }

  uint16_t type = kAddressIPv4;
  uint32_t flag = V6_ADDRESS_FLAG[0];
  if (result == 0) {
    int32_t error = 0;
    uint8_t scratch[kAddressBytes]{};
    // The scratch buffer takes this call's output, so the address parsed above for HBA_Ping is not
    // overwritten.
    const int32_t isIPv6 = ipv6addr_IsIPv6Address(text, &error, scratch);
    if (hba->IPv6Supported != 0) {
      if (isIPv6 == 1) {
        type = kAddressIPv6;
        result = readSourceFlag(&flag);
      }
    } else if (isIPv6 == 1 && error == 0) {
      LOG_WARNING("Unexpected IPv6 address for selected adapter\n");
      result = CORE_ERR_IP_ADD_INV;
    }
  }

  if (result == 0) {
    result = HBA_Ping(static_cast<uint32_t>(instance), text, address, type,
                      static_cast<uint32_t>(count), packetSize, flag);
  }
  if (checkPause() == 0) ui_pause(nullptr);
  return result;
}
