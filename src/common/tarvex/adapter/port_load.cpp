// The load of the port table: every device index opened, each port read in a fixed order, the
// ports whose essential reads fail dropped, the kept ones linked to their physical adapter.
#include <cstring>
#include <memory>
#include <new>

#include "access/device_open.h"
#include "access/identity.h"
#include "access/vpd.h"
#include "adapter/adapter_params.h"
#include "adapter/device_library.h"
#include "adapter/reset.h"
#include "api/adapter_params_api.h"
#include "api/boot_api.h"
#include "api/init_fw_api.h"
#include "api/isns_api.h"
#include "api/port_api.h"
#include "base/ids.h"
#include "base/text.h"
#include "core/config.h"
#include "core/core_errors.h"
#include "core/core_utils.h"
#include "core/trace.h"
#include "core/version_gates.h"
#include "dumps/adapter_record_dumps.h"
#include "dumps/target_dumps.h"
#include "framework/param_entry.h"
#include "params/group_editor.h"
#include "params/hba_param_table.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "ports/version_gates.h"
#include "support/lock_semaphore.h"
#include "support/program_version.h"
#include "targets/chap_table.h"
#include "targets/discovery_save.h"

namespace {

// The families that config switch 1 leaves out, by the top bits of the 16-bit model code.
constexpr uint32_t kModelCodeBits = 16;
constexpr uint32_t kFamilyShift4 = kModelCodeBits - 4;
constexpr uint32_t kFamilyShift8 = kModelCodeBits - 8;
constexpr uint32_t kFamilyJxxx = static_cast<uint32_t>(kModelJ315) >> kFamilyShift4;
constexpr uint32_t kFamilyYxxx = static_cast<uint32_t>(kModelY512) >> kFamilyShift4;
constexpr uint32_t kFamilyY5xx = static_cast<uint32_t>(kModelY512) >> kFamilyShift8;
constexpr uint32_t kFamilyY6xx = static_cast<uint32_t>(kModelY623) >> kFamilyShift8;
static_assert(kFamilyJxxx == (static_cast<uint32_t>(kModelJ339) >> kFamilyShift4));
static_assert(kFamilyYxxx == (static_cast<uint32_t>(kModelY734) >> kFamilyShift4));

struct FamilySwitch {
  int32_t (*suppressed)();
  uint32_t shift;
  uint32_t family;
};
constexpr FamilySwitch kFamilySwitches[] = {
    {hba_suppress_hbas_Jxxx, kFamilyShift4, kFamilyJxxx},
    {hba_suppress_hbas_Yxxx, kFamilyShift4, kFamilyYxxx},
    {hba_suppress_hbas_Y5xx, kFamilyShift8, kFamilyY5xx},
    {hba_suppress_hbas_Y6xx, kFamilyShift8, kFamilyY6xx},
};

/// The IPv6 enable bit of the image's `DeviceInfo.IPv6Options`.
constexpr uint16_t kIPv6EnableBit = 0x8000;
constexpr uint32_t kProgramVersionChars = 11;
constexpr size_t kMacBytes = 6;

// Chip revisions of converged ports and their names.
struct ChipRevisionName {
  uint16_t revision;
  const char* name;
};
constexpr ChipRevisionName kChipRevisions[] = {
    {1, "A0"}, {80, "A0"}, {2, "B0"}, {84, "B0"}, {85, "B1"}, {88, "C0"}, {92, "D0"},
};
constexpr size_t kChipRevisionTextSize = 8;

/// Whether config switch 1 leaves the opened port out; the model read's status joins `side`.
bool leftOutByFamily(RVXGT_HANDLE device, uint32_t index, RVXGT_STATUS& side) {
  for (const FamilySwitch& row : kFamilySwitches) {
    if (row.suppressed() == 0) continue;
    uint32_t model = 0;
    side |= RVGetHBAModel(device, &model);
    if ((model >> row.shift) == row.family) {
      LOG_TRACE("device index %u (model 0x%x) left out by its family switch\n", index, model);
      return true;
    }
  }
  return false;
}

/// Reads one essential record, tracing the result; failures at the error level.
RVXGT_STATUS traced(RVXGT_STATUS status, const char* call, uint32_t index) {
  if (status != RVXGT_NONE) {
    LOG_ERROR("%s failed for device index %u, status 0x%x\n", call, index, status);
  } else {
    LOG_TRACE("%s device index %u status 0x%x\n", call, index, status);
  }
  return status;
}

/// The flash serial number replaces the portal's; first-generation adapters keep no serial number
/// in flash, which is no failure, and an empty one keeps the portal's too.
RVXGT_STATUS readSerialNumber(hbaEntry_t& hba, uint32_t index) {
  char serial[kSerialKeySize] = {};
  const RVXGT_STATUS status = RVGetFlashSerialNum_V2(hba.device, sizeof serial, serial);
  if (status == RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL) {
    LOG_TRACE("RVGetFlashSerialNum_V2 not served on device index %u: portal serial kept\n", index);
    return RVXGT_NONE;
  }
  if (traced(status, "RVGetFlashSerialNum_V2", index) != RVXGT_NONE) return status;
  const std::string_view text = textOf(serial);
  if (!text.empty()) copyText(hba.PortalInfo.SerialNum, text);
  return RVXGT_NONE;
}

/// Step 6 of the load: the reads whose failure drops the port.
RVXGT_STATUS readEssentials(hbaEntry_t& hba, uint32_t index) {
  RVXGT_STATUS status = RVXGT_NONE;
  status |= traced(RVGetHbaDeviceNodePropertyiSCSI(hba.device, &hba.NodeInfo),
                   "RVGetHbaDeviceNodePropertyiSCSI", index);
  status |= traced(
      RVGetHbaDevicePortalPropertyiSCSI(hba.device, hba.NodeInfo.PortNumber, &hba.PortalInfo),
      "RVGetHbaDevicePortalPropertyiSCSI", index);
  status |= readSerialNumber(hba, index);
  CHIPINFO chip = {};
  const RVXGT_STATUS chipStatus = RVGetHbaDeviceChipPropertyiSCSI(hba.device, &chip);
  if (traced(chipStatus, "RVGetHbaDeviceChipPropertyiSCSI", index) == RVXGT_NONE) {
    hba.chipInfo = chip;
  }
  status |= chipStatus;
  DRIVERPROPS driver = {};
  const RVXGT_STATUS driverStatus = RVGetHbaDeviceDriverPropertyiSCSI(hba.device, &driver);
  if (traced(driverStatus, "RVGetHbaDeviceDriverPropertyiSCSI", index) == RVXGT_NONE) {
    hba.driverInfo = driver;
  }
  status |= driverStatus;
  status |= traced(RVGetInitFW(hba.device, &hba.IFW->IFW_image), "RVGetInitFW", index);
  return status;
}

/// Compares a kept port's image with the last one the commit wrote, when the config key names
/// the port. The key holds a port instance, as the commit reads it: a port left out or dropped
/// before this one makes its device index differ.
void compareWithWrittenImage(const hbaEntry_t& hba) {
  const trace_config_values* settings = cfg_get_trace_cfg_values();
  const CfgNumber& compare = settings->iscsi_cli_trace_output_dump_mem_fw_cmp_inst;
  if (hba_debug_saved_values.valid != 0 && compare.active != 0 && compare.value == hba.tableInst) {
    dump_FW_cmp(static_cast<uint32_t>(hba.tableInst), kAdapterDumpLevel, &hba.IFW->IFW_image,
                &hba_debug_saved_values.image, "FW image at load against the last one written");
  }
}

/// Reads the iSNS settings when the port and its driver serve them (error level, not ORed).
RVXGT_STATUS readIsnsSettings(hbaEntry_t& hba, uint32_t index) {
  if (HBA_iSNSSupported(&hba) == 0 || OSD_iSNSSupported(hba.PortalInfo.DriverVersion) != 0) {
    return RVXGT_NONE;
  }
  hba.IFW->iSNSInfo.RequestFlags = kIsnsReadFlags;
  return traced(RVGet_iSNSDiscoveryConfig(hba.device, &hba.IFW->iSNSInfo),
                "RVGet_iSNSDiscoveryConfig", index);
}

/// Step 12: the boot code, none of whose statuses decides whether the port stays. A failed read
/// is kept in the record, so that a copy that is not the adapter's is never written back.
void readBootcode(hbaEntry_t& hba, uint32_t index) {
  BootcodeData& data = hba.BootcodeInfo.BootcodeData;
  const auto model = static_cast<int32_t>(hba.hbaModel);
  hba.bootcodeReadStatus = RVXGT_NONE;
  if (OSD_FWSupportsReadBootcode(hba.PortalInfo.FWVersion, model) != 0) {
    data.BootcodeValid = BOOTCODE_FW_NOT_PERMITTED;
    return;
  }
  if (OSD_HWSupportsBootcode() != 0) {
    data.BootcodeValid = BOOTCODE_HW_NOT_SUPPORTED;
    return;
  }
  hba.BootcodeInfo.modified = 0;
  const RVXGT_STATUS status = RVGetBootcodeInfo(hba.device, &data);
  LOG_TRACE("RVGetBootcodeInfo device index %u status 0x%x valid %u\n", index, status,
            data.BootcodeValid);
  hba.bootcodeReadStatus = status;
  if (status != RVXGT_NONE || data.BootcodeValid == 0) return;
  if (OSD_BootcodeSupported(data.MajorVer, data.MinorVer, model) != 0) {
    data.BootcodeValid = BOOTCODE_VERSION_NOT_SUPPORTED;
  }
  if (hbaVersionCheck_BootcodeDhcpWithModel(hba.hbaModel, &hba) == 0) {
    hba.bootcodeReadStatus =
        traced(RVGetBootcodeDhcp(hba.device, &hba.BootcodeInfo.BootcodeDhcpData),
               "RVGetBootcodeDhcp", index);
  }
}

/// Step 13: whether the adapter takes the address control block.
void readAcbSupport(hbaEntry_t& hba, uint32_t index) {
  uint32_t notSupported = 0;
  const RVXGT_STATUS status = RVGetACBNotSupported(hba.device, &notSupported);
  if (status != RVXGT_NONE || notSupported != 0) {
    hba.IFW->acbSupported = 0;
    hba.IPv6Supported = 0;
  } else {
    hba.IFW->acbSupported = 1;
  }
  LOG_EVENT("device index %u ACB supported %u (status 0x%x) ACBVersion %u\n", index,
            hba.IFW->acbSupported, status, hba.IFW->IFW_image.ACBVersion);
}

/// Steps 7 and 9 to 13: the reads that keep the port whatever they give; the model read's status
/// joins `side`.
void readTheRest(hbaEntry_t& hba, uint32_t index, RVXGT_STATUS& side) {
  memset(hba.flashImageVersion, 0, sizeof hba.flashImageVersion);
  const RVXGT_STATUS version = RVGetFlashImageVerV2(hba.device, hba.flashImageVersion);
  LOG_TRACE("RVGetFlashImageVerV2 device index %u status 0x%x\n", index, version);
  const RVXGT_STATUS params = RVGetHBALevelParams_Implementation(hba.device, hba.hbaParms.get());
  LOG_TRACE("RVGetHBALevelParams device index %u status 0x%x\n", index, params);
  copyText(hba.hbaParms->ProgramVersion,
           std::string_view(getProgramVersion()).substr(0, kProgramVersionChars));

  readIsnsSettings(hba, index);
  const RVXGT_STATUS model = RVGetHBAModel(hba.device, &hba.hbaModel);
  LOG_TRACE("RVGetHBAModel device index %u model 0x%x status 0x%x\n", index, hba.hbaModel, model);
  side |= model;
  hba.IPv6Supported =
      static_cast<uint32_t>(isBoardIPv6SupportedForDevice(hba.device, static_cast<int32_t>(index)));
  if (hba_suppress_IPv6(&hba) != 0) {
    hba.IPv6Supported = 0;
    hba.IFW->IFW_image.DeviceInfo.IPv6Options &= static_cast<uint16_t>(~kIPv6EnableBit);
  }
  readBootcode(hba, index);
  readAcbSupport(hba, index);
}

/// Closes a handle that the load no longer keeps, tracing a failure.
void closeHandle(RVXGT_HANDLE device) {
  const RVXGT_STATUS status = RVCloseDeviceiSCSI(device);
  if (status != RVXGT_NONE) LOG_ERROR("RVCloseDeviceiSCSI(%u) status 0x%x\n", device, status);
}

/// The last steps of the load for the first kept port and the listing of what was loaded.
void finishLoad() {
  currentHBAInstance = kNoCurrentPort;
  for (int32_t instance = 0; instance < kMaxPorts; ++instance) {
    if (HBA_getHBA(instance) == nullptr) continue;
    LOG_AT(TraceLevel::Low, "DBG:Set default HBA to %d\n", instance);
    selectCurrentPort(static_cast<uint32_t>(instance), false);
    break;
  }
  paramTable[kOptInstance].read = HBA_readInstParam;
  displayiSCSIPortInfo = 0;
  if (in_interactive_mode() != 0 && HBA_getCurrentHBA() != nullptr) {
    update_HBAParam_By_Grp(HBAPARAM_GRP_BASIC);
  }
  for (int32_t instance = 0; instance < kMaxPorts; ++instance) {
    const hbaEntry_t* hba = HBA_getHBA(instance);
    if (hba == nullptr) continue;
    const std::string board = stringOf(hba->BoardType);
    const char* mac = getMACStr(hba->PortalInfo.MacAddr);
    PRINT("Loading iSCSI Instance: %d HBA: %d Physical Port: %d (%s, %s) ...\n", instance + 1,
          hba->hbaNumber + 1, hba->NodeInfo.PhysicalPortNumber + 1, board.c_str(), mac);
    LOG_TRACE("Loading iSCSI Instance: %d HBA: %d Physical Port: %d (%s, %x, %s) ...\n",
              instance + 1, hba->hbaNumber + 1, hba->NodeInfo.PhysicalPortNumber + 1, board.c_str(),
              hba->hbaModel, mac);
  }
}

}  // namespace

RVXGT_STATUS RVGetHBALevelParams_Implementation(RVXGT_HANDLE device, HBA_PARAMS* params) {
  if (params == nullptr) return RVXGT_INVALID_PARAMETER;
  const RVXGT_STATUS status = RVGetHBALevelParams(device, &params->hbaParms);
  if (status == RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL) {
    LOG_TRACE("RVGetHBALevelParams: not supported for this model (0x%x), taken as 0\n", status);
    return RVXGT_NONE;
  }
  return status;
}

int32_t isBoardIPv6SupportedForDevice(RVXGT_HANDLE device, int32_t instance) {
  uint32_t model = 0;
  const RVXGT_STATUS status = RVGetHBAModel(device, &model);
  if (status != RVXGT_NONE) {
    LOG_TRACE("isBoardIPv6SupportedForDevice inst %d: RVGetHBAModel status 0x%x\n", instance,
              status);
    model = 0;
  }
  const auto code = static_cast<int32_t>(model);
  return code == kModelJ339 || CORE_IsiSCSIGen2ChipSupported(code) ? 1 : 0;
}

int32_t HBA_initHBATable() {
  // A reload must release the table it replaces.
  HBA_cleanHBATable();
  for (parentHBA_t& adapter : parentHBAs) adapter = parentHBA_t{};
  currentHBAInstance = kNoCurrentPort;
  int32_t adapterCounter = -1;
  int32_t kept = 0;
  bool recordMade = false;

  HBA_initFeatures();
  hba_RVSet_iSNSDiscoveryConfig_CALLED = 0;
  PRINT("Loading iSCSI Data ...\n");
  iutils__initialize_semafor();

  RVXGT_HANDLE previous = 0;
  for (uint32_t index = 0; index < static_cast<uint32_t>(kMaxPorts); ++index) {
    RVXGT_STATUS side = RVXGT_NONE;
    HBA_init_rvx_trace(static_cast<int32_t>(previous), static_cast<int32_t>(index));
    RVXGT_HANDLE device = 0;
    RVXGT_STATUS essential = RVOpenDeviceiSCSI(index, &device);
    LOG_TRACE("RVOpenDeviceiSCSI device index %u handle %u status 0x%x\n", index, device,
              essential);
    // Nothing is asked of a port that did not open: its handle names no device.
    if (essential != RVXGT_NONE) continue;
    previous = device;
    if (leftOutByFamily(device, index, side)) {
      closeHandle(device);
      continue;
    }

    auto hba = std::unique_ptr<hbaEntry_t>(new (std::nothrow) hbaEntry_t());
    if (hba == nullptr) {
      closeHandle(device);
      return CORE_ERR_MEM_FAIL;
    }
    if (!recordMade) hba_getOPXAPIFeatureMaskFromRVXAPILayer();
    recordMade = true;
    hba->device = device;
    hba->IFW.reset(new (std::nothrow) hbaIFW_t());
    hba->hbaParms.reset(new (std::nothrow) HBA_PARAMS());
    if (hba->IFW == nullptr || hba->hbaParms == nullptr) {
      closeHandle(device);
      return CORE_ERR_MEM_FAIL;
    }
    essential |= readEssentials(*hba, index);
    readTheRest(*hba, index, side);
    if (HBA_ignore_rvx_non_zero_ret_codes() != 0 && essential != RVXGT_NONE) {
      LOG_TRACE("device index %u: status 0x%x ignored by config switch 11\n", index, essential);
      essential = RVXGT_NONE;
    }
    if (essential != RVXGT_NONE) {
      LOG_TRACE("device index %u dropped (status 0x%x)\n", index, essential);
      closeHandle(device);
      continue;
    }

    hbaEntry_t* port = hba.get();
    port->driverInst = static_cast<int32_t>(index);
    port->tableInst = kept;
    compareWithWrittenImage(*port);
    const bool converged = CORE_IsiSCSIGen2ChipSupported(static_cast<int32_t>(port->hbaModel));
    copyText(port->BoardType,
             textOf(converged ? port->chipInfo.BoardName : port->chipInfo.BoardType));
    HBA_hbaTable[kept] = std::move(hba);
    linkToParentHBA(port, &adapterCounter);
    HBA_setBootcodeEnabledAtRefresh(port);
    dump_hbaEntry(static_cast<uint32_t>(kept), kAdapterDumpLevel, port, "hbaEntry at load");
    if (side == RVXGT_NONE) {
      HBA_tmp_list_HBA_hbaTable(kept + 1);
      HBA_LoadDDBs(static_cast<uint32_t>(kept), 'r');
      hbaChap_LoadTbl(static_cast<uint32_t>(kept));
      set_send_target_info(port);
      set_disco_target_info(port);
    }
    ++kept;
  }

  finishLoad();
  const int32_t result = recordMade ? 0 : static_cast<int32_t>(CORE_ERR_NO_HBA);
  hba_update_port_dcbx_properties();
  return result;
}

void HBA_cleanHBATable() {
  for (int32_t instance = 0; instance < kMaxPorts; ++instance) {
    std::unique_ptr<hbaEntry_t>& slot = HBA_hbaTable[instance];
    if (slot == nullptr) continue;
    LOG_TRACE("cleaning HBA_hbaTable[%d] ...\n", instance);
    if (slot->TgtTbl != nullptr) HBA_clearTgtTbl(slot->TgtTbl.get());
    hbaChap_clearTbl(&slot->ChapTbl);
    if (slot->device != kClosedDevice) closeHandle(slot->device);
    // The record owns its blocks, targets, CHAP cache and lists: they go with it.
    slot.reset();
  }
}

void HBA_cleanup() {
  for (std::unique_ptr<hbaEntry_t>& slot : HBA_hbaTable) {
    if (slot == nullptr || slot->device == kClosedDevice) continue;
    closeHandle(slot->device);
    slot->device = kClosedDevice;
  }
}

int32_t HBA_getHbaIFW(uint32_t instance) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr || hba->device == kClosedDevice) return CORE_ERR_NO_HBA;
  const bool fresh = hba->IFW == nullptr;
  if (fresh) {
    hba->IFW.reset(new (std::nothrow) hbaIFW_t());
    if (hba->IFW == nullptr) return CORE_ERR_MEM_FAIL;
  }
  // A failed read leaves the image as it was, and no block at all when there was none: a
  // cleared image taken for the port's settings would be written back by the next save.
  FW image{};
  if (traced(RVGetInitFW(hba->device, &image), "RVGetInitFW", instance) != RVXGT_NONE) {
    if (fresh) hba->IFW.reset();
    return CORE_ERR_RVX_FAIL;
  }
  hba->IFW->IFW_image = image;
  if (readIsnsSettings(*hba, instance) != RVXGT_NONE) return CORE_ERR_RVX_FAIL;
  if (hba->hbaParms == nullptr) {
    hba->hbaParms.reset(new (std::nothrow) HBA_PARAMS());
    if (hba->hbaParms == nullptr) return CORE_ERR_MEM_FAIL;
    if (RVGetHBALevelParams_Implementation(hba->device, hba->hbaParms.get()) != RVXGT_NONE) {
      return CORE_ERR_RVX_FAIL;
    }
  }
  return 0;
}

const char* HBA_getChipRevisionString(int32_t instance) {
  static char text[kChipRevisionTextSize];
  const hbaEntry_t* hba = HBA_getHBA(instance);
  if (hba == nullptr) {
    copyText(text, "NA");
  } else {
    const uint16_t revision = hba->chipInfo.ChipVersion;
    snprintf(text, sizeof text, "0x%x", revision);
    if (hba_isK7K(static_cast<uint32_t>(instance)) != 0) {
      for (const ChipRevisionName& row : kChipRevisions) {
        if (row.revision == revision) copyText(text, row.name);
      }
    }
  }
  LOG_TRACE("HBA_getChipRevisionString inst %d: %s\n", instance, text);
  return text;
}

void linkToParentHBA(hbaEntry_t* hba, int32_t* counter) {
  if (hba == nullptr || counter == nullptr) return;
  const std::string_view serial = textOf(hba->PortalInfo.SerialNum);
  for (parentHBA_t& adapter : parentHBAs) {
    const std::string_view key = textOf(adapter.key);
    const bool isFree = adapter.port0 == nullptr;
    // A port without a serial number shares its adapter with no other port.
    const bool same = !isFree && !serial.empty() && key == serial.substr(0, kSerialKeySize - 1);
    if (!isFree && !same) continue;
    if (isFree) {
      copyText(adapter.key, serial);
      hba->hbaNumber = static_cast<uint32_t>(++*counter);
      adapter.port0 = hba;
      hba->hbaPort = 0;
    } else {
      hba->hbaNumber = adapter.port0->hbaNumber;
      adapter.port1 = hba;
      hba->hbaPort = 1;
    }
    hba->parent_hba = &adapter;
    break;
  }
  HBA_readLinkConfig(hba);
}

RVXGT_STATUS HBA_readLinkConfig(hbaEntry_t* hba) {
  if (hba == nullptr) return RVXGT_INVALID_PARAMETER;
  uint16_t link = 0;
  RVXGT_STATUS status = RVGetAutoNegFlowCntlLinkSpd(hba->device, &link);
  // The J315 and the converged adapters keep no link word: that refusal is no failure.
  if (status == RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL) {
    LOG_TRACE("RVGetAutoNegFlowCntlLinkSpd: no link word on this model\n");
    status = RVXGT_NONE;
    link = 0;
  } else if (status != RVXGT_NONE) {
    LOG_ERROR("RVGetAutoNegFlowCntlLinkSpd failed, status 0x%x\n", status);
  }
  hba->portConfigParams.linkConfig = status != RVXGT_NONE || link == 0 ? kLinkConfigDefault : link;
  hba->portConfigParams.linkConfigModified = 0;
  return status;
}

int32_t HBA_setBootcodeEnabledAtRefresh(hbaEntry_t* hba) {
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  hba->bootcodeEnabledAtLoad = HBA_canReset_impl(hba) == 0 ? 1 : 0;
  return 0;
}

int32_t HBA_changedFromEnabledToDisabled(hbaEntry_t* hba) {
  if (hba == nullptr) return 0;
  return hba->bootcodeEnabledAtLoad == 1 && HBA_canReset_impl(hba) != 0 ? 1 : 0;
}

int32_t compareMacs(const uint8_t* a, const uint8_t* b) {
  constexpr int32_t kMissingAddress = -1000;
  if (a == nullptr || b == nullptr) return kMissingAddress;
  const int order = memcmp(a, b, kMacBytes);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int32_t HBA_tmp_list_HBA_hbaTable(int32_t count) {
  LOG_TRACE("HBA_hbaTable holds %d ports\n", count);
  for (int32_t instance = 0; instance < kMaxPorts; ++instance) {
    const hbaEntry_t* hba = HBA_getHBA(instance);
    LOG_TRACE("HBA_hbaTable[%d] = %p TgtTbl = %p\n", instance, static_cast<const void*>(hba),
              hba != nullptr ? static_cast<const void*>(hba->TgtTbl.get()) : nullptr);
  }
  return 0;
}

int32_t HBA_dbg_thisHBA(const hbaEntry_t* hba, const char* text, int32_t instance) {
  LOG_TRACE("HERE >>> inst=%d %s TgtTbl = %p\n", instance, text != nullptr ? text : "",
            hba != nullptr ? static_cast<const void*>(hba->TgtTbl.get()) : nullptr);
  return 0;
}
