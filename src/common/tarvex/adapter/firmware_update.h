// Image updates through the device API: one port, and every adapter that fits an image.
#pragma once

#include <cstdint>

#include "api/flash_api.h"

// Image types handed to the update (the option-ROM type is the device API's kUpdateOptionRom).
inline constexpr uint16_t kUpdateFirmware = 0;
inline constexpr uint16_t kUpdateBootcode = 6;
/// Calls of an update with retry, and the pause between them.
inline constexpr uint32_t kUpdateCalls = 5;
inline constexpr uint32_t kUpdateRetryPauseMs = 500;

/// Updates the port's flash from the file; 0, 103, 109, 150, 167 or 169. `what` names the image
/// in messages (null as empty).
int32_t HBA_FirmwareUpd(uint32_t instance, const char* path, uint16_t options, const char* what,
                        uint32_t retry);
/// The progress callback of the update: prints the progress code's text; 0.
uint32_t iSCSILoadFlashStatusHandler(uint32_t code);
/// The user text of an update status (traced first).
const char* hba_GetiSCSIFlashUpdateStatusDescription(uint32_t status);
/// Updates every adapter whose model fits the -FWFILE image, skipping those whose family's flash
/// update is switched off; 0, 109 or 169. A missing or bad file is 109.
int32_t HBA_update_all_fw();
