// The adapter record, information screen and VPD of a port: the record is filled by a worker
// that reads the chip properties afresh and leaves the current port alone; the reports are the
// handlers of the adapter information menu.
#include <cctype>
#include <cstring>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "access/identity.h"
#include "adapter_info_record.h"
#include "base/ids.h"
#include "base/text.h"
#include "core/core_errors.h"
#include "core/core_utils.h"
#include "core/trace.h"
#include "export_frame.h"
#include "oxfu/oxfu_regions.h"
#include "ports/port_table.h"
#include "ports/port_version_text.h"
#include "screens/adapter_info.h"
#include "screens/vpd_display.h"

namespace {

/// Chip version names of J315 adapters, by ChipVersion.
constexpr const char* kJ315ChipVersions[] = {"0", "1", "2", "3", "3a", "4", "5", "6", "7", "8"};
constexpr const char* kNotAvailable = "Not Available\n";
constexpr const char* kNoAlias = "Not-Available";
/// Each text field is written with this limit, terminator included.
constexpr size_t kFieldLimit = sizeof(TARV_ADAPTER_INFO::model) - 1;
constexpr size_t kIscsiVersionChars = 4;
constexpr uint32_t kAdapterView = 0;
constexpr uint32_t kPortView = 1;

bool isSecondGeneration(const hbaEntry_t& hba) {
  return CORE_IsiSCSIGen2ChipSupported(static_cast<int32_t>(hba.hbaModel)) != 0;
}

void put(char* field, std::string_view text) {
  copyText(std::span<char>(field, kFieldLimit), text);
}

/// The leading printable characters of the portal's four-byte iSCSI version.
std::string iscsiVersionText(const hbaEntry_t& hba) {
  std::string text;
  for (size_t at = 0; at < kIscsiVersionChars; ++at) {
    const auto c = static_cast<unsigned char>(hba.PortalInfo.iscsiVersion[at]);
    if (isprint(c) == 0) break;
    text += static_cast<char>(c);
  }
  return text;
}

/// Reads the chip properties of the port into `chip`: 0, or 99 with the device's text stored.
int32_t readChip(const hbaEntry_t& hba, uint32_t instance, CHIPINFO* chip) {
  memset(chip, 0, sizeof *chip);
  const RVXGT_STATUS status = RVGetHbaDeviceChipPropertyiSCSI(hba.device, chip);
  LOG_TRACE("inst %d Call RVGetHbaDeviceChipPropertyiSCSI rc=0x%x\n", instance, status);
  if (status == RVXGT_NONE) return CORE_STATUS_GOOD;
  LOG_TRACE("ERROR inst %d RVGetHbaDeviceChipPropertyiSCSI return code = 0x%x\n", instance, status);
  const char* text = RVGetErrorStringiSCSI(status);
  LOG_TRACE("inst %d Call RVGetErrorStringiSCSI errMsg=%s (rc=0x%x)\n", instance, text, status);
  LOG_ERROR("inst %d Call RVGetErrorStringiSCSI errMsg=%s (rc=0x%x)\n", instance, text, status);
  CORE_setExtErrStr(text);
  return CORE_ERR_EXT;
}

int32_t adapterInfoFormatted(uint32_t instance, uint32_t view) {
  return guarded(int32_t{TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY}, [&] {
    exportSelectPort(instance);
    setiSCSIPortInfoRequest(view);
    return static_cast<int32_t>(
        HBA_dispHBAInfoByInst(static_cast<uint32_t>(HBA_getCurrentInstance())));
  });
}

}  // namespace

std::string adapterChipVersionText(const hbaEntry_t& hba, const CHIPINFO* chip) {
  if (chip == nullptr) return kNotAvailable;
  if (hba.hbaModel == static_cast<uint32_t>(kModelJ315)) {
    return chip->ChipVersion < std::size(kJ315ChipVersions) ? kJ315ChipVersions[chip->ChipVersion]
                                                            : kNotAvailable;
  }
  return std::to_string(chip->ChipVersion);
}

void adapterInfoFill(const hbaEntry_t& hba, const CHIPINFO* chip, TARV_ADAPTER_INFO* record) {
  const bool converged = isSecondGeneration(hba);
  std::string model = kNotAvailable;
  if (chip != nullptr) model = stringOf(converged ? chip->BoardName : chip->BoardType);
  put(record->model, model);
  LOG_TRACE(converged ? "Adapter Model            : %s\n" : "Board Type               : %s\n",
            record->model);

  // Every converged model reports the iSCSI function of the first converged family.
  const uint32_t chipId =
      converged ? uint32_t{kK7KIscsiDeviceId} : static_cast<uint32_t>(hba.hbaModel);
  put(record->chipId, formatText("%x", chipId));
  LOG_TRACE(converged ? "Device OXC ID            : OXC%x\n" : "Chip Model               : OXC%x\n",
            chipId);

  put(record->chipRevision, HBA_getChipRevisionString(hba.tableInst));
  if (converged) LOG_TRACE("Chip Revision            : %s\n", record->chipRevision);
  LOG_TRACE("Chip Version             : %s\n", adapterChipVersionText(hba, chip).c_str());
  LOG_TRACE("HBA Alias                : %s\n",
            hba.hbaParms != nullptr ? stringOf(hba.hbaParms->hbaParms.Alias).c_str() : kNoAlias);

  put(record->serialNumber, textOf(hba.PortalInfo.SerialNum));
  LOG_TRACE("Serial Number            : %s\n", record->serialNumber);
  put(record->macText, getMACStr(hba.PortalInfo.MacAddr));
  memcpy(record->mac, hba.PortalInfo.MacAddr, sizeof record->mac);
  LOG_TRACE("MAC Address              : %s\n", record->macText);
  put(record->driverVersion, textOf(hba.PortalInfo.DriverVersion));
  LOG_TRACE("Driver Version           : %s\n", record->driverVersion);
  put(record->firmwareVersion,
      iutils_get_trimmed_fw_version_v2(stringOf(hba.PortalInfo.FWVersion).c_str(), &hba));
  LOG_TRACE("Running Firmware Version : %s\n", record->firmwareVersion);
  put(record->optionRomVersion, textOf(hba.PortalInfo.OptRomVersion));
  LOG_TRACE("ROM Version              : %s\n", record->optionRomVersion);
  put(record->iscsiVersion, iscsiVersionText(hba));
  LOG_TRACE("iSCSI Version            : %s\n", record->iscsiVersion);

  const BootcodeData& boot = hba.BootcodeInfo.BootcodeData;
  put(record->bootCodeVersion, formatText("%d.%02d", boot.MajorVer, boot.MinorVer));
  LOG_TRACE("%-25s: ", "FCode Version");
  LOG_RAW_AT(TraceLevel::Trace, "%s\n", record->bootCodeVersion);
  put(record->bootCodeFullVersion, textOf(boot.FullVersion));
  LOG_TRACE("%-25s: ", "FCode Full Version");
  LOG_RAW_AT(TraceLevel::Trace, "%s\n", record->bootCodeFullVersion);

  record->pciDeviceId = hba.chipInfo.DeviceID;
}

int32_t tarv_GetAdapterInfo(uint32_t instance, TARV_ADAPTER_INFO* info) {
  if (info == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  return tarv_GetAdapterInfo_Implementation(instance, info);
}

int32_t tarv_GetAdapterInfo_Implementation(uint32_t instance, TARV_ADAPTER_INFO* info) {
  if (info == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  return guarded(int32_t{TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY}, [&] {
    const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
    if (hba == nullptr) return int32_t{TARV_STATUS_CORE_ERR_HBAINV};
    CHIPINFO chip;
    const int32_t result = readChip(*hba, instance, &chip);
    adapterInfoFill(*hba, result == CORE_STATUS_GOOD ? &chip : nullptr, info);
    return result;
  });
}

int32_t tarv_GetiSCSIPortInfoFormatted(uint32_t instance, const TARV_OUTPUT*) {
  return adapterInfoFormatted(instance, kPortView);
}

int32_t tarv_GetAdapterInfoFormatted(uint32_t instance, const TARV_OUTPUT*) {
  return adapterInfoFormatted(instance, kAdapterView);
}

int32_t tarv_GetAdapterVPDInformationFormatted(uint32_t instance, const TARV_OUTPUT* output) {
  return exportFormatted(instance, output, nullptr, nullptr,
                         [&] { return HBAFW_ShowVPDByInst(instance); });
}

int32_t tarv_GetAdapterVPDInformation(uint32_t, void* record) {
  if (record == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  return TARV_STATUS_FN_NOT_IMPLEMENTED;
}
