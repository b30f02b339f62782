/*
 * Chooses the full or the shortened firmware version by the port's model; both land in one static
 * buffer, so two calls within one print statement would show the same text twice.
 */
#include "ports/port_version_text.h"

#include <cstdio>

#include "core/core_errors.h"
#include "core/trace.h"
#include "support/hba_utils.h"

const char* iutils_get_trimmed_fw_version_v2(const char* version, const hbaEntry_t* hba) {
  static char text[kVersionTextSize];
  text[0] = '\0';
  if (version == nullptr) return text;
  if (hba != nullptr && CORE_IsiSCSIGen2ChipSupported(static_cast<int32_t>(hba->hbaModel)) == 0) {
    snprintf(text, sizeof text, "%s", version);
    return text;
  }
  snprintf(text, sizeof text, "%s", iutils_format_str_x_yy_xxx(version));
  LOG_TRACE("Trimmed fw version %s TO %s \n", version, text);
  return text;
}
