// The command-line edits of a port's boot targets and DHCP IDs, and the display of the port's
// boot-code copy.
#include "adapter/boot_settings.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "adapter/boot_code.h"
#include "api/boot_api.h"
#include "base/text.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "ports/version_gates.h"
#include "support/hba_utils.h"

namespace {

constexpr int32_t kNoInstance = -1;

// `BootcodeValid`: the boot code the port reports.
constexpr uint8_t kBootcodeBios = 1;
// Upper end of the reported range that starts at kBootcodeBios. The value 2 between them has no
// constant and is shown as "FCode".
constexpr uint8_t kBootcodeUefi = 3;
constexpr uint8_t kBootcodeNoHostSupport = 13;
constexpr uint8_t kBootcodeNotReadable = 14;
constexpr uint8_t kBootcodeUnsupportedVersion = 15;

constexpr uint16_t kModeShift = 8;
// Two bits that must both be set to count: 0xC0 passes the test in printMode, 0x80 alone does not.
// The same holds for kVendorOn.
constexpr uint16_t kRootPathOn = 0xC0;
constexpr uint16_t kVendorOn = 0x600;

bool bootcodeReported(uint8_t valid) { return valid >= kBootcodeBios && valid <= kBootcodeUefi; }

/// The record of `instance`, or null for no port or instance -1.
hbaEntry_t* portOf(uint32_t instance) {
  // Callers pass the instance unsigned, so "no port" arrives as 0xFFFFFFFF and is turned back into
  // -1 for this test.
  if (static_cast<int32_t>(instance) == kNoInstance) return nullptr;
  return HBA_getHBA(static_cast<int32_t>(instance));
}

// The counterpart of portOf for functions that are handed a record instead of an instance.
bool usable(const hbaEntry_t* hba) { return hba != nullptr && hba->tableInst != kNoInstance; }

// The member pointers let one body serve both targets. They must name the ID and the LUN of the
// same target, as the two callers do; nothing is changed when the port or its boot code is
// refused.
int32_t clearTarget(uint32_t instance, uint8_t BootcodeData::*target, uint64_t BootcodeData::*lun) {
  hbaEntry_t* hba = portOf(instance);
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  BootcodeData& data = hba->BootcodeInfo.BootcodeData;
  if (checkBootcodeSupport(&data) != CORE_STATUS_GOOD) return CORE_ERR_NOT_SUPPORTED;
  data.*target = 0;
  data.*lun = 0;
  hba->BootcodeInfo.modified = 1;
  return CORE_STATUS_GOOD;
}

// The member pointers choose the ID and its length field, which must belong together. Null text is
// stored like empty text, with length 0, and the display then shows no ID.
int32_t storeId(hbaEntry_t* hba, const char* text, char (BootcodeDhcpData::*field)[12],
                uint8_t BootcodeDhcpData::*length, uint32_t limit) {
  if (!usable(hba)) return CORE_ERR_NO_HBA;
  if (checkBootcodeSupport(&hba->BootcodeInfo.BootcodeData) != CORE_STATUS_GOOD)
    return CORE_ERR_NOT_SUPPORTED;
  BootcodeDhcpData& dhcp = hba->BootcodeInfo.BootcodeDhcpData;
  std::string_view value = text != nullptr ? std::string_view(text) : std::string_view();
  // The option checks bound the text; a longer one is cut so the length never exceeds it.
  if (value.size() > limit) value = value.substr(0, limit);
  copyText(dhcp.*field, value);
  // Taken from the cut value, so text and length agree: with a limit of 8, a 10-character text is
  // stored as its first 8 characters with length 8.
  dhcp.*length = static_cast<uint8_t>(value.size());
  hba->BootcodeInfo.modified = 1;
  return CORE_STATUS_GOOD;
}

/// The mode text and number of DHCP-capable boot code; DHCP forms that do not match a mode are
/// warned about.
void printMode(const hbaEntry_t* hba, const char* kind) {
  const BootcodeData& data = hba->BootcodeInfo.BootcodeData;
  const uint16_t rootPath = hba->BootcodeInfo.BootcodeDhcpData.UseRequireRootPath;
  // Both bits are required. A value of 0x6C0 turns on root and vendor, 0x600 just vendor, and 0xC0
  // just root.
  const bool root = (rootPath & kRootPathOn) == kRootPathOn;
  const bool vendor = (rootPath & kVendorOn) == kVendorOn;
  const bool uxt = isUXTCard(hba) != 0;
  // Flags of 0x0234 give style 2, the DHCP family, whose exact mode depends on the root and vendor
  // bits.
  const uint32_t style = data.Flags >> kModeShift;
  // Declared outside the switch because `text` may point into it until the line is printed; the
  // local buffer is gone by then.
  std::string unknown;
  const char* text = nullptr;
  uint32_t mode = 0;
  bool warn = false;
  switch (style) {
    case 0:
      text = "Disabled", mode = 1;
      break;
    case 1:
      text = "Manual", mode = 2;
      break;
    case 3:
      text = "System Mode", mode = 7;
      break;
    case 2:
      // The case with both must come first, since the vendor test alone would also accept it and
      // report mode 4 instead of 5.
      if (root && vendor) {
        text = "DHCP-Auto", mode = 5;
      } else if (vendor) {
        text = "DHCP-Vendor ID", mode = 4;
      } else if (root && !uxt) {
        text = "DHCP-Root Path", mode = 3;
      } else {
        text = uxt ? "DHCP (?\?)" : "DHCP (?)", warn = true;
      }
      break;
    case 4:
      if (uxt && root && vendor) {
        // Mode 6 needs the UXT card and both groups of bits; anything else with this style is
        // shown with a question mark and number 0.
        text = "Auto", mode = 6;
      } else {
        text = "Auto (?)";
      }
      break;
    default: {
      // Large enough: the style is the high byte of a 16-bit field, so at most 255, and the
      // longest text has 14 characters.
      char buffer[32];
      snprintf(buffer, sizeof buffer, "%s %d", "Unknown - ", static_cast<int32_t>(style));
      unknown = buffer;
      text = unknown.c_str();
    }
  }
  if (warn) {
    LOG_WARNING("%s Mode: %s (0x%x)\n", kind, text, mode);
  } else {
    PRINT("%s Mode: %s (0x%x)\n", kind, text, mode);
  }
}

void printTargets(const BootcodeData& data, const char* kind) {
  // The set bit decides, not a nonzero byte, because slot 0 is a valid target. The mask then
  // removes that bit to leave the slot number.
  if ((data.PriID & kBootTargetSet) != 0) {
    PRINT("%s Primary Target ID:   %-3d   LUN: %-3d\n", kind, data.PriID & kBootTargetSlotMask,
          static_cast<uint32_t>(data.PriLUN));
  } else {
    PRINT("%s Primary Target ID:   NA   \n", kind);
  }
  if ((data.SecID & kBootTargetSet) != 0) {
    PRINT("%s Secondary Target ID: %-3d   LUN: %-3d\n", kind, data.SecID & kBootTargetSlotMask,
          static_cast<uint32_t>(data.SecLUN));
  } else {
    PRINT("%s Secondary Target ID: NA   \n", kind);
  }
}

// Returns the pointer it was given, so the text behind it must outlive the use of the result.
const char* textOrNa(const char* text) { return text != nullptr && text[0] != '\0' ? text : "NA"; }

void printVersions(const hbaEntry_t* hba, const char* kind) {
  const BootcodeData& data = hba->BootcodeInfo.BootcodeData;
  // Second-generation models are asked for their three versions at display time; the others show
  // the version text already in the copy.
  if (CORE_IsiSCSIGen2ChipSupported(static_cast<int32_t>(hba->hbaModel)) != 0) {
    const int32_t rc = CORE_STATUS_GOOD;
    LOG_TRACE("inst %d About to call RVGetiSCSIBootVersions (rc=0x%x)\n", hba->tableInst, rc);
    BootVersions versions{};
    const RVXGT_STATUS status = RVGetiSCSIBootVersions(hba->device, &versions);
    LOG_TRACE("inst %d Call RVGetiSCSIBootVersions rvxret=0x%x (rc=0x%x)\n", hba->tableInst, status,
              rc);
    // A failed query is not reported as an error: all three lines are still printed, each with
    // "NA".
    const bool ok = status == RVXGT_NONE;
    PRINT("%s BIOS Version = %s\n", kind, ok ? stringOf(versions.Bios).c_str() : "NA");
    PRINT("%s FCode Version = %s\n", kind, ok ? stringOf(versions.FCode).c_str() : "NA");
    PRINT("%s EFI Version = %s\n", kind, ok ? stringOf(versions.Efi).c_str() : "NA");
    return;
  }
  // The temporary string lives until the end of the full expression, which covers the use of the
  // pointer that textOrNa hands back.
  PRINT("%s Full Version: %s\n", kind, textOrNa(stringOf(data.FullVersion).c_str()));
}

}  // namespace

const char* getBootcodeString(const hbaEntry_t* hba) {
  // A null record is treated as value 0 and so falls through to "FCode", as does every value other
  // than 1 and 3.
  const uint8_t valid = hba != nullptr ? hba->BootcodeInfo.BootcodeData.BootcodeValid : 0;
  if (valid == kBootcodeUefi) return "UEFI";
  if (valid == kBootcodeBios) return "BIOS";
  return "FCode";
}

int32_t hbaBootcode_UnSetPri_cl(uint32_t instance) {
  return clearTarget(instance, &BootcodeData::PriID, &BootcodeData::PriLUN);
}

int32_t hbaBootcode_UnSetSec_cl(uint32_t instance) {
  return clearTarget(instance, &BootcodeData::SecID, &BootcodeData::SecLUN);
}

int32_t hbaBootcode_SetVendorID_cl(hbaEntry_t* hba, const char* text) {
  return storeId(hba, text, &BootcodeDhcpData::VendorID, &BootcodeDhcpData::VendorIDLength,
                 kVendorIdChars);
}

int32_t hbaBootcode_SetAltClientID_cl(hbaEntry_t* hba, const char* text) {
  return storeId(hba, text, &BootcodeDhcpData::AltClientID, &BootcodeDhcpData::AltClientIDLength,
                 kClientIdChars);
}

// 0 means found and 1 means not found, so the result reads like an error code. A null list or a
// count of 0 gives 1.
int32_t checkLunNum(uint32_t lun, uint32_t count, const LUNENTRY* luns) {
  if (luns == nullptr) return 1;
  for (uint32_t i = 0; i < count; ++i) {
    if (luns[i].LunNum == lun) return 0;
  }
  return 1;
}

// The results go through pointers so that the caller chooses which target is set and which mark is
// raised. They are written after every check has passed, so a refusal leaves them untouched.
int32_t hbaBootcode_SetXXTgtLun_cl(hbaEntry_t* hba, uint32_t slot, uint32_t lun, int32_t* modified,
                                   uint8_t* target, uint64_t* lunField) {
  if (!usable(hba) || modified == nullptr || target == nullptr || lunField == nullptr)
    return CORE_ERR_NO_HBA;
  if (checkBootcodeSupport(&hba->BootcodeInfo.BootcodeData) != CORE_STATUS_GOOD)
    return CORE_ERR_NOT_SUPPORTED;
  // The target byte holds slots 0 to 127; a higher slot would name another target.
  if (slot >= kBootTargetSlots) return CORE_ERR_TGT_INV;
  // The target table is loaded on first need. It is tested again after the call because the entry
  // lookup below needs the table itself, not just a good status.
  if (!hba->TgtTbl) {
    const RVXGT_STATUS loaded = HBA_LoadDDBs(static_cast<uint32_t>(hba->tableInst), 'r');
    if (loaded != RVXGT_NONE || !hba->TgtTbl) return CORE_ERR_TGT_INV;
  }
  const TGTENTRY& entry = hba->TgtTbl[slot];
  // An entry without a device is an empty slot and cannot be a boot target.
  if (!entry.dev) return CORE_ERR_TGT_INV;
  // An unlisted LUN brings a message but no refusal; the target is stored all the same.
  if (checkLunNum(lun, entry.NumberOfLuns, entry.LunTbl.get()) != 0)
    PRINT("Lun information is not available for selection, proceeding anyway.\n");
  *target = static_cast<uint8_t>(kBootTargetSet | slot);
  *lunField = lun;
  *modified = 1;
  return CORE_STATUS_GOOD;
}

int32_t hbaBootcode_DisplayBootcodeByInstance(int32_t instance) {
  const hbaEntry_t* hba = instance == kNoInstance ? nullptr : HBA_getHBA(instance);
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  LOG_TRACE("inst %d in hbaBootcode_DisplayBootcodeByInstance", instance);
  const BootcodeData& data = hba->BootcodeInfo.BootcodeData;
  // A port without reported boot code gets one explaining line and a good status; just a missing
  // port is an error.
  if (!bootcodeReported(data.BootcodeValid)) {
    switch (data.BootcodeValid) {
      case kBootcodeUnsupportedVersion:
        PRINT("The FCode (%d.%d) version loaded is not supported by this application.\n",
              data.MajorVer, data.MinorVer);
        break;
      case kBootcodeNotReadable:
        PRINT("The FW version loaded (%s) does not permit the FCode to be reported.\n",
              iutils_get_trimmed_fw_version(hba->PortalInfo.FWVersion));
        break;
      case kBootcodeNoHostSupport:
        PRINT("This HW platform does not support a FCode.\n");
        break;
      default:
        PRINT("FCode is not loaded on this Port.\n");
    }
    return CORE_STATUS_GOOD;
  }
  const char* kind = getBootcodeString(hba);
  // The check gives 0 for DHCP-capable boot code. That decides between the mode line and the plain
  // enabled line, and whether the IDs are shown.
  const bool dhcpCapable = hbaVersionCheck_BootcodeDhcp(hba) == 0;
  if (dhcpCapable) {
    printMode(hba, kind);
  } else {
    PRINT("%s Enabled: %s\n", kind, hbaBootcode_IsEnabled(hba) != 0 ? "True" : "False");
  }
  printTargets(data, kind);
  if (dhcpCapable) {
    const BootcodeDhcpData& dhcp = hba->BootcodeInfo.BootcodeDhcpData;
    // The length is tested first because clearing an ID in the dialog leaves its old text in the
    // copy; without the test that text would still be shown.
    const std::string vendor = dhcp.VendorIDLength != 0 ? stringOf(dhcp.VendorID) : std::string();
    const std::string client =
        dhcp.AltClientIDLength != 0 ? stringOf(dhcp.AltClientID) : std::string();
    PRINT("%s Vendor ID = %s\n", kind, vendor.c_str());
    PRINT("%s Alt Client ID = %s\n", kind, client.c_str());
  }
  // The minor version is padded to two digits, so major 3 and minor 5 print as 3.05.
  PRINT("%s Version: %d.%02d\n", kind, data.MajorVer, data.MinorVer);
  printVersions(hba, kind);
  return CORE_STATUS_GOOD;
}
