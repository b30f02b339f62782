// Port records of the simulated host put into the port table by hand.
#include "loaded_ports.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "access/device_open.h"
#include "access/device_table.h"
#include "access/identity.h"
#include "core/config.h"
#include "core/trace.h"
#include "support/driver_port.h"
#include "support/startup.h"

hbaEntry_t& loadSimulatedPort(uint32_t instance, hbaEntry_t* partner) {
  auto hba = std::make_unique<hbaEntry_t>();
  hba->tableInst = static_cast<int32_t>(instance);
  hba->driverInst = static_cast<int32_t>(instance);
  hba->device = openPort(instance);
  // ASSERT macros need a void function, so a failed read is only recorded here and the loading
  // goes on.
  EXPECT_EQ(RVGetHbaDevicePortalPropertyiSCSI(hba->device, 0, &hba->PortalInfo), RVXGT_NONE);
  EXPECT_EQ(RVGetHbaDeviceChipPropertyiSCSI(hba->device, &hba->chipInfo), RVXGT_NONE);
  hba->hbaModel = static_cast<uint32_t>(globalDevice[hba->device].hbaModel);
  std::memcpy(hba->BoardType, hba->chipInfo.BoardType, sizeof hba->BoardType);
  hba->IFW = std::make_unique<hbaIFW_t>();
  // The driver answers the negative, so 0 here becomes acbSupported 1; starting at 1 counts an
  // unanswered query as no support.
  uint32_t noAcb = 1;
  EXPECT_EQ(RVGetACBNotSupported(hba->device, &noAcb), RVXGT_NONE);
  hba->IFW->acbSupported = noAcb == 0 ? 1 : 0;
  // A partner must already be loaded, since its parent_hba is followed here.
  parentHBA_t& adapter = partner != nullptr ? *partner->parent_hba : parentHBAs[instance];
  if (partner == nullptr) {
    std::snprintf(adapter.key, sizeof adapter.key, "SIM%u", instance);
    // This raw pointer outlives the move into the table, which hands over ownership without
    // relocating the record.
    adapter.port0 = hba.get();
  } else {
    adapter.port1 = hba.get();
    hba->hbaPort = 1;
  }
  hba->parent_hba = &adapter;
  HBA_hbaTable[instance] = std::move(hba);
  if (currentHBAInstance == kNoCurrentPort) currentHBAInstance = static_cast<int32_t>(instance);
  return *HBA_hbaTable[instance];
}

hbaEntry_t& loadFirstPortOf(std::string_view model) {
  return loadSimulatedPort(firstPortOf(model));
}

void unloadPorts() {
  // The device handle is kept in the record, so it is closed before the record is freed.
  for (auto& slot : HBA_hbaTable) {
    if (slot != nullptr) RVCloseDeviceiSCSI(slot->device);
    slot.reset();
  }
  // The adapters still point at the freed records until they are overwritten.
  for (parentHBA_t& adapter : parentHBAs) adapter = parentHBA_t{};
  currentHBAInstance = kNoCurrentPort;
}

namespace {
constexpr size_t kCaptureSize = 1 << 18;
}  // namespace

ConsoleCapture::ConsoleCapture() : buffer_(kCaptureSize, '\0') {
  // The host folder's config file sends results to the console.
  cfg_init_trace_cfg_values();
  set_config_info("tarvex", 0);
  // The trace keeps a raw pointer into buffer_, so the string must not be resized during the
  // capture.
  trace_set_output_buffer__info(buffer_.data(), kCaptureSize);
}
// Detaches the buffer before the string is destroyed; an enclosing capture is not restored.
ConsoleCapture::~ConsoleCapture() { trace_set_output_buffer__info(nullptr, 0); }
