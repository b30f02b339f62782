// The one update skeleton behind the three family drivers: read the card's flash layout, validate
// and combine the image, write its regions in the family's order, then bring the VPD up to date.
// Every difference between the families is a column of their FamilyUpdate.
#include "oxfu/binding_calls.h"
#include "oxfu/component_validators.h"
#include "oxfu/family_update.h"
#include "oxfu/image_combination.h"
#include "oxfu/oxfu_status.h"
#include "oxfu/oxfu_utils.h"
#include "oxfu/region_writers.h"
#include "oxfu/vpd_update.h"

namespace {

/// What the writes of one update share.
struct UpdateRun {
  const FamilyUpdate& family;
  const DeviceUpdateFunctions_t& functions;
  void* context;
  int32_t entry;
  uint32_t deviceId;
  uint16_t chipRevision;
  OXFU_PROGRESS_CALLBACK progress;
  MutableBytes combined;
  MutableBytes work;
  const OXFU_FLT_LIST& list;
};

void logLayoutList(const FamilyUpdate& family, const OXFU_FLT_LIST& list) {
  const char* name = family.name;
  const auto regions = fltRegions(list);
  switch (family.family) {
    case OxfuFamily::kK7K:
      for (const OxfuFltRegion& region : regions) {
        if (region.code == kFltListEndCode) break;
        oxfuLogMessage(kOxfuDetail, "%s: Current Region=0x%0xx, Current Region Size=0x%x (%d)",
                       name, region.code, region.size, int(region.size));
      }
      oxfuLogMessage(kOxfuDetail, "%s: Region Count=%d", name, int(list.count));
      break;
    case OxfuFamily::kCorra:
      oxfuLogMessage(kOxfuDetail, "%s: oxfuGetFlashLayoutTable() returned Region Count=%d", name,
                     int(list.count));
      for (const OxfuFltRegion& region : regions) {
        oxfuLogMessage(kOxfuError, "%s: Region No=0x%02x Size=0x%x (%d)", name, region.code,
                       region.size, int(region.size));
      }
      break;
    default:
      for (const OxfuFltRegion& region : regions) {
        oxfuLogMessage(kOxfuDetail, "%s: Region No=0x%02x Size=0x%x (%d)", name, region.code,
                       region.size, int(region.size));
      }
      oxfuLogMessage(kOxfuDetail, "%s: Region Count=%d", name, int(list.count));
      break;
  }
}

bool firmwareSkipsCrbInit(uint32_t major, uint32_t minor, uint32_t sub) {
  for (const FirmwareRange& range : kCrbInitSkipFirmware) {
    if (major == range.major && minor == range.minor && sub >= range.subFirst &&
        sub <= range.subLast) {
      return true;
    }
  }
  return false;
}

/// Brisa: some running firmware levels of the iSCSI function do not take a new CRBinit.
bool skipsCrbInit(const UpdateRun& run, const RegionRow& row, uint32_t code) {
  if (row.crbInit != CrbInitRule::kBrisa || run.functions.deviceId != kBrisaIscsiDeviceId) {
    return false;
  }
  uint32_t major = 0, minor = 0, sub = 0;
  if (oxfuGetAdapterFWVersion(run.context, run.entry, run.deviceId, run.chipRevision, &major,
                              &minor, &sub) != OXFU_STATUS_SUCCESS) {
    return false;
  }
  oxfuLogMessage(kOxfuDetail, "%s: oxfuGetAdapterFWVersion() returns %d.%d.%d", run.family.name,
                 int(major), int(minor), int(sub));
  if (!firmwareSkipsCrbInit(major, minor, sub)) return false;
  oxfuLogMessage(kOxfuDetail, "%s: Region 0x%x skipped - not supported by this fw.",
                 run.family.name, code);
  return true;
}

bool ignoresCrbInitFailure(const UpdateRun& run, const RegionRow& row) {
  const uint32_t id = run.functions.deviceId;
  switch (row.crbInit) {
    case CrbInitRule::kIgnoreFailureOnK7KIscsi:
      return id == kK7KIscsiDeviceId;
    case CrbInitRule::kBrisa:
      return id == kBrisaIscsiDeviceId || id == kK7KIscsiDeviceId;
    case CrbInitRule::kNone:
      break;
  }
  return false;
}

uint32_t failureStatus(const UpdateRun& run, const RegionRow& row, uint32_t code) {
  return run.family.failureByRegionCode ? oxfuGetUpdateErrorCode(code, run.deviceId)
                                        : row.failureStatus;
}

uint32_t writeThrough(const UpdateRun& run, const RegionRow& row, uint32_t code, Bytes buffer) {
  switch (row.writer) {
    case RegionWriter::kK7KFcOptionRom:
      return oxfuFCUpdateK7KOptionRom(run.context, run.entry, run.chipRevision, buffer, code);
    case RegionWriter::kK7KEthernetOptionRom:
      return oxfuEthernetUpdateK7KOptionRom(run.context, run.entry, buffer, code);
    case RegionWriter::kEntryWrite:
      break;
  }
  if (run.functions.WriteFlashRegion == nullptr) return OXFU_STATUS_FAIL;
  return run.functions.WriteFlashRegion(run.context, code, static_cast<uint32_t>(buffer.size()),
                                        buffer.data());
}

/// The card's current contents of the region, in the work buffer (sized for every region whose
/// row keeps the defaults).
std::optional<Bytes> readPrevious(const UpdateRun& run, const OxfuFltRegion& flash) {
  if (run.functions.ReadFlashRegion == nullptr || flash.size > run.work.size() ||
      run.functions.ReadFlashRegion(run.context, flash.code, flash.size, run.work.data()) != 0) {
    return std::nullopt;
  }
  return Bytes(run.work.first(flash.size));
}

/// Corra: the card's defaults go into the component inside the combined buffer; a failure is only
/// logged, and the region is written without them.
void keepDefaultsInComponent(const UpdateRun& run, const RegionVisit& visit) {
  const char* name = run.family.name;
  const std::optional<Bytes> previous = readPrevious(run, visit.flash);
  if (!previous) {
    oxfuLogMessage(kOxfuDetail, "%s: Region No=0x%02x oxfuReadFlashRegion() failed", name,
                   visit.flash.code);
    return;
  }
  const std::optional<Bytes> component = iltComponent(run.combined, visit.region);
  const MutableBytes inPlace =
      component ? clip(run.combined, iltRegionOffset(visit.region), component->size())
                : MutableBytes{};
  if (!component || oxfuPreserveOXCDefaults(*previous, inPlace) != 0) {
    oxfuLogMessage(kOxfuDetail, "%s: Region No=0x%02x oxfuPreserveOXCDefaults() failed", name,
                   visit.flash.code);
  }
}

void pauseAfterRegion(const UpdateRun& run, const RegionRow& row, uint32_t code,
                      OwnedBuffer& buffer) {
  const char* name = run.family.name;
  if (run.family.family != OxfuFamily::kBrisa || !row.tableAppended) {
    oxfuOSSSleep(kRegionPauseSeconds);
    return;
  }
  oxfuLogMessage(kOxfuDetail, "%s: Region 0x%x sleep 2", name, code);
  oxfuOSSSleep(kRegionPauseSeconds);
  oxfuLogMessage(kOxfuDetail, "%s: Region 0x%x free pFlashImageFileBuffer", name, code);
  buffer = OwnedBuffer();
  oxfuLogMessage(kOxfuDetail, "%s: Region 0x%x NULL pFlashImageFileBuffer", name, code);
}

/// Writes one flash region from the combined buffer, by the row of its code.
uint32_t writeRegion(const UpdateRun& run, const RegionVisit& visit) {
  if (visit.row == nullptr) return OXFU_STATUS_SUCCESS;  // VPD: the VPD step's
  const RegionRow& row = *visit.row;
  const char* name = run.family.name;
  const uint32_t code = visit.flash.code;
  const uint32_t size = visit.flash.size;
  if (skipsCrbInit(run, row, code)) return OXFU_STATUS_SUCCESS;
  reportProgress(run.progress, static_cast<OXFU_UPDATE_STEP>(row.progress));
  if (run.family.family == OxfuFamily::kCorra) {
    oxfuLogMessage(kOxfuDetail,
                   "%s: Region No=0x%02x ROM RegionSize=0x%x ILT Offset=0x%x ILT RegionSize=0x%x",
                   name, code, size, iltRegionOffset(visit.region), iltRegionSize(visit.region));
  }
  const bool keepsDefaults = row.keepsOxcDefaults;
  if (keepsDefaults && run.family.oxcDefaults == OxcDefaultsRule::kInComponentLogged) {
    keepDefaultsInComponent(run, visit);
  }

  OwnedBuffer buffer(size);
  if (!buffer) {
    oxfuLogMessage(kOxfuError, "%s: Region 0x%x ERROR_MEMORY_ALLOC_FAILURE", name, code);
    return OXFU_STATUS_MALLOC_ERROR;
  }
  uint32_t status =
      assembleRegionBuffer(run.combined, visit.region, row.tableAppended, buffer.bytes());
  if (status != OXFU_STATUS_SUCCESS) {
    oxfuLogMessage(kOxfuError, "%s: Region 0x%x does not hold its component", name, code);
    return status;
  }
  if (keepsDefaults && run.family.oxcDefaults == OxcDefaultsRule::kInRegionBuffer) {
    // Without the card's own defaults the region is not written, and the update stops: the card
    // keeps a complete old boot code rather than a new one without its settings.
    const std::optional<Bytes> previous = readPrevious(run, visit.flash);
    if (!previous) {
      oxfuLogMessage(kOxfuError, "%s: Region 0x%x oxfuReadFlashRegion() failed", name, code);
      return failureStatus(run, row, code);
    }
    if (oxfuPreserveOXCDefaults(*previous, buffer.bytes()) != 0) {
      oxfuLogMessage(kOxfuError, "%s: Region 0x%x oxfuPreserveOXCDefaults() failed", name, code);
      return failureStatus(run, row, code);
    }
  }

  oxfuLogMessage(kOxfuDetail, "%s: Updating region code=0x%x size=%x (%x)", name, code, size,
                 iltRegionSize(visit.region));
  status = writeThrough(run, row, code, buffer.bytes());
  if (status == OXFU_STATUS_SUCCESS) {
    oxfuLogMessage(kOxfuDetail, "%s: Region 0x%x successfully updated.", name, code);
  } else if (ignoresCrbInitFailure(run, row)) {
    oxfuLogMessage(kOxfuWarning, "%s: Update Region 0x%x CRBINIT Failed", name, code);
    status = OXFU_STATUS_SUCCESS;
  } else {
    if (run.family.failureByRegionCode) {
      oxfuLogMessage(kOxfuDetail, "%s: Region 0x%x write failed with error %u", name, code, status);
    }
    status = failureStatus(run, row, code);
  }
  pauseAfterRegion(run, row, code, buffer);
  return status;
}

/// One VPD region the VPD step updates.
struct VpdStep {
  uint8_t code;
  OXFU_UPDATE_STEP progress;
  uint32_t failure;  ///< the VPD status of a failed update
  const char* call;  ///< as the failure message names it
};
constexpr VpdStep kVpdSteps[] = {
    {kRegionVpd, OXFU_STEP_VPD, kOxfuVpdUpdateFailed, "UpdateAndRestoreK7KVPD"},
    {kRegionFcPort0Vpd, OXFU_STEP_FC_VPD_0, kOxfuFcPort0VpdFailed,
     "UpdateAndRestoreBrisaVPD(FC_0)"},
    {kRegionFcPort1Vpd, OXFU_STEP_FC_VPD_1, kOxfuFcPort1VpdFailed,
     "UpdateAndRestoreBrisaVPD(FC_1)"},
};

const VpdStep* vpdStepFor(const FamilyUpdate& family, uint32_t code) {
  for (const VpdStep& step : kVpdSteps) {
    if (step.code != code) continue;
    if (code != kRegionVpd && family.vpd != VpdRule::kVpdAndFcPorts) return nullptr;
    return &step;
  }
  return nullptr;
}

/// The VPD step: the VPD status (0 when every region was updated).
uint32_t updateVpdRegions(const UpdateRun& run, const OXFU_COMPONENT_VERSIONS& versions) {
  const char* name = run.family.name;
  uint32_t vpdStatus = OXFU_STATUS_SUCCESS;
  bool found = false;
  for (const OxfuFltRegion& flash : fltRegions(run.list)) {
    const VpdStep* step = vpdStepFor(run.family, flash.code);
    if (step == nullptr) continue;
    found = true;
    reportProgress(run.progress, step->progress);
    const uint32_t status =
        flash.code == kRegionVpd
            ? oxfuUpdateAndRestoreK7KVPD(run.context, run.entry, run.deviceId, versions, flash.size)
            : oxfuUpdateAndRestoreBrisaVPD(run.context, run.entry, run.deviceId, versions,
                                           flash.code, flash.size);
    if (status != OXFU_STATUS_SUCCESS) {
      vpdStatus = step->failure;
      oxfuLogMessage(kOxfuDetail, "%s: Unable to %s (error=%d)", name, step->call, int(vpdStatus));
    } else if (run.family.vpd == VpdRule::kEveryVpdEntry) {
      oxfuLogMessage(kOxfuDetail, "%s: Region 0x%x successfully updated.", name, flash.code);
    }
    if (run.family.vpd == VpdRule::kFirstVpdEntry) break;
  }
  if (!found && run.family.vpd == VpdRule::kFirstVpdEntry) {
    vpdStatus = OXFU_STATUS_ERROR_READ_FLT_IMAGE;
    oxfuLogMessage(kOxfuDetail, "%s: VPD Region not found", name);
  }
  return vpdStatus;
}

/// Validation against the adapter and its flash layout, then the combination: 0 and the card
/// type, or the failing status.
uint32_t validateAndCombine(const FamilyUpdate& family, uint32_t deviceId,
                            uint32_t subsystemDeviceId, uint32_t subsystemVendorId,
                            uint16_t chipRevision, Bytes image, const OXFU_FLT_LIST& list,
                            const OXFU_ADAPTER_IDENTITY& identity, MutableBytes combined,
                            OXFU_COMPONENT_VERSIONS* versions, uint16_t* cardType) {
  const char* name = family.name;
  const uint32_t status = oxfuValidateFlash(deviceId, subsystemDeviceId, subsystemVendorId,
                                            chipRevision, image, versions, cardType, &list);
  oxfuLogMessage(kOxfuDetail, "%s: oxfuValidateFlash returns %d", name, int(status));
  if (status != OXFU_STATUS_SUCCESS) {
    if (family.stopsOnValidation) {
      oxfuLogMessage(kOxfuError, "%s: FAIL - oxfuValidateFlash returns %d", name, int(status));
    }
    return status;
  }
  const int32_t expected = oxfuHowManyImagesForCardType(image, *cardType, chipRevision);
  const int32_t count = combineImageComponents(family.family, combined, image, *cardType, identity);
  if (count < 0 || count != expected) {
    oxfuLogMessage(kOxfuDetail, "%s: Failed to modify all images!", name);
    return OXFU_STATUS_ERROR_MODIFY_FLASH_IMAGE;
  }
  return OXFU_STATUS_SUCCESS;
}

void logLayoutFailure(const FamilyUpdate& family, LayoutFetch fetch) {
  if (!family.emptyListFails) {
    oxfuLogMessage(kOxfuDetail, "%s: oxfuGetFlashLayoutTable() failed", family.name);
  } else if (fetch == LayoutFetch::kFailed) {
    oxfuLogMessage(kOxfuError, "%s: FAIL - oxfuGetFlashLayoutTable() failed", family.name);
  } else {
    oxfuLogMessage(kOxfuError, "%s: FAIL - oxfuGetFlashLayoutTable() failed with empty response",
                   family.name);
  }
}

uint32_t finish(const FamilyUpdate& family, OXFU_PROGRESS_CALLBACK progress, uint32_t flashStatus,
                uint32_t vpdStatus) {
  reportProgress(progress, OXFU_STEP_COMPLETE);
  if (family.vpd == VpdRule::kEveryVpdEntry) {
    const uint32_t response = flashStatus != OXFU_STATUS_SUCCESS ? flashStatus : vpdStatus;
    oxfuLogMessage(kOxfuDetail, "%s: exit response=%d", family.name, int(response));
    return response;
  }
  oxfuLogMessage(kOxfuDetail, "%s: exit (FlashUpdStat=%d, VpdUpdStat=%d)", family.name,
                 int(flashStatus), int(vpdStatus));
  return flashStatus;
}

Bytes imageBytes(const uint8_t* image, uint32_t imageSize) {
  return image == nullptr ? Bytes{} : Bytes(image, imageSize);
}

}  // namespace

uint32_t runFamilyUpdate(const FamilyUpdate& family, void* context, int32_t entry,
                         uint32_t deviceId, uint32_t subsystemDeviceId, uint32_t subsystemVendorId,
                         uint16_t chipRevision, const char* modelText, Bytes image,
                         OXFU_PROGRESS_CALLBACK progress) {
  const char* name = family.name;
  oxfuLogMessage(kOxfuDetail, "%s: Enter...", name);
  const DeviceUpdateFunctions_t* functions = bindingEntry(entry);
  if (functions == nullptr) {
    oxfuLogMessage(kOxfuError, "%s: no binding entry %d", name, int(entry));
    return OXFU_STATUS_UNKNOWN_DEVICE;
  }
  OXFU_COMPONENT_VERSIONS versions{};
  const std::vector<uint32_t> sequence = updateSequence(family, chipRevision, false);
  OXFU_ADAPTER_IDENTITY identity;
  oxfuMakeAdapterIdentity(subsystemVendorId, subsystemDeviceId, static_cast<uint16_t>(deviceId),
                          chipRevision, modelText, &identity);

  OwnedBuffer combined(image.size());
  if (!combined) {
    oxfuLogMessage(kOxfuDetail, "%s: ERROR_MEMORY_ALLOC_FAILURE", name);
    return OXFU_STATUS_MALLOC_ERROR;
  }
  OwnedFltList list;
  const LayoutFetch fetch = fetchFlashLayout(*functions, context, &list);
  if (fetch != LayoutFetch::kRead) {
    logLayoutFailure(family, fetch);
    return OXFU_STATUS_FAIL;
  }
  // The work buffer takes the card's previous contents of every region that keeps its defaults.
  OwnedBuffer work(workBufferSize(family, *list));
  if (!work) {
    oxfuLogMessage(kOxfuDetail, "%s: ERROR_MEMORY_ALLOC_FAILURE", name);
    return OXFU_STATUS_MALLOC_ERROR;
  }
  logLayoutList(family, *list);
  if (list->count == 0) {
    if (family.emptyListFails) {
      oxfuLogMessage(kOxfuError, "%s: No valid region", name);
      return OXFU_STATUS_FAIL;
    }
    oxfuLogMessage(kOxfuDetail, "%s: No valid region", name);
    return finish(family, progress, OXFU_STATUS_ERROR_READ_CARD_FLASH, OXFU_STATUS_SUCCESS);
  }

  reportProgress(progress, OXFU_STEP_VALIDATING);
  uint16_t cardType = kNoCardType;
  uint32_t status =
      validateAndCombine(family, deviceId, subsystemDeviceId, subsystemVendorId, chipRevision,
                         image, *list, identity, combined.bytes(), &versions, &cardType);
  if (status != OXFU_STATUS_SUCCESS && family.stopsOnValidation) {
    return finish(family, progress, status, OXFU_STATUS_SUCCESS);
  }
  const UpdateRun run{family,       *functions, context,          entry,        deviceId,
                      chipRevision, progress,   combined.bytes(), work.bytes(), *list};
  if (status == OXFU_STATUS_SUCCESS) {
    status =
        walkUpdateRegions(family, name, sequence, combined.bytes(), chipRevision, cardType, *list,
                          [&run](const RegionVisit& visit) { return writeRegion(run, visit); });
  }
  oxfuOSSSleep(kSequencePauseSeconds);

  uint32_t vpdStatus = OXFU_STATUS_SUCCESS;
  if (status == OXFU_STATUS_SUCCESS) {
    vpdStatus = updateVpdRegions(run, versions);
    if (family.pauseAfterVpd) oxfuOSSSleep(kSequencePauseSeconds);
  }
  return finish(family, progress, status, vpdStatus);
}

uint32_t oxfuFlashUpdateK7K(void* context, int32_t entry, uint32_t deviceId,
                            uint32_t subsystemDeviceId, uint32_t subsystemVendorId,
                            uint16_t chipRevision, const char* modelText, uint32_t imageSize,
                            const uint8_t* image, OXFU_PROGRESS_CALLBACK progress) {
  return runFamilyUpdate(kK7KUpdate, context, entry, deviceId, subsystemDeviceId, subsystemVendorId,
                         chipRevision, modelText, imageBytes(image, imageSize), progress);
}

uint32_t oxfuFlashUpdateBrisa(void* context, int32_t entry, uint32_t deviceId,
                              uint32_t subsystemDeviceId, uint32_t subsystemVendorId,
                              uint16_t chipRevision, const char* modelText, uint32_t imageSize,
                              const uint8_t* image, OXFU_PROGRESS_CALLBACK progress) {
  return runFamilyUpdate(kBrisaUpdate, context, entry, deviceId, subsystemDeviceId,
                         subsystemVendorId, chipRevision, modelText, imageBytes(image, imageSize),
                         progress);
}

uint32_t oxfuFlashUpdateCorra(void* context, int32_t entry, uint32_t deviceId,
                              uint32_t subsystemDeviceId, uint32_t subsystemVendorId,
                              uint16_t chipRevision, const char* modelText, uint32_t imageSize,
                              const uint8_t* image, OXFU_PROGRESS_CALLBACK progress) {
  return runFamilyUpdate(kCorraUpdate, context, entry, deviceId, subsystemDeviceId,
                         subsystemVendorId, chipRevision, modelText, imageBytes(image, imageSize),
                         progress);
}
