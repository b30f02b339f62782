// The version texts of the flash-update library's version reports: how each text is written and
// which entry of the component versions record it comes from.
#pragma once

#include <cstdint>

#include "oxfu/flash_update.h"
#include "oxfu/oxfu_records.h"

/// Fills the report's boot texts of the boot-code walk `kind` (kBootKind...) from the present
/// entries of `versions`, every kind when `kind` is kAllBootKinds: "%c.0.%c.%x" for NIC boot code
/// (the major byte's two hexadecimal digits, then the minor in hexadecimal), "%c.%c.%x" for iSCSI
/// EFI, "%u.%u" for the others. Texts are cut to 23 characters.
inline constexpr uint16_t kAllBootKinds = 0xFFFF;
void fillBootVersionTexts(const OXFU_COMPONENT_VERSIONS& versions, uint16_t kind,
                          OXFU_IMAGE_VERSIONS* report);

/// Fills the firmware texts ("%u.%.2u.%.2u") and the CRBinit, boot loader and pegtune texts
/// ("%u.%u.%u") of an image's report from the present entries; the converged firmware, when
/// present, takes the NIC firmware text over from the MPI firmware.
void fillComponentVersionTexts(const OXFU_COMPONENT_VERSIONS& versions,
                               OXFU_IMAGE_VERSIONS* report);

/// The two multi-boot texts of one version: "%d.%.2d.%.2d", and for the second "%u.%u.%u" from a
/// layout table, "%d.%d.%d" from the multi-boot marker or the VPD.
void setMultiBootTexts(uint32_t major, uint32_t minor, uint32_t sub, bool fromLayoutTable,
                       OXFU_IMAGE_VERSIONS* report);
