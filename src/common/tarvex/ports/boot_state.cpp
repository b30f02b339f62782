// Whether a port boots from SAN: old-style boot code by its two flag bits, DHCP-capable boot
// code by the mode in the high byte of its flags, FCoE boot by the adapter's boot ports.
#include "ports/boot_state.h"

#include "core/trace.h"
#include "ports/version_gates.h"

namespace {

// `BootcodeValid` values of boot code the port reports.
constexpr uint8_t kBootcodeBios = 1;
constexpr uint8_t kBootcodeUefi = 3;

// DHCP-capable boot code keeps its mode in the high byte of the flags.
constexpr uint16_t kModeShift = 8;

bool bootcodeReported(uint8_t valid) { return valid >= kBootcodeBios && valid <= kBootcodeUefi; }

}  // namespace

int32_t hbaBootcode_IsEnabled_iSCSI(const hbaEntry_t* hba) {
  if (hba == nullptr) return 0;
  const BootcodeData& data = hba->BootcodeInfo.BootcodeData;
  LOG_TRACE("inst %d boot code flags 0x%x valid %u\n", hba->tableInst, data.Flags,
            data.BootcodeValid);
  if (!bootcodeReported(data.BootcodeValid)) {
    LOG_AT(TraceLevel::Low, "inst %d boot code not reported: not enabled\n", hba->tableInst);
    return 0;
  }
  if (hbaVersionCheck_BootcodeDhcp(hba) != 0) {
    const int32_t on =
        (data.Flags & kOldStyleBootEnabled) != 0 && (data.Flags & kOldStyleBiosDisabled) == 0;
    LOG_AT(TraceLevel::Low, "inst %d old-style boot code: enabled=%d\n", hba->tableInst, on);
    return on;
  }
  const int32_t on = (data.Flags >> kModeShift) != 0 ? 1 : 0;
  LOG_AT(TraceLevel::Low, "inst %d boot mode %u: enabled=%d\n", hba->tableInst,
         static_cast<uint32_t>(data.Flags >> kModeShift), on);
  return on;
}

int32_t hbaBootcode_IsEnabled(const hbaEntry_t* hba) {
  if (hba == nullptr) return 0;
  return hbaBootcode_IsEnabled_iSCSI(hba) == 1 || hba->BootcodeInfo.BootcodeData.FCoEBootPorts != 0
             ? 1
             : 0;
}
