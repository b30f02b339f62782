// The model of a port, from the board text and device ID of its chip properties.
#include <cstring>
#include <string_view>

#include "access/device_table.h"
#include "access/identity.h"
#include "base/ids.h"
#include "base/trace.h"
#include "base/utilities.h"

// Device-ID rows and the board text written as the Corra device ID stand for boards whose text
// names no model.
const BoardModelRow kBoardModels[] = {
    {"J315", 0, kModelJ315},
    {"J336", 0, kModelJ315},
    {"J327", 0, kModelJ327},
    {"J340", 0, kModelJ327},
    {"J342", 0, kModelJ327},
    {"J331", 0, kModelJ339},
    {"J339", 0, kModelJ339},
    {"J350", 0, kModelJ339},
    {"J352", 0, kModelJ339},
    {nullptr, uint16_t(kModelY512), kModelY512},
    {"Y512", 0, kModelY512},
    {"Y516", 0, kModelY512},
    {nullptr, uint16_t(kModelY623), kModelY623},
    {"Y623", 0, kModelY623},
    {"Y627", 0, kModelY623},
    {nullptr, uint16_t(kModelY734), kModelY734},
    {"Y734", 0, kModelY734},
    {"6302", 0, kModelY734},
};
const size_t kBoardModelCount = std::size(kBoardModels);

namespace {

/// The four characters of `BoardType` after its first three.
constexpr size_t kBoardTextOffset = 3;
constexpr size_t kBoardTextChars = 4;

std::string_view boardText(const CHIPINFO& chip) {
  return {chip.BoardType + kBoardTextOffset, kBoardTextChars};
}

bool textMatches(const BoardModelRow& row, const CHIPINFO& chip) {
  return row.boardText != nullptr && boardText(chip) == row.boardText;
}

/// The model for a board text alone; the J340 and J342 keep codes of their own.
int32_t typeOfBoard(const CHIPINFO& chip) {
  for (const BoardModelRow& row : kBoardModels) {
    if (!textMatches(row, chip)) continue;
    const std::string_view text = row.boardText;
    if (text == "J331") continue;
    if (text == "J340") return kModelJ340;
    if (text == "J342") return kModelJ342;
    return row.model;
  }
  return 0;
}

}  // namespace

RVXGT_STATUS oxutil_GetHbaModel(RVXGT_HANDLE device, int32_t* model) {
  if (model == nullptr) return RVXGT_INVALID_PARAMETER;
  CHIPINFO chip{};
  if (const RVXGT_STATUS status = RVGetHbaDeviceChipPropertyiSCSI(device, &chip); status != 0) {
    return status;
  }
  const BoardModelRow* found = nullptr;
  for (const BoardModelRow& row : kBoardModels) {
    if (textMatches(row, chip) || (row.boardText == nullptr && row.deviceId == chip.DeviceID)) {
      found = &row;
      break;
    }
  }
  if (found == nullptr) {
    DEV_TRACE("oxutil_GetHbaModel: unsupported board %.4s, PCI ID=0x%x\n",
              chip.BoardType + kBoardTextOffset, chip.DeviceID);
    return RVXGT_UNSUPPORTED_VERSION;
  }
  *model = found->model;
  if (kDeviceIdsCorra.holds(chip.DeviceID) && (g_IRVApiFeatures.bitmask2 & kM2AcceptY734) == 0) {
    DEV_TRACE("****oxutil_GetHbaModel()-Feature set to Disable PCI ID=0x%x\n", chip.DeviceID);
    return RVXGT_UNSUPPORTED_VERSION;
  }
  return RVXGT_NONE;
}

RVXGT_STATUS oxutil_GetHbaType(RVXGT_HANDLE device, int32_t* type) {
  if (type == nullptr) return RVXGT_INVALID_PARAMETER;
  CHIPINFO chip{};
  if (const RVXGT_STATUS status = RVGetHbaDeviceChipPropertyiSCSI(device, &chip); status != 0) {
    return status;
  }
  const int32_t found = typeOfBoard(chip);
  if (found == 0) {
    DEV_TRACE("oxutil_GetHbaType: unsupported version.\n");
    return RVXGT_UNSUPPORTED_VERSION;
  }
  *type = found;
  return RVXGT_NONE;
}

RVXGT_STATUS oxutil_IsOXJxxxCard(const RVXGT_HANDLE* device, uint32_t* isJxxx) {
  if (device == nullptr || isJxxx == nullptr) return RVXGT_INVALID_PARAMETER;
  *isJxxx = 0;
  if (!isDeviceHandle(*device)) return RVXGT_INVALID_HANDLE;
  const GLOBAL_DEVICE& port = globalDevice[*device];
  DEV_TRACE(
      "oxutil_IsOXJxxxCard: instance=%d, model=0x%x, DeviceID=0x%x, PhysPortCount=%d, "
      "physicalPortNum=%d, pciFunctionNum=%d\n",
      port.drvr_inst, uint32_t(port.hbaModel), port.DeviceID, int(port.PhysPortCount),
      int(port.physicalPortNum), int(port.pciFunctionNum));
  const int32_t model = port.hbaModel;
  *isJxxx = model == kModelJ315 || model == kModelJ327 || model == kModelJ339 ? 1 : 0;
  return RVXGT_NONE;
}
