// The firmware defaults of a J315 port. The defaults are only read here: the driver call that
// would also store them writes flash at once, before the user has decided to save.
#include "adapter/j315_defaults.h"

#include <algorithm>
#include <iterator>

#include "adapter/commit.h"
#include "api/init_fw_api.h"
#include "base/firmware_records.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "ports/port_table.h"

namespace {

/// True when the record holds nothing: a closed-library port answers success without data.
bool isEmpty(const FW& record) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
  return std::all_of(bytes, bytes + sizeof record, [](uint8_t byte) { return byte == 0; });
}

/// The fields that a restore of defaults takes; everything else of the image keeps its value.
void copyDefaults(const FW& from, FW& to) {
  to.Reserved1 = from.Reserved1;
  to.Version = from.Version;
  to.ACBVersion = from.ACBVersion;
  to.FWOptions = from.FWOptions;
  to.addFWOptions = from.addFWOptions;
  to.wakeupThreshold = from.wakeupThreshold;
  const DeviceInfo& in = from.DeviceInfo;
  DeviceInfo& out = to.DeviceInfo;
  out.deviceType = in.deviceType;
  out.exeThrottle = in.exeThrottle;
  out.TCPTxWindowScaleFactor = in.TCPTxWindowScaleFactor;
  out.TCPRxWindowScaleFactor = in.TCPRxWindowScaleFactor;
  out.iSCSIOptions = in.iSCSIOptions;
  out.TCPOptions = in.TCPOptions;
  out.IPOptions = in.IPOptions;
  out.MaxRxDataSegmentLen = in.MaxRxDataSegmentLen;
  out.firstBurstSize = in.firstBurstSize;
  out.DefaultTime2Wait = in.DefaultTime2Wait;
  out.DefaultTime2Retain = in.DefaultTime2Retain;
  out.maxOutstandingR2T = in.maxOutstandingR2T;
  out.keepAliveTimeout = in.keepAliveTimeout;
  out.portNumber = in.portNumber;
  out.maxBurstSize = in.maxBurstSize;
  out.taskMngmntTimeout = in.taskMngmntTimeout;
  std::copy(std::begin(in.targetAddr), std::end(in.targetAddr), std::begin(out.targetAddr));
  to.EthernetMTU = from.EthernetMTU;
  to.ZIO = from.ZIO;
  to.TCPWindowScaleFactor = from.TCPWindowScaleFactor;
}

}  // namespace

uint32_t HBAFW_SetDefIFWByInst(uint32_t instance) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr || hba->IFW == nullptr) return CORE_ERR_HBAINV;
  FW defaults{};
  const RVXGT_STATUS status = RVGetFWDefaults(hba->device, &defaults);
  LOG_TRACE("inst %u RVGetFWDefaults rc=0x%x\n", instance, status);
  if (status != RVXGT_NONE) {
    LOG_ERROR("RVGetFWDefaults return code = 0x%x\n", status);
    return CORE_ERR_READ_DEF_IFW;
  }
  if (isEmpty(defaults)) {
    LOG_TRACE("inst %u RVGetFWDefaults returned no settings\n", instance);
    return CORE_ERR_READ_DEF_IFW;
  }
  hba->IFW->modified = IFW_MOD_ACB;
  copyDefaults(defaults, hba->IFW->IFW_image);
  return CORE_STATUS_GOOD;
}

uint32_t HBAFW_SetDefIFW_CL(uint32_t instance) {
  // The image takes the defaults only for a user who may save them: a refused save must not
  // leave them pending for a later one.
  if (const int32_t gate = HBA_checkWritePrivilege(); gate != CORE_STATUS_GOOD) {
    return static_cast<uint32_t>(gate);
  }
  const uint32_t rc = HBAFW_SetDefIFWByInst(instance);
  if (rc != CORE_STATUS_GOOD) return rc;
  return static_cast<uint32_t>(HBA_SaveHBASettings(instance));
}
