#include "core/core_errors.h"

#include <cstdio>

#include "base/ids.h"
#include "core/core_err_catalogue.h"
#include "core/host_services.h"
#include "core/trace.h"

namespace {

const char* ExtErrStr = nullptr;

constexpr int32_t kConvergedModels[] = {kModelY512, kModelY623, kModelY734};

constexpr size_t kConfigFileNameSize = kHostTextSize + 4;
char CORE_configFileName[kConfigFileNameSize];

}  // namespace

const CoreErrEntry* CORE_findErr(uint32_t code) {
  if (code < kCoreErrFirst || code > kCoreErrLast) return nullptr;
  return &Core_err[code - kCoreErrFirst];
}

void CORE_setExtErrStr(const char* text) { ExtErrStr = text; }

const char* CORE_getExtErrStr() { return ExtErrStr; }

uint32_t CORE_verifyNumStr(const char* text) {
  if (!text || !*text) return CORE_ERR_INV;
  for (const char* at = text; *at; ++at) {
    if (*at < '0' || *at > '9') return CORE_ERR_INV;
  }
  return CORE_STATUS_GOOD;
}

int CORE_IsiSCSIGen2ChipSupported(int32_t model) {
  for (const int32_t converged : kConvergedModels) {
    if (model == converged) return 1;
  }
  return 0;
}

int CoreInitialize() {
  snprintf(CORE_configFileName, sizeof CORE_configFileName, "%sxxx", OSS_SystemInfo.configPath);
  return 0;
}

int CoreUninitialize() {
  LOG_AT(TraceLevel::Low, "Deallocating Core resources...\n");
  return 0;
}

const char* CoreGetConfigFileName() { return CORE_configFileName; }
