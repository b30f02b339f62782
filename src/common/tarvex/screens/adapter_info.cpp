// The adapter information screen and the active link screen of a port, and the media type and
// firmware version that the adapter list and the banner show.
#include "screens/adapter_info.h"

#include <cctype>
#include <cstring>
#include <string>

#include "access/identity.h"
#include "api/boot_api.h"
#include "base/ids.h"
#include "base/text.h"
#include "core/core_errors.h"
#include "core/core_utils.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "ports/port_version_text.h"
#include "support/hba_utils.h"

namespace {

/// Chip version names of J315 adapters, by ChipVersion.
constexpr const char* kJ315ChipVersions[] = {"0", "1", "2", "3", "3a", "4", "5", "6", "7", "8"};
constexpr const char* kNotAvailable = "Not Available";
constexpr uint16_t kMediaFiber = 2;
constexpr uint32_t kIscsiVersionChars = 4;
// Value of the port-info flag that narrows the information screen to a single port. macLines and
// HBA_display_additional_infoa_1 test it, and HBA_dispHBAInfoByInst takes it back once the screen
// is printed.
constexpr uint32_t kPortInfoRequested = 1;

// Bits of the portal's flow-control, duplex and link-speed word.
constexpr uint16_t kLinkSpeedCode10 = 0x100;
constexpr uint16_t kLinkSpeedCode100 = 0x200;
constexpr uint16_t kLinkSpeedCode1000 = 0x300;
// A second code for the same speed; speedOf reports both as 1000.
constexpr uint16_t kLinkSpeedCode1000b = 0x400;
constexpr uint16_t kLinkSpeedCode10000 = 0x800;
constexpr int32_t kTenGigabit = 10000;
constexpr int32_t kMbpsPerGbps = 1000;

bool isSecondGeneration(const hbaEntry_t* hba) {
  return CORE_IsiSCSIGen2ChipSupported(static_cast<int32_t>(hba->hbaModel)) != 0;
}

void pauseWhenAsked() {
  if (checkPause() == kParamOk) ui_pause(nullptr);
}

/// Reads a fresh chip record of the port. 0, or 99 with the device text stored for the report.
uint32_t readChip(const hbaEntry_t* hba, uint32_t instance, CHIPINFO* chip) {
  // The screens declare their chip record without an initialiser, so clearing it here gives it
  // defined contents before the device call.
  memset(chip, 0, sizeof *chip);
  LOG_TRACE("inst %d Call RVGetHbaDeviceChipPropertyiSCSI\n", instance);
  const RVXGT_STATUS status = RVGetHbaDeviceChipPropertyiSCSI(hba->device, chip);
  if (status == RVXGT_NONE) return 0;
  LOG_TRACE("inst %d RVGetHbaDeviceChipPropertyiSCSI rc=0x%x\n", instance, status);
  const char* text = RVGetErrorStringiSCSI(status);
  LOG_TRACE("inst %d errMsg=%s\n", instance, text);
  LOG_ERROR("inst %d Call RVGetErrorStringiSCSI errMsg=%s (rc=0x%x)\n", instance, text, status);
  CORE_setExtErrStr(text);
  return CORE_ERR_EXT;
}

/// "Copper", "Fiber" or "Unknown"; the board id counts only when the chip record was read.
const char* mediaText(const hbaEntry_t* hba, const CHIPINFO* chip) {
  const uint16_t type = hba->PortalInfo.Type;
  // Either source is enough for copper, and a copper board id wins even over a fiber portal type,
  // because fiber is tested only afterwards. A null `chip` leaves the decision to the portal type
  // alone.
  if (type == kMediaCopper ||
      (chip != nullptr && (chip->boardId == kBoardIdCopper || chip->boardId == kBoardIdCopper2))) {
    return "Copper";
  }
  return type == kMediaFiber ? "Fiber" : "Unknown";
}

// The number in the label counts from 1, so physical port 0 prints as "MAC Address 1". For a
// missing port the text goes to the trace only, and the screen simply has no such line.
void macLine(const hbaEntry_t* port, const char* missing) {
  if (port == nullptr) {
    LOG_TRACE("%s", missing);
    return;
  }
  PRINT("MAC Address %d            : %s\n", port->NodeInfo.PhysicalPortNumber + 1,
        getMACStr(port->PortalInfo.MacAddr));
}

// With the port-info flag set, only this port's address is printed. Otherwise the addresses come
// through the shared adapter record, so both ports appear whichever one is displayed; port0 or
// port1 may be null there, which macLine handles.
void macLines(const hbaEntry_t* hba) {
  if (getiSCSIPortInfoRequest() == kPortInfoRequested) {
    macLine(hba, "MAC Address for this port is not available\n");
    return;
  }
  const parentHBA_t* parent = hba->parent_hba;
  if (parent == nullptr) {
    LOG_TRACE("MAC Address for parent_hba is not available for this port\n");
    return;
  }
  macLine(parent->port0, "MAC Address for parent_hba->port0 is not available for this port\n");
  macLine(parent->port1, "MAC Address for parent_hba->port1 is not available for this port\n");
}

/// The leading printable characters of the four-byte iSCSI version.
std::string iscsiVersionText(const hbaEntry_t* hba) {
  std::string text;
  for (uint32_t i = 0; i < kIscsiVersionChars; ++i) {
    const unsigned char c = static_cast<unsigned char>(hba->PortalInfo.iscsiVersion[i]);
    // The field is read without relying on a terminator: the loop ends after four characters or at
    // the first unprintable byte. The bytes '1', '0', 0, 0 give "10".
    if (!isprint(c)) break;
    text += static_cast<char>(c);
  }
  return text;
}

// Converged ports are asked for their versions on each display, while other ports show the
// boot-code data already held in the record. A failed query prints "NA" on its three lines and
// does not change the screen's result.
void bootVersionLines(const hbaEntry_t* hba, uint32_t instance) {
  if (isSecondGeneration(hba)) {
    BootVersions versions{};
    LOG_TRACE("inst %d Call RVGetiSCSIBootVersions\n", instance);
    const RVXGT_STATUS status = RVGetiSCSIBootVersions(hba->device, &versions);
    LOG_TRACE("inst %d RVGetiSCSIBootVersions rc=0x%x\n", instance, status);
    const bool read = status == RVXGT_NONE;
    PRINT("BIOS Version             : %s\n", read ? stringOf(versions.Bios).c_str() : "NA");
    PRINT("FCode Version            : %s\n", read ? stringOf(versions.FCode).c_str() : "NA");
    PRINT("EFI Version              : %s\n", read ? stringOf(versions.Efi).c_str() : "NA");
    return;
  }
  const BootcodeData& boot = hba->BootcodeInfo.BootcodeData;
  PRINT("%-25s: ", "FCode Version");
  // The minor number is padded to two digits, so 1 and 4 print as 1.04, the notation that the
  // version gates also use for their thresholds.
  PRINT_RAW("%d.%02d\n", boot.MajorVer, boot.MinorVer);
  PRINT("%-25s: ", "FCode Full Version");
  PRINT_RAW("%s\n", stringOf(boot.FullVersion).c_str());
}

bool isJ315(const hbaEntry_t* hba) { return hba->hbaModel == static_cast<uint32_t>(kModelJ315); }

// For models other than J315 the returned pointer refers to the characters inside `room`, so the
// caller must keep that string alive and unchanged until the text has been printed.
const char* chipVersionText(const hbaEntry_t* hba, const CHIPINFO& chip, bool chipRead,
                            std::string& room) {
  if (!chipRead) return kNotAvailable;
  if (isJ315(hba)) {
    // The number is an index, not the name itself: 4 gives "3a" and 5 gives "4". The bound keeps
    // an unknown version, 10 or higher, from reading past the table.
    return chip.ChipVersion < std::size(kJ315ChipVersions) ? kJ315ChipVersions[chip.ChipVersion]
                                                           : kNotAvailable;
  }
  room = std::to_string(chip.ChipVersion);
  return room.c_str();
}

// The mask removes the duplex and flow-control bits that share the word, so they cannot disturb
// the match. An unknown code gives 0, which the link screen prints as 0 Mbps.
int32_t speedOf(uint16_t word) {
  switch (word & kLinkSpeedBits) {
    case kLinkSpeedCode10:
      return 10;
    case kLinkSpeedCode100:
      return 100;
    case kLinkSpeedCode1000:
    case kLinkSpeedCode1000b:
      return 1000;
    case kLinkSpeedCode10000:
      return kTenGigabit;
    default:
      return 0;
  }
}

/// The current port for the menu handlers, or null after the warning and the pause.
const hbaEntry_t* currentPortOrWarn() {
  const hbaEntry_t* hba = HBA_getCurrentHBA();
  // A record whose tableInst is still -1 counts as no port. The menu handlers pass tableInst on as
  // the instance, where -1 would find no slot and give 113 without the warning.
  if (hba != nullptr && hba->tableInst != kNoCurrentPort) return hba;
  LOG_WARNING("No HBAs Detected in system\n\n");
  pauseWhenAsked();
  return nullptr;
}

}  // namespace

uint32_t HBA_dispHBAInfo() {
  // The menu screen lists the MAC addresses of both ports.
  setiSCSIPortInfoRequest(0);
  const hbaEntry_t* hba = currentPortOrWarn();
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  return HBA_dispHBAInfoByInst(static_cast<uint32_t>(hba->tableInst));
}

// A failed chip read does not end the screen. The lines taken from the fresh chip record show "Not
// Available", the others are printed from the loaded record, and the 99 is returned only after the
// pause.
uint32_t HBA_dispHBAInfoByInst(uint32_t instance) {
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_HBAINV;
  CHIPINFO chip;
  const uint32_t result = readChip(hba, instance, &chip);
  const bool chipRead = result == 0;
  const bool gen2 = isSecondGeneration(hba);
  if (gen2) {
    PRINT("Adapter Model            : %s\n",
          chipRead ? stringOf(chip.BoardName).c_str() : kNotAvailable);
    PRINT("Device OXC ID            : OXC%x\n", hba->hbaModel);
    PRINT("Chip Revision            : %s\n", HBA_getChipRevisionString(hba->tableInst));
  } else {
    PRINT("Board Type               : %s\n",
          chipRead ? stringOf(chip.BoardType).c_str() : kNotAvailable);
    PRINT("Chip Model               : OXC%x\n", hba->hbaModel);
    std::string room;
    PRINT("Chip Version             : %s\n", chipVersionText(hba, chip, chipRead, room));
  }
  // A record may lack its hbaParms block; the alias is then empty and prints as "Not-Available",
  // just like an alias that was never set.
  const std::string alias =
      hba->hbaParms != nullptr ? stringOf(hba->hbaParms->hbaParms.Alias) : std::string();
  PRINT(gen2 ? "Adapter/HBA Alias        : %s\n" : "HBA Alias                : %s\n",
        alias.empty() ? "Not-Available" : alias.c_str());
  PRINT("Serial Number            : %s\n", stringOf(hba->PortalInfo.SerialNum).c_str());
  macLines(hba);
  PRINT("Driver Version           : %s\n", stringOf(hba->PortalInfo.DriverVersion).c_str());
  const std::string firmware = stringOf(hba->PortalInfo.FWVersion);
  PRINT("Running Firmware Version : %s\n", iutils_get_trimmed_fw_version_v2(firmware.c_str(), hba));
  PRINT("ROM Version              : %s\n", stringOf(hba->PortalInfo.OptRomVersion).c_str());
  PRINT("iSCSI Version            : %s\n", iscsiVersionText(hba).c_str());
  bootVersionLines(hba, instance);
  HBA_display_additional_infoa_1(instance);
  // Must stay after macLines and HBA_display_additional_infoa_1, which both read the flag. Taking
  // it back here makes a request count for one display only.
  if (getiSCSIPortInfoRequest() == kPortInfoRequested) setiSCSIPortInfoRequest(0);
  pauseWhenAsked();
  return result;
}

uint32_t HBA_display_additional_infoa_1(uint32_t instance) {
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_HBAINV;
  // These identifiers come from the chip record stored with the port, not from the fresh read of
  // the calling screen, so they appear even when that read failed.
  const CHIPINFO& chip = hba->chipInfo;
  PRINT("Device ID                : %04x\n", chip.DeviceID);
  PRINT("Vendor ID                : %04x\n", chip.VendorID);
  PRINT("SubDevice ID             : %04x\n", chip.SubSystemID);
  PRINT("SubVendor ID             : %04x\n", chip.SubVendorID);
  if (isSecondGeneration(hba) && getiSCSIPortInfoRequest() == kPortInfoRequested) {
    const HBAISCSINODE& node = hba->NodeInfo;
    // PhysicalPortNumber counts from 0, so port 0 prints as 1, matching the number in the MAC
    // address label.
    PRINT("Physical Port Number     : %u\n", node.PhysicalPortNumber + 1u);
    PRINT("Physical Port Count      : %u\n", node.PhysicalPortCount);
    PRINT("PCI Function Number      : %x\n", node.PciFunctionNumber);
    PRINT("Num Iscsi PCI Funcs      : %u\n", node.NumIscsiPciFuncs);
  }
  return 0;
}

uint32_t HBA_dispPortInfo() {
  const hbaEntry_t* hba = currentPortOrWarn();
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  return HBA_dispPortInfoByInst(static_cast<uint32_t>(hba->tableInst));
}

uint32_t HBA_dispPortInfoByInst(uint32_t instance) {
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_HBAINV;
  CHIPINFO chip;
  const uint32_t result = readChip(hba, instance, &chip);
  // The chip record is handed over only after a successful read, so a board id is never taken from
  // a record that the device did not fill.
  PRINT("Connection Type          : %s\n", mediaText(hba, result == 0 ? &chip : nullptr));
  // The screen of a J315 ends with the connection type. This early return needs its own pause,
  // because it bypasses the one at the end.
  if (isJ315(hba)) {
    pauseWhenAsked();
    return result;
  }
  const uint16_t word = hba->PortalInfo.flowControlDuplexLinkSpeed;
  // Full duplex is tested first, so a word with both bits set shows "Full Duplex"; "Disabled"
  // means that neither bit is set.
  const char* duplex = (word & kFullDuplex) != 0   ? "Full Duplex"
                       : (word & kHalfDuplex) != 0 ? "Half Duplex"
                                                   : "Disabled";
  PRINT("Portal Duplex            : %s\n", duplex);
  PRINT("Portal Flow Control      : %s\n", (word & kFlowControl) != 0 ? "on" : "off");
  const int32_t speed = speedOf(word);
  // 10000 is the only speed that speedOf returns at this threshold, and it prints as 10000 / 1000
  // = 10 Gbps. Slower links and the 0 of an unknown code stay in Mbps.
  if (speed < kTenGigabit) {
    PRINT("Portal Link Speed        : %d Mbps\n", speed);
  } else {
    PRINT("Portal Link Speed        : %d Gbps\n", speed / kMbpsPerGbps);
  }
  pauseWhenAsked();
  return result;
}

// Both texts are written even when the chip query fails, and the caller learns of the failure from
// the returned status. The version comes from the loaded record and does not depend on the query.
// A null buffer or a size of 0 is skipped, so a caller may ask for just one of the two.
RVXGT_STATUS GetFWVersionAndType(const hbaEntry_t* hba, char* media, size_t mediaSize,
                                 char* version, size_t versionSize) {
  if (hba == nullptr) return CORE_ERR_INV;
  CHIPINFO chip{};
  LOG_TRACE("Call RVGetHbaDeviceChipPropertyiSCSI\n");
  const RVXGT_STATUS status = RVGetHbaDeviceChipPropertyiSCSI(hba->device, &chip);
  if (status != RVXGT_NONE) LOG_TRACE("RVGetHbaDeviceChipPropertyiSCSI rc=0x%x\n", status);
  const std::string firmware = stringOf(hba->PortalInfo.FWVersion);
  const char* texts[] = {mediaText(hba, &chip), iutils_get_trimmed_fw_version(firmware.c_str())};
  char* buffers[] = {media, version};
  const size_t sizes[] = {mediaSize, versionSize};
  for (size_t i = 0; i < std::size(buffers); ++i) {
    if (buffers[i] == nullptr || sizes[i] == 0) continue;
    // strncpy writes no terminator when it has to cut the text. Clearing the whole buffer and
    // copying at most size - 1 characters guarantees one: a size of 4 turns "Copper" into "Cop".
    memset(buffers[i], 0, sizes[i]);
    strncpy(buffers[i], texts[i], sizes[i] - 1);
  }
  return status;
}
