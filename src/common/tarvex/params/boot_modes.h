// The boot modes of DHCP-capable boot code: the line each has in the mode menu, the bits it
// stores, and the rule by which a port's IPv4 DHCP setting and OEM card kind allow it. The boot
// dialogs, the command line and the option check of the mode all read this one table.
#pragma once

#include <cstdint>
#include <span>

#include "ports/port_record.h"

/// What a boot mode needs of the port.
enum class BootModeNeeds : uint8_t {
  kNothing,   ///< always allowed
  kPortDhcp,  ///< the port obtains its IPv4 address by DHCP
  kUxtCard,   ///< a UXT OEM adapter
};

/// One boot mode of DHCP-capable boot code.
struct bootcodeMode_t {
  uint32_t mode;         ///< the number the user chooses
  const char* menuText;  ///< its line in the mode menu, without the line end
  uint16_t flagsMode;    ///< bits 8-15 of `Flags`
  uint16_t rootPath;     ///< `UseRequireRootPath`
  BootModeNeeds needs;
};

/// Modes 1 to 7, in order.
std::span<const bootcodeMode_t> bootcodeModes();
/// The row of `mode`; null outside 1 to 7.
const bootcodeMode_t* bootcodeModeOf(uint32_t mode);
/// 0 when boot mode `mode` is allowed with the port's IPv4 DHCP (`dhcpOn`) on a UXT OEM adapter
/// (`uxtCard`) or another one, else 100.
int32_t validateBotcodeUserInput(uint32_t dhcpOn, uint32_t uxtCard, uint32_t mode);
/// 1 when the port obtains its IPv4 address by DHCP, else 0 (also without its image).
uint32_t bootcodePortDhcpOn(const hbaEntry_t* hba);
