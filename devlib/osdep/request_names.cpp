// Display names of the driver requests, for reading a trace.
#include <array>
#include <span>

#include "base/text.h"
#include "base/trace.h"
#include "osdep/ext_ioctl.h"

namespace {

struct RequestName {
  uint32_t number;  ///< the code less kRequestBase
  const char* name;
  std::span<const char* const> subcodes;  ///< from subcode 1
};

constexpr const char* kQuerySubcodes[] = {
    "HBA iSCSI Node",
    "iSCSI Portal",
    "Disc iSCSI Node",
    "Disc iSCSI Portal",
    "Disc iSCSI Lun",
    "Driver",
    "FW",
    "Chip",
};
constexpr const char* kGetDataSubcodes[] = {
    "General Statistics", "iSCSI Statistics", "DDB", "InitFW", "InitFW Defaults", "DDB Defaults",
};
constexpr const char* kSetDataSubcodes[] = {
    "Reset General Stats",
    "Reset iSCSI Stats",
    "Set DDB",
    "Set InitFW",
};
constexpr const char* kGetFlashSubcodes[] = {"Get FLASH"};
constexpr const char* kSetFlashSubcodes[] = {"Set FLASH"};

constexpr auto kRequestNames = std::to_array<RequestName>({
    {0, "Query", kQuerySubcodes},
    {1, "Reg AEN"},
    {2, "Get AEN"},
    {3, "Get Data", kGetDataSubcodes},
    {4, "Set Data", kSetDataSubcodes},
    {5, "Send SCSI Passthru"},
    {6, "Send iSCSI Passthru"},
    {16, "INT Get Data", kGetFlashSubcodes},
    {17, "INT Set Data", kSetFlashSubcodes},
    {18, "Diag Ping"},
    {19, "Diag Loopback"},
    {20, "HBA Reset"},
    {21, "Copy FW FLASH"},
    {22, "Logout iSCSI"},
    {23, "FW Passthru"},
    {42, "HBA Command Driver Create FW Mini-Dump"},
});

void store(char* text, size_t size, const char* name) {
  if (text != nullptr) copyText(std::span(text, size), name);
}

}  // namespace

void translateIoctlCmds(uint32_t code, uint32_t subcode, char* codeText, size_t codeSize,
                        char* subcodeText, size_t subcodeSize) {
  const char* name = "Unknown";
  const char* subcodeName = "Unknown SubCode";
  for (const RequestName& request : kRequestNames) {
    if (code < kRequestBase || code - kRequestBase != request.number) continue;
    name = request.name;
    if (subcode >= 1 && subcode <= request.subcodes.size()) {
      subcodeName = request.subcodes[subcode - 1];
    }
  }
  store(codeText, codeSize, name);
  store(subcodeText, subcodeSize, subcodeName);
}
