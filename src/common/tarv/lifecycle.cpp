// Start, end and version of the library, and the state record the host can read.
#include <cstdio>
#include <cstring>

#include "adapter/boot_code.h"
#include "adapter/device_library.h"
#include "api/version.h"
#include "base/text.h"
#include "commands/help_printers.h"
#include "commands/registry.h"
#include "core/host_services.h"
#include "core/program_state.h"
#include "core/trace.h"
#include "export_guard.h"
#include "framework/menu.h"
#include "interactive_mode.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "support/program_version.h"
#include "support/startup.h"
#include "tarv/tarv.h"

namespace {

// The one state record of the library, in static storage, so the address given by
// tarv_getGVarsPointer stays valid for the whole run and shows every later change.
// tarv_CleanGlobalVars zeroes it in place.
TARV_GVARS gvars;

constexpr const char kProductName[] = "Drifthold iSCSI HBA CLI";
constexpr const char kLibraryVersion[] = "00.00.04";
constexpr const char kNotice[] = "Copyright (C) Oxbrel Corporation. All rights reserved.";

/// The version texts of the record keep at most this many characters.
constexpr size_t kVersionTextMax = 30;
constexpr uint32_t kDeviceVersionBufferSize = 128;

constexpr uint8_t kSilentByteOn = 1;
constexpr uint8_t kNonInteractiveByte = 1;

constexpr uint32_t kMaxSaveLevel = 2;

// Called twice by initialize, before and after the trace set-up, so each banner goes out under the
// trace settings in force at that moment.
void logRunStart(const char* banner) {
  LOG_TRACE("\n");
  LOG_TRACE("%s", banner);
  LOG_TRACE("Program Version : %s\n", getProgramVersion());
  LOG_TRACE("tarv DLL Version : %s\n", kLibraryVersion);
}

/// The steps of tarv_Initialize after the null test.
TARV_STATUS initialize(const TARV_INIT_PARAMS& params) {
  // Only the value 1 asks for silence; 0 and 2 alike leave the output as it is.
  const bool silent = params.silent == kSilentByteOn;
  TARV_STATUS rc = TARV_STATUS_SUCCESS;
  if (silent) tarv_SetSilent(1);
  // From here until the last step `initialized` is 0, so an initialisation that fails part-way
  // leaves tarv_IsInitialized at 0. The save level falls back to 0 as well.
  tarv_CleanGlobalVars();
  rc = GenInitialize();
  HBA_init_debug_values();
  // No config file is applied yet, so this leaves the device library's trace as it is.
  HBA_init_rvx_trace(-1, 0);
  bootcode_init_bfsstate();
  logRunStart("*** TARV RUN START 0 ***\n");
  // Asked for again after GenInitialize, and once more after the trace set-up, so that silence
  // holds whatever those steps did to the setting.
  if (rc == TARV_STATUS_SUCCESS && silent) tarv_SetSilent(1);

  if (rc == TARV_STATUS_SUCCESS) {
    // A second initialisation must not leave the trace file of the first one open.
    trace_close_file();
    trace_init_glob_vars();
    set_config_info(params.programPath, silent ? 0 : 1);
    // A failure only changes `rc` instead of returning, because the interactive mode must still be
    // set and old command tables freed below.
    if (set_trace_vars() != 0) {
      LOG_TRACE("Error while general initialization of trace\n");
      rc = TARV_STATUS_UNABLE_INIT_DLL_LIB;
    }
  }
  if (rc == TARV_STATUS_SUCCESS && silent) tarv_SetSilent(1);
  logRunStart("*** TARV RUN START 1 ***\n");

  // Any value but 1 means interactive. The option row and the pause setting change together, even
  // when `rc` already holds a failure; tarv_RunMainMenu later reads the row.
  if (params.nonInteractive == kNonInteractiveByte) {
    setInteractiveMode(false);
    setTarvPauseOFF();
  } else {
    setInteractiveMode(true);
    setTarvPauseON();
  }

  if (rc != TARV_STATUS_SUCCESS) {
    // Nothing may find the commands of an earlier, successful initialisation.
    freeAllCmdTbl();
    return rc;
  }
  // The mark was zeroed by tarv_CleanGlobalVars above, so a repeated initialisation frees the old
  // tables before it builds new ones.
  if (gvars.commandTablesBuilt == 0) {
    freeAllCmdTbl();
    initAllCmdTbl();
    gvars.commandTablesBuilt = 1;
  }
  ui_menuInit(paramTable);
  if (dwix_OSSInitialize(params.hostParameter, params.programPath) != 0) {
    LOG_TRACE("Error init host info\n");
    return TARV_STATUS_UNABLE_INIT_DLL_LIB;
  }
  // Set only after every step has succeeded, since tarv_GetVersion and tarv_RunMainMenu refuse to
  // work without it.
  gvars.initialized = 1;
  return rc;
}

}  // namespace

TARV_STATUS tarv_Initialize(const TARV_INIT_PARAMS* params) {
  // Comes before the null test, so it takes effect even when the call is refused.
  setTarvON();
  if (params == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  return guarded(TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY, [&] { return initialize(*params); });
}

TARV_STATUS tarv_Cleanup() {
  // Runs while the trace file is still open, so what it traces can still reach the file.
  HBA_cleanup();
  trace_close_file();
  fflush(stdout);
  freeAllCmdTbl();
  // The trace file is closed already: these reach the console only.
  LOG_TRACE("\n");
  LOG_TRACE("*** TARV RUN END ***\n");
  return TARV_STATUS_SUCCESS;
}

uint8_t tarv_IsInitialized() { return gvars.initialized; }

TARV_STATUS tarv_CleanGlobalVars() {
  gvars = {};
  return TARV_STATUS_SUCCESS;
}

TARV_GVARS* tarv_getGVarsPointer() { return &gvars; }

TARV_STATUS tarv_GetVersion(TARV_VERSION_INFO* version) {
  // Tested before the pointer: without initialisation even a null record gets
  // TARV_STATUS_LIB_NOT_INITIALIZED.
  if (gvars.initialized != 1) return TARV_STATUS_LIB_NOT_INITIALIZED;
  if (version == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  *version = {};
  copyText(version->productName, kProductName);
  copyText(version->libraryVersion, kLibraryVersion);

  char deviceVersion[kDeviceVersionBufferSize] = {};
  // The packed number is only traced; the record takes the text. The buffer starts zeroed, so it
  // reads as empty if nothing is written.
  const uint32_t packed = RVGetVersioniSCSI(deviceVersion, sizeof deviceVersion);
  LOG_TRACE("Call RVGetVersioniSCSI ret=0x%x (rc=0x%x)\n", packed, 0u);
  // A text of 40 characters is stored as its first 30; a shorter one is kept whole.
  copyText(version->deviceLibraryVersion, textOf(deviceVersion).substr(0, kVersionTextMax));
  copyText(version->notice, kNotice);
  copyText(version->programVersion,
           std::string_view(getProgramVersion()).substr(0, kVersionTextMax));
  return TARV_STATUS_SUCCESS;
}

// Accepts 0, 1 and 2; -1 and 3 are refused and leave the stored level alone. The first argument is
// ignored, so the level holds for the whole library.
TARV_STATUS tarv_SetSaveLevelRequired(uint64_t, int32_t level) {
  if (level < 0 || static_cast<uint32_t>(level) > kMaxSaveLevel) {
    return TARV_STATUS_INVALID_CALL_PARAMETER;
  }
  gvars.saveLevel = static_cast<uint32_t>(level);
  return TARV_STATUS_SUCCESS;
}

TARV_STATUS tarv_GetSaveLevelRequired(uint64_t, uint32_t* level) {
  if (level == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  *level = gvars.saveLevel;
  return TARV_STATUS_SUCCESS;
}

uint8_t tarv_UseNew_FW_arrangement() { return static_cast<uint8_t>(hba_use_new_FW_arrangement()); }
