// The VPD display. A first-generation adapter gives 128 raw bytes holding fields at fixed places;
// a converged one a parsed list of keyword entries.
#include "screens/vpd_display.h"

#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "api/adapter_params_api.h"
#include "base/text.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "framework/error_report.h"
#include "framework/menu.h"
#include "params/option_table.h"
#include "ports/port_table.h"

namespace {

/// What the VPD bytes hold before a first-generation query, so that bytes it leaves show.
constexpr uint8_t kVpdFill = 0x65;
/// The longest "VPD Tag=keyword" label.
constexpr size_t kTagLabelChars = 255;

struct VpdField {
  const char* line;
  uint32_t offset;
  uint32_t length;
};

constexpr VpdField kVpdFields[] = {
    {"Product Description : %s\n", 3, 42}, {"Part Number         : %s\n", 51, 7},
    {"EC Level            : %s\n", 61, 6}, {"Manufacture ID      : %s\n", 70, 7},
    {"FRU Number          : %s\n", 80, 7}, {"CCIN                : %s\n", 90, 4},
    {"Brand Field         : %s\n", 97, 2},
};
static_assert(kVpdFields[0].offset + kVpdFields[0].length <= sizeof(VPDINFO::Data));
static_assert(kVpdFields[6].offset + kVpdFields[6].length <= sizeof(VPDINFO::Data));

/// Keywords of the checksum fields, never shown.
constexpr std::string_view kHiddenKeywords[] = {"RV", "RVV"};

void pauseWhenAsked() {
  if (checkPause() == 0) ui_pause(nullptr);
}

bool hidden(const VpdEntry& entry) {
  const std::string_view keyword = textOf(entry.Tag);
  for (std::string_view name : kHiddenKeywords) {
    if (keyword == name) return true;
  }
  return false;
}

/// An entry the library could not describe.
bool undescribed(const VpdEntry& entry) {
  const std::string_view description = textOf(entry.Description);
  return description.find("UNKNOWN") != std::string_view::npos || description == "unknown";
}

const hbaEntry_t* vpdPort(uint32_t instance) {
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr || hba->tableInst == kNoCurrentPort) return nullptr;
  return hba;
}

uint32_t showFirstGeneration(RVXGT_HANDLE device) {
  VPDINFO vpd{};
  vpd.Version = kVpdInfoVersion;
  memset(vpd.Data, kVpdFill, sizeof vpd.Data);
  LOG_TRACE("About to call RVGetVPDInfo dev=0x%x\n", device);
  const RVXGT_STATUS status = RVGetVPDInfo(device, &vpd);
  LOG_TRACE("Call RVGetVPDInfo rvxret=0x%x\n", status);
  if (status != RVXGT_NONE) {
    LOG_ERROR("RVGetVPDInfo return code = 0x%x\n", status);
    return CORE_ERR_READ_VPD;
  }
  printVPD(&vpd);
  return CORE_STATUS_GOOD;
}

uint32_t showConverged(RVXGT_HANDLE device) {
  VPDINFOV2 vpd{};
  LOG_TRACE("About to call RVGetVPDInfoV2 dev=0x%x\n", device);
  const RVXGT_STATUS status = RVGetVPDInfoV2(device, &vpd);
  LOG_TRACE("Call RVGetVPDInfoV2 rvxret=0x%x\n", status);
  if (status != RVXGT_NONE) {
    LOG_ERROR("RVGetVPDInfoV2 return code = 0x%x\n", status);
    return CORE_ERR_READ_VPD;
  }
  printVPD2(&vpd);
  return CORE_STATUS_GOOD;
}

}  // namespace

void printVPD(const VPDINFO* vpd) {
  if (vpd == nullptr) return;
  for (const VpdField& field : kVpdFields) {
    const std::string text = stringOf(std::span(vpd->Data).subspan(field.offset, field.length));
    PRINT(field.line, text.empty() ? "NA" : text.c_str());
  }
}

uint32_t printVPD2(const VPDINFOV2* vpd) {
  if (vpd == nullptr) return CORE_ERR_INV;
  LOG_TRACE("NumEntries %u\n", vpd->NumEntries);
  PRINT(vpd->NumEntries > 0 ? "VPD\n" : "NO VPD info to display.\n");
  // The record holds the identifier string and NumEntries fields after it.
  const uint32_t held = vpd->NumEntries < kVpdEntries ? vpd->NumEntries + 1 : kVpdEntries;
  const std::span<const VpdEntry> entries(vpd->Entries, vpd->NumEntries > 0 ? held : 0);
  for (const VpdEntry& entry : entries) {
    const std::string keyword = stringOf(entry.Tag);
    const std::string description = stringOf(entry.Description);
    const std::string data = stringOf(entry.Data);
    LOG_TRACE("TEST %3.3s  %20.20s  %s\n", keyword.c_str(), description.c_str(), data.c_str());
    if (hidden(entry) || undescribed(entry)) continue;
    PRINT("%-30s : %s\n", description.c_str(), data.c_str());
  }
  for (const VpdEntry& entry : entries) {
    if (hidden(entry) || !undescribed(entry)) continue;
    std::string label = formatText("%s=%s", "VPD Tag", stringOf(entry.Tag).c_str());
    if (label.size() > kTagLabelChars) label.resize(kTagLabelChars);
    PRINT("%-30s : %s\n", label.c_str(), stringOf(entry.Data).c_str());
  }
  return CORE_STATUS_GOOD;
}

uint32_t HBAFW_ShowVPDByInst(uint32_t instance) {
  const hbaEntry_t* hba = vpdPort(instance);
  if (hba == nullptr) {
    LOG_TRACE("inst %u No HBA for the VPD display\n", instance);
    return CORE_ERR_NO_HBA;
  }
  const uint32_t rc = CORE_IsiSCSIGen2ChipSupported(static_cast<int32_t>(hba->hbaModel)) != 0
                          ? showConverged(hba->device)
                          : showFirstGeneration(hba->device);
  pauseWhenAsked();
  return rc;
}

uint32_t HBAFW_ShowVPDByInst_OLD_before_K7K(uint32_t instance) {
  const hbaEntry_t* hba = vpdPort(instance);
  if (hba == nullptr) {
    LOG_TRACE("inst %u No HBA for the VPD display\n", instance);
    return CORE_ERR_NO_HBA;
  }
  const uint32_t rc = showFirstGeneration(hba->device);
  pauseWhenAsked();
  return rc;
}

uint32_t HBAFW_ShowVPD() {
  const hbaEntry_t* hba = HBA_getCurrentHBA();
  if (hba == nullptr || HBA_getCurrentInstance() == kNoCurrentPort ||
      hba->tableInst == kNoCurrentPort) {
    LOG_WARNING("No HBAs Detected in system\n\n");
    pauseWhenAsked();
    return CORE_ERR_NO_HBA;
  }
  const uint32_t rc = HBAFW_ShowVPDByInst(static_cast<uint32_t>(hba->tableInst));
  if (rc != CORE_STATUS_GOOD) CORE_printErr(rc);
  return rc;
}
