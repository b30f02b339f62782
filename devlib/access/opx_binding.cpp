// Loading and binding the closed driver-interface library, its initialisation and feature record,
// its clean-up, and the binding's own memory functions.
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "access/identity.h"
#include "access/opx_calls.h"
#include "access/opx_library.h"
#include "base/bytes.h"
#include "base/text.h"
#include "base/trace.h"
#include "base/utilities.h"

uint32_t g_OPXAPILibInitStatus = kOpxNotLoaded;
void* g_OPXLibHandle = nullptr;
void* g_OPXAPILIB_ptrs[kOpxEntryPointCount] = {};
char g_installDirectory[kInstallDirectorySize] = "";

namespace opxbinding {
OPXAPIFeatures g_OPXAPIFeatures = {};
uint32_t g_DriverMaskActive = 0;
}  // namespace opxbinding

namespace {

constexpr int kLoadMode = RTLD_NOW;
constexpr const char* kLastErrorPrefix = "Error Message Returned: ";
/// The loader's text may take what is left of the buffer but these two bytes.
constexpr uint32_t kLastErrorReserve = 26;
constexpr uint32_t kLoadErrorSize = 128;

const char* loaderError() {
  const char* text = dlerror();
  return text != nullptr ? text : "";
}

void clearTable() {
  g_OPXLibHandle = nullptr;
  std::fill(std::begin(g_OPXAPILIB_ptrs), std::end(g_OPXAPILIB_ptrs), nullptr);
}

/// Loads `path`; traces the attempt and its success.
void* loadFile(const std::string& path) {
  void* handle = dlopen(path.c_str(), kLoadMode);
  DEV_LOG(kDevEntry, "openOPXAPILibrary: dlopen(%s, %d) success=%d\n", path.c_str(), kLoadMode,
          handle != nullptr ? 1 : 0);
  return handle;
}

/// The library from the install directory, else from the system's library directory. The
/// current directory is never tried, nor a relative install directory, which would resolve
/// against it: the library runs with the caller's privilege.
void* loadLibrary() {
  const std::string_view directory = textOf(g_IRVXInstallDirectory);
  if (!directory.empty()) {
    DEV_LOG(kDevEntry, "openOPXAPILibrary: install directory %s\n", std::string(directory).c_str());
    if (directory.front() == '/') {
      std::string path(directory);
      if (path.back() != '/') path += '/';
      if (void* handle = loadFile(path + kOpxLibraryName)) return handle;
    } else {
      DEV_ERROR("openOPXAPILibrary: install directory is not absolute, not searched\n");
    }
  }
  return loadFile(kOpxLibraryPath);
}

/// The text handed to OPXInit: the install directory ending in '/', cut to the field.
std::string initDirectoryText() {
  std::string text(textOf(g_IRVXInstallDirectory));
  if (!text.empty() && text.back() != '/') text += '/';
  text.resize(std::min<size_t>(text.size(), kOpxInitInstallDirMax));
  return text;
}

}  // namespace

RVXGT_STATUS GetLastErrorStr(uint32_t length, char* buffer) {
  if (buffer == nullptr || length == 0) return RVXGT_NONE;
  const int room = std::max(0, int(length) - int(kLastErrorReserve));
  snprintf(buffer, length, "%s%.*s", kLastErrorPrefix, room, loaderError());
  buffer[length - 1] = '\0';
  return RVXGT_NONE;
}

RVXGT_STATUS SetInstallDir(const char* directory) {
  if (directory != nullptr) {
    copyText(g_installDirectory,
             std::string_view(directory, strnlen(directory, kInstallDirectorySize)));
  }
  return RVXGT_NONE;
}

RVXGT_STATUS closeOPXAPILibrary() {
  if (g_OPXAPILibInitStatus == kOpxLoaded) {
    if (g_OPXLibHandle != nullptr) dlclose(g_OPXLibHandle);
    clearTable();
    g_OPXAPILibInitStatus = kOpxNotLoaded;
  }
  return RVXGT_NONE;
}

RVXGT_STATUS openOPXAPILibrary() {
  DEV_LOG(kDevEntry, "Enter: openOPXAPILibrary()\n");
  DEV_LOG(kDevEntry, "openOPXAPILibrary: IRVApiFeatures.bitmask1=0x%x, bitmask2=0x%x\n",
          g_IRVApiFeatures.bitmask1, g_IRVApiFeatures.bitmask2);
  // A second load gives the first one back rather than losing its handle.
  closeOPXAPILibrary();
  clearTable();

  g_OPXLibHandle = loadLibrary();
  if (g_OPXLibHandle == nullptr) {
    char error[kLoadErrorSize];
    GetLastErrorStr(sizeof error, error);
    DEV_ERROR("cnaOpenOXRVXLibrary dlopen(%s, %d) failed, %s\n", kOpxLibraryName, kLoadMode, error);
    g_OPXAPILibInitStatus = kOpxLoadFailed;
    return RVXGT_COMMAND_NOT_SUPPORTED;
  }

  g_OPXAPILibInitStatus = kOpxLoaded;
  for (uint32_t slot = 0; slot < kOpxEntryPointCount; ++slot) {
    dlerror();
    g_OPXAPILIB_ptrs[slot] = dlsym(g_OPXLibHandle, kOpxEntryPointNames[slot]);
    if (g_OPXAPILIB_ptrs[slot] == nullptr) {
      DEV_ERROR("openOPXAPILibrary dlsym-GetProcAddress( %s ) failed:  %s\n",
                kOpxEntryPointNames[slot], loaderError());
    }
  }
  DEV_TRACE("Exit: openOPXAPILibrary() rc=0x%x\n", RVXGT_NONE);
  return RVXGT_NONE;
}

RVXGT_STATUS IFOPXInit(void* init) {
  DEV_LOG(kDevEntry, "Enter: IFOPXInit() \n");
  if (init != nullptr) {
    const std::string directory = initDirectoryText();
    ByteWriter(MutableBytes(static_cast<uint8_t*>(init), kOpxInitSize))
        .bytes(kOpxInitInstallDirOffset,
               Bytes(reinterpret_cast<const uint8_t*>(directory.data()), directory.size()));
    DEV_TRACE("IFOPXInit: install directory for the library = %s\n", directory.c_str());
  }

  RVXGT_STATUS status = openOPXAPILibrary();
  if (status == RVXGT_NONE) {
    const auto entry = boundEntry<kOpxSlotOPXInit>();
    status = entry != nullptr ? entry(init) : OPXMGT_COMMAND_NOT_SUPPORTED;
    if (entry != nullptr) {
      DEV_LOG(kDevEntry,
              "IFOPXInit: sizeof char=%zu, short=%zu, int=%zu, long=%zu, long long=%zu, "
              "pointer=%zu\n",
              sizeof(char), sizeof(short), sizeof(int), sizeof(long), sizeof(long long),
              sizeof(void*));
    }
  }

  // What the driver reports is read once, here, whatever the initialisation gave.
  opxbinding::g_OPXAPIFeatures = {};
  opxbinding::g_DriverMaskActive = 0;
  IFOPXGetAPIFeatures(&opxbinding::g_OPXAPIFeatures);
  if (opxbinding::g_OPXAPIFeatures.DriverFeatureMaskActive != 0) {
    opxbinding::g_DriverMaskActive = 1;
  }
  DEV_TRACE("Exit: IFOPXInit() rc=0x%x\n", status);
  return status;
}

RVXGT_STATUS IFOPXGetAPIFeatures(void* features) {
  DEV_LOG(kDevEntry, "Enter: IFOPXGetAPIFeatures() \n");
  const auto entry = boundEntry<kOpxSlotOPXGetAPIFeatures>();
  if (entry == nullptr) {
    opxTraceExit(kOpxSlotOPXGetAPIFeatures, kCurrentTraceDevice, OPXMGT_COMMAND_NOT_SUPPORTED);
    return OPXMGT_COMMAND_NOT_SUPPORTED;
  }
  const RVXGT_STATUS status = entry(features);
  if (status == RVXGT_NONE && features != nullptr) {
    OPXAPIFeatures record{};
    memcpy(&record, features, sizeof record);
    DEV_TRACE(
        "IFOPXGetAPIFeatures: DriverFeatureMaskActive=0x%x, CommandedFeatures1=0x%x, "
        "CommandedFeatures2=0x%x, DriverSupported1=0x%x, DriverSupported2=0x%x\n",
        record.DriverFeatureMaskActive, record.CommandedFeatures1, record.CommandedFeatures2,
        record.DriverSupported1, record.DriverSupported2);
    if ((g_IRVApiFeatures.bitmask1 & IRVXAPI_FEATURE_M1_DISABLE_OPXAPI_DRIVER_FEATURE_MASK) != 0) {
      DEV_TRACE(
          "IFOPXGetAPIFeatures()-FORCING DriverFeatureMaskActive to FALSE, flag "
          "IRVXAPI_FEATURE_M1_DISABLE_OPXAPI_DRIVER_FEATURE_MASK is set.\n");
      DEV_TRACE("IFOPXGetAPIFeatures: IRVApiFeatures.bitmask1=0x%x, bitmask2=0x%x\n",
                g_IRVApiFeatures.bitmask1, g_IRVApiFeatures.bitmask2);
      record.DriverFeatureMaskActive = 0;
      memcpy(features, &record, sizeof record);
    }
  }
  opxTraceExit(kOpxSlotOPXGetAPIFeatures, kCurrentTraceDevice, status);
  return status;
}

RVXGT_STATUS IFOPXCleanUp(void* argument) {
  RVXGT_STATUS status = RVXGT_NONE;
  if (!opxAdmit(kOpxSlotOPXCleanUp, kCurrentTraceDevice, {}, &status)) return status;
  const auto entry = boundEntry<kOpxSlotOPXCleanUp>();
  if (entry == nullptr) {
    status = OPXMGT_COMMAND_NOT_SUPPORTED;
  } else {
    status = entry(argument);
    DEV_TRACE("IFOPXCleanUp: OPXCleanUp rc=0x%x, unloading the library\n", status);
    closeOPXAPILibrary();
  }
  opxTraceExit(kOpxSlotOPXCleanUp, kCurrentTraceDevice, status);
  return status;
}

// The binding's allocation behaves, and traces, as the device library's own.
void* opxif_Malloc(size_t size) { return ioxutil_Malloc(size); }

void* opxif_ZMalloc(size_t size) { return ioxutil_ZMalloc(size); }

void opxif_PtrFree(void** pointer) { ioxutil_PtrFree(pointer); }
