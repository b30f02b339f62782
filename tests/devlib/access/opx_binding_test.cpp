// The closed-library binding on a stand-in library: where it is loaded from, which wrapper reaches
// which entry point, and what each gate answers in the library's place.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "access/device_open.h"
#include "access/device_table.h"
#include "access/identity.h"
#include "access/opx_library.h"
#include "base/bytes.h"
#include "base/ids.h"
#include "base/text.h"
#include "base/trace.h"
#include "devlib/access/opx_stub/opx_stub.h"
#include "sim_control.h"
#include "support/device_fixtures.h"
#include "support/scratch.h"

namespace {

// The model gate looks a handle up in the device records, so calls made with this one pass it.
constexpr uint32_t kUnownedHandle = 99;  // no device record holds it
constexpr uint32_t kOwnedHandle = 7;
constexpr RVXGT_HANDLE kOwningDevice = 3;

class ClosedLibrary : public testing::Test {
 protected:
  void SetUp() override {
    // Held open by the test as well, so that the stub's state outlives the binding's loads.
    stubHandle_ = dlopen(OPX_STUB_PATH, RTLD_NOW);
    ASSERT_NE(stubHandle_, nullptr) << dlerror();
    // The stub exports a function that returns its state. The binding loads the same file, so the
    // loader gives it the same library and the test sees the calls the binding makes.
    auto* state = reinterpret_cast<OpxStubState* (*)()>(dlsym(stubHandle_, kStubStateName));
    ASSERT_NE(state, nullptr);
    stub_ = state();
    // Set before any initialisation; tests that need other features change the bits before they
    // call init().
    g_IRVApiFeatures = {kM1UseClosedLibrary | kM1LibraryExtras, 0};
  }
  void TearDown() override {
    // The binding lets go first. The test's own handle is the last reference, and stub_ must not
    // be used after it is closed.
    closeOPXAPILibrary();
    dlclose(stubHandle_);
  }

  /// Links the stub as the library's file name in `folder` of the scratch folder.
  static std::string installStub(const std::string& folder) {
    std::filesystem::create_directories(scratchPath(folder));
    // Creating a link that already exists throws, so a folder can be given the stub once per
    // scratch folder.
    std::filesystem::create_symlink(OPX_STUB_PATH, scratchPath(folder + "/" + kOpxLibraryName));
    return scratchPath(folder);
  }

  /// Initialises the binding with `directory` as the install directory.
  RVXGT_STATUS init(const std::string& directory) {
    // The binding takes the directory from this global and not from an argument, so it has to be
    // set before the call.
    copyText(g_IRVXInstallDirectory, directory);
    uint8_t record[kOpxInitSize] = {};
    return IFOPXInit(record);
  }

  /// Initialises from an install directory holding the stub, the driver reporting `supported`.
  void initReporting(uint32_t supported) {
    // The offsets are in bytes and the array holds 32-bit words, hence the division by 4. Both
    // words are set before init(), during which the binding asks for them.
    stub_->features[kOpxFeaturesMaskActiveOffset / 4] = 1;
    stub_->features[kOpxFeaturesSupported1Offset / 4] = supported;
    // A fatal failure here leaves only this helper; the calling test goes on.
    ASSERT_EQ(init(installStub("install")), RVXGT_NONE);
    // Initialisation makes calls of its own. Clearing them lets the tests count from zero.
    memset(stub_->calls, 0, sizeof stub_->calls);
  }

  uint32_t totalCalls() const {
    // Compared with the count of a single slot, the sum shows that no other entry point was
    // reached.
    uint32_t total = 0;
    for (uint32_t calls : stub_->calls) total += calls;
    return total;
  }

  void* stubHandle_ = nullptr;
  OpxStubState* stub_ = nullptr;
};

TEST_F(ClosedLibrary, LoadsFromTheInstallDirectoryAndHandsItOnEndingInOneSlash) {
  const std::string directory = installStub("install");
  // The second round initialises again over a loaded library, with the slash already there;
  // neither form may end in two.
  for (const std::string& given : {directory, directory + "/"}) {
    SCOPED_TRACE(given);
    ASSERT_EQ(init(given), RVXGT_NONE);
    EXPECT_EQ(g_OPXAPILibInitStatus, kOpxLoaded);
    EXPECT_EQ(stub_->calls[kOpxSlotOPXInit], 1u);
    EXPECT_EQ(textOf(std::span(stub_->initRecord).subspan(kOpxInitInstallDirOffset)),
              directory + "/");
    // The bytes before the directory were passed in as zeros and reach the library unchanged.
    EXPECT_TRUE(allBytesAre(std::span(stub_->initRecord).first(kOpxInitInstallDirOffset), 0));
    // Cleared so that each round expects exactly one initialisation.
    stub_->calls[kOpxSlotOPXInit] = 0;
  }
}

TEST_F(ClosedLibrary, NeverLoadsFromTheCurrentDirectory) {
  installStub(".");
  installStub("relative");
  for (const char* directory : {"", ".", "relative"}) {
    SCOPED_TRACE(directory);
    // A refused directory counts as a failed load: the gate mask stays off, and a wrapper called
    // afterwards answers for itself without reaching the stub.
    EXPECT_EQ(init(directory), RVXGT_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(g_OPXAPILibInitStatus, kOpxLoadFailed);
    EXPECT_EQ(opxbinding::g_DriverMaskActive, 0u);
    EXPECT_EQ(IFOPXGetStatistics(kUnownedHandle, nullptr), OPXMGT_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(totalCalls(), 0u);
  }
}

TEST_F(ClosedLibrary, EachWrapperReachesItsOwnEntryPointAndAMissingOneIsRefused) {
  // Tracing starts before the load, because the failed lookup is written while the entry points
  // are being resolved.
  traceDeviceLibrary(kDevError);
  initReporting(0);
  EXPECT_NE(deviceTraceText().find("openOPXAPILibrary dlsym-GetProcAddress( OPXDiagPing ) failed:"),
            std::string::npos);
  // The stub reported no driver features, so with the mask active the gates would answer some of
  // these calls themselves.
  opxbinding::g_DriverMaskActive = 0;
  // One buffer serves as input and output of all the calls, large enough for the biggest record.
  std::vector<uint8_t> bytes(32768);
  uint8_t* b = bytes.data();
  uint32_t word = 0;
  uint32_t state = 0;
  const uint32_t h = kUnownedHandle;
  // Each row pairs a slot with a call of its wrapper. A wrapper wired to a neighbouring entry
  // point would raise the count of the wrong slot.
  const std::vector<std::pair<OpxSlot, std::function<RVXGT_STATUS()>>> calls = {
      {kOpxSlotOPXOpenDeviceiSCSI, [&] { return IFOPXOpenDeviceiSCSI(0, &word, b); }},
      {kOpxSlotOPXCloseDeviceiSCSI, [&] { return IFOPXCloseDeviceiSCSI(h); }},
      {kOpxSlotOPXGetAPIFeatures, [&] { return IFOPXGetAPIFeatures(b); }},
      {kOpxSlotOPXSetAPIFeatures, [&] { return IFOPXSetAPIFeatures(b); }},
      {kOpxSlotOPXGetVersion, [&] { return IFOPXGetVersion(reinterpret_cast<char*>(b), 50); }},
      {kOpxSlotOPXGetRawFlashData, [&] { return IFOPXGetRawFlashData(h, 0, 0, 8, &word, b); }},
      {kOpxSlotOPXSetRawFlashData, [&] { return IFOPXSetRawFlashData(h, 0, 0, 8, b); }},
      {kOpxSlotOPXGetJxxxNVRamData, [&] { return IFOPXGetJxxxNVRamData(h, 0, 0, 8, &word, b); }},
      {kOpxSlotOPXSetJxxxNVRamData, [&] { return IFOPXSetJxxxNVRamData(h, 0, 0, 8, b); }},
      {kOpxSlotOPXHBAReset, [&] { return IFOPXHBAReset(h, b); }},
      {kOpxSlotOPXGetISCSIHBANode, [&] { return IFOPXGetISCSIHBANode(h, b); }},
      {kOpxSlotOPXHBAGetSysInfo, [&] { return IFOPXHBAGetSysInfo(h, b); }},
      {kOpxSlotOPXGetFWSysInfo, [&] { return IFOPXGetFWSysInfo(h, b); }},
      {kOpxSlotOPXGetFWState, [&] { return IFOPXGetFWState(h, b); }},
      {kOpxSlotOPXGetFWDetailInfo, [&] { return IFOPXGetFWDetailInfo(h, b); }},
      {kOpxSlotOPXGetISCSIHBAPortal, [&] { return IFOPXGetISCSIHBAPortal(h, b); }},
      {kOpxSlotOPXGetDriverInfo, [&] { return IFOPXGetDriverInfo(h, b); }},
      {kOpxSlotOPXGetChipInfo, [&] { return IFOPXGetChipInfo(h, b); }},
      {kOpxSlotOPXGetIPState, [&] { return IFOPXGetIPState(h, 0, b); }},
      {kOpxSlotOPXGetDCBXInfo, [&] { return IFOPXGetDCBXInfo(h, b); }},
      {kOpxSlotOPXGetStatistics, [&] { return IFOPXGetStatistics(h, b); }},
      {kOpxSlotOPXGetRamInitFW, [&] { return IFOPXGetRamInitFW(h, b); }},
      {kOpxSlotOPXDisableACB, [&] { return IFOPXDisableACB(h, 0); }},
      {kOpxSlotOPXSetACB, [&] { return IFOPXSetACB(h, 0, b); }},
      {kOpxSlotOPXGetACB, [&] { return IFOPXGetACB(h, 0, b); }},
      {kOpxSlotOPXGetRamDDB, [&] { return IFOPXGetRamDDB(h, 0, b); }},
      {kOpxSlotOPXSetRamDDB, [&] { return IFOPXSetRamDDB(h, 0, b); }},
      {kOpxSlotOPXGetPersistDDB, [&] { return IFOPXGetPersistDDB(h, 0, 0, b); }},
      {kOpxSlotOPXSetPersistDDB, [&] { return IFOPXSetPersistDDB(h, 0, 0, b); }},
      {kOpxSlotOPXSetDDBBootTgt, [&] { return IFOPXSetDDBBootTgt(h, b); }},
      {kOpxSlotOPXDeleteDDB, [&] { return IFOPXDeleteDDB(h, b); }},
      {kOpxSlotOPXGetTargetList, [&] { return IFOPXGetTargetList(h, b); }},
      {kOpxSlotOPXGetDefaultDDB, [&] { return IFOPXGetDefaultDDB(h, b); }},
      {kOpxSlotOPXSetInteractiveSendTarget,
       [&] { return IFOPXSetInteractiveSendTarget(h, b, 608, &word, &state, b + 4096); }},
      {kOpxSlotOPXLogOutDDB, [&] { return IFOPXLogOutDDB(h, b); }},
      {kOpxSlotOPXGetCurrentDDBIP, [&] { return IFOPXGetCurrentDDBIP(h, 0, b); }},
      {kOpxSlotOPXGetISCSIHBADiscPortal, [&] { return IFOPXGetISCSIHBADiscPortal(h, 0, b); }},
      {kOpxSlotOPXGetISCSIDiscNode, [&] { return IFOPXGetISCSIDiscNode(h, 0, b); }},
      {kOpxSlotOPXSendSCSIPassThru,
       [&] { return IFOPXSendSCSIPassThru(h, b, kOpxScsiHeaderSize, b + 1024, 8, &word); }},
      {kOpxSlotOPXRefreshCHAP, [&] { return IFOPXRefreshCHAP(h); }},
      {kOpxSlotOPXDiagTest, [&] { return IFOPXDiagTest(h, b); }},
      {kOpxSlotOPXGetCoreDump, [&] { return IFOPXGetCoreDump(h, b); }},
      {kOpxSlotOPXGetMiniDumpConfig, [&] { return IFOPXGetMiniDumpConfig(h, b); }},
      {kOpxSlotOPXSetMiniDumpConfig, [&] { return IFOPXSetMiniDumpConfig(h, b); }},
      {kOpxSlotOPXCmdMiniDump, [&] { return IFOPXCmdMiniDump(h, b); }},
      {kOpxSlotOPXRestoreFactorDefaults, [&] { return IFOPXRestoreFactorDefaults(h, b); }},
      {kOpxSlotOPXGetNeighborCache, [&] { return IFOPXGetNeighborCache(h, 0, 64, b); }},
      {kOpxSlotOPXGetDestinationCache, [&] { return IFOPXGetDestinationCache(h, 0, 64, b); }},
      {kOpxSlotOPXGetDefaultRouter, [&] { return IFOPXGetDefaultRouter(h, 0, 64, b); }},
      {kOpxSlotOPXGetLocalPrefixList, [&] { return IFOPXGetLocalPrefixList(h, 0, 64, b); }},
      {kOpxSlotOPXGetConnErrorTable, [&] { return IFOPXGetConnErrorTable(h, 64, &word, b); }},
      {kOpxSlotOPXGetARPTable, [&] { return IFOPXGetARPTable(h, 0, 64, b); }},
      {kOpxSlotOPXRegisterAEN, [&] { return IFOPXRegisterAEN(h, b); }},
      {kOpxSlotOPXGetAEN, [&] { return IFOPXGetAEN(h, 64, b, &word); }},
      {kOpxSlotOPXSetISNSServer, [&] { return IFOPXSetISNSServer(h, b); }},
      {kOpxSlotOPXGetISNSServer, [&] { return IFOPXGetISNSServer(h, b); }},
      {kOpxSlotOPXGetISNSTargetBuffer, [&] { return IFOPXGetISNSTargetBuffer(h, 64, &word, b); }},
      {kOpxSlotOPXGetISNSDiscoveredTargetsV1,
       [&] { return IFOPXGetISNSDiscoveredTargetsV1(h, 64, &word, b); }},
  };
  // All but initialisation, clean-up and the entry point the stub lacks.
  ASSERT_EQ(calls.size(), kOpxEntryPointCount - 3);
  for (const auto& [slot, call] : calls) {
    SCOPED_TRACE(kOpxEntryPointNames[slot]);
    // Cleared for each row, so that the two counts below together say that this slot was called
    // once and no other was.
    memset(stub_->calls, 0, sizeof stub_->calls);
    EXPECT_EQ(call(), RVXGT_NONE);
    EXPECT_EQ(stub_->calls[slot], 1u);
    EXPECT_EQ(totalCalls(), 1u);
  }
  // A lookup that fails leaves a null pointer in the slot and does not fail the load. Only the
  // wrapper of that slot is refused.
  EXPECT_EQ(g_OPXAPILIB_ptrs[kOpxSlotOPXDiagPing], nullptr);
  EXPECT_EQ(IFOPXDiagPing(h, b), OPXMGT_COMMAND_NOT_SUPPORTED);
}

TEST_F(ClosedLibrary, AMissingDriverFeatureIsAnsweredWithoutTheLibrary) {
  // Only the basic feature is reported, so wrappers that need another one are answered by their
  // gates. Those answers differ from wrapper to wrapper, and callers depend on the differences.
  initReporting(kOpxFeatureBasic);
  ASSERT_EQ(opxbinding::g_DriverMaskActive, 1u);
  std::array<uint8_t, 1024> record{};

  EXPECT_EQ(IFOPXGetStatistics(kUnownedHandle, record.data()), OPXMGT_COMMAND_NOT_SUPPORTED);

  // The pattern tells cleared bytes from untouched ones: the record must be zero up to its size,
  // and the byte after it must still be 0x5A.
  record.fill(0x5A);
  EXPECT_EQ(IFOPXGetRamDDB(kUnownedHandle, 0, record.data()), RVXGT_NONE);
  EXPECT_TRUE(allBytesAre(std::span(record).first(kOpxRamDdbSize), 0));
  EXPECT_EQ(record[kOpxRamDdbSize], 0x5A);

  record.fill(0x5A);
  // The record is cleared just as for the target entry above, but here the call fails.
  EXPECT_EQ(IFOPXGetACB(kUnownedHandle, 0, record.data()), RVXGT_NOT_SUPPORTED_FOR_DRIVER_VERSION);
  EXPECT_TRUE(allBytesAre(std::span(record).first(kOpxAcbSize), 0));
  EXPECT_EQ(record[kOpxAcbSize], 0x5A);

  record.fill(0x5A);
  EXPECT_EQ(IFOPXGetFWDetailInfo(kUnownedHandle, record.data()), RVXGT_NONE);
  // The one byte that is not zero in the answer. It is set to zero next, so that the rest can be
  // checked in one go.
  EXPECT_EQ(record[kOpxFwDetailIscsiMinorOffset], kDefaultIscsiMinor);
  record[kOpxFwDetailIscsiMinorOffset] = 0;
  EXPECT_TRUE(allBytesAre(std::span(record).first(kOpxFwDetailSize), 0));

  // Starts at a value other than zero, so that the zero expected below must have been written.
  uint32_t bytes = 7;
  uint32_t state = 0;
  std::array<uint8_t, 608> targets;
  targets.fill(0x5A);
  // The call fails, yet its outputs describe a finished discovery that found nothing, so a caller
  // that waits for the done state does not wait for ever.
  EXPECT_EQ(IFOPXSetInteractiveSendTarget(kUnownedHandle, record.data(), targets.size(), &bytes,
                                          &state, targets.data()),
            RVXGT_COMMAND_NOT_SUPPORTED);
  EXPECT_EQ(bytes, 0u);
  EXPECT_EQ(state, kOpxSendtargetsStateDone);
  EXPECT_TRUE(allBytesAre(targets, 0));

  EXPECT_EQ(totalCalls(), 0u);
  // Still reaches the library under the same features, so the gates stop single wrappers and not
  // the binding as a whole.
  EXPECT_EQ(IFOPXGetChipInfo(kUnownedHandle, record.data()), RVXGT_NONE);
  EXPECT_EQ(stub_->calls[kOpxSlotOPXGetChipInfo], 1u);
}

TEST_F(ClosedLibrary, TheApplicationCanTurnEveryDriverFeatureGateOff) {
  // Has to be set before initialisation, which decides there whether the mask is active.
  g_IRVApiFeatures.bitmask1 |= IRVXAPI_FEATURE_M1_DISABLE_OPXAPI_DRIVER_FEATURE_MASK;
  initReporting(kOpxFeatureBasic);
  EXPECT_EQ(opxbinding::g_DriverMaskActive, 0u);
  std::array<uint8_t, kOpxAcbSize> record{};
  EXPECT_EQ(IFOPXGetStatistics(kUnownedHandle, record.data()), RVXGT_NONE);
  EXPECT_EQ(IFOPXGetACB(kUnownedHandle, 0, record.data()), RVXGT_NONE);
  // The stub's fill byte proves that the record came from the library; the gate would have cleared
  // it.
  EXPECT_EQ(record[0], kStubFill);
  EXPECT_EQ(totalCalls(), 2u);
}

TEST_F(ClosedLibrary, WithoutTheLibraryExtrasTheirWrappersClearTheRecordAndSucceed) {
  // Taken away before initialisation, while the driver reports every feature, so the answers below
  // cannot come from a driver feature gate.
  g_IRVApiFeatures.bitmask1 &= ~kM1LibraryExtras;
  initReporting(0xFFFFFFFF);
  std::array<uint8_t, 64> record;
  record.fill(0x5A);
  EXPECT_EQ(IFOPXGetCurrentDDBIP(kUnownedHandle, 0, record.data()), RVXGT_NONE);
  EXPECT_TRUE(allBytesAre(std::span(record).first(kOpxCurrentDdbIpSize), 0));
  // Only the size of this record is cleared, not the whole buffer passed in.
  EXPECT_EQ(record[kOpxCurrentDdbIpSize], 0x5A);
  EXPECT_EQ(IFOPXRegisterAEN(kUnownedHandle, record.data()), RVXGT_NONE);
  EXPECT_EQ(totalCalls(), 0u);
}

TEST_F(ClosedLibrary, TheModelGateAppliesOnlyToAHandleWithADeviceRecord) {
  initReporting(0xFFFFFFFF);
  // Clears the handles in all the device records, so that exactly one record owns kOwnedHandle and
  // none matches kUnownedHandle.
  for (GLOBAL_DEVICE& port : globalDevice) port.OPXHandle = -1;
  globalDevice[kOwningDevice].OPXHandle = kOwnedHandle;
  std::array<uint8_t, kOpxFwSysInfoSize> record{};
  uint32_t bytes = 0;

  // The model is read from the record at the time of the call, so changing it here is enough to
  // switch the gate.
  globalDevice[kOwningDevice].hbaModel = kModelY512;
  EXPECT_EQ(IFOPXGetJxxxNVRamData(kOwnedHandle, 0, 0, 8, &bytes, record.data()),
            RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
  EXPECT_EQ(IFOPXGetFWSysInfo(kOwnedHandle, record.data()), RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
  EXPECT_EQ(IFOPXHBAGetSysInfo(kOwnedHandle, record.data()), RVXGT_NONE);
  // Only the system information call got through; the two refused ones did not reach the stub.
  EXPECT_EQ(totalCalls(), 1u);

  // The J327 is the other way round: it has the NVRAM calls and is refused the system information
  // that the Y512 gets.
  globalDevice[kOwningDevice].hbaModel = kModelJ327;
  EXPECT_EQ(IFOPXHBAGetSysInfo(kOwnedHandle, record.data()), RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
  EXPECT_EQ(IFOPXSetJxxxNVRamData(kOwnedHandle, 0, 0, 8, record.data()), RVXGT_NONE);
  // No record holds this handle, so there is no model to check and the call goes through.
  EXPECT_EQ(IFOPXGetJxxxNVRamData(kUnownedHandle, 0, 0, 8, &bytes, record.data()), RVXGT_NONE);
  // The one call counted before, the NVRAM write and the read on the unowned handle.
  EXPECT_EQ(totalCalls(), 3u);
}

TEST_F(ClosedLibrary, CleanUpUnloadsTheLibraryAfterItsLastCall) {
  initReporting(0xFFFFFFFF);
  // The library's own clean-up has to run before the unload. Its count can still be read
  // afterwards because the fixture holds the stub open.
  EXPECT_EQ(IFOPXCleanUp(nullptr), RVXGT_NONE);
  EXPECT_EQ(stub_->calls[kOpxSlotOPXCleanUp], 1u);
  EXPECT_EQ(g_OPXAPILibInitStatus, kOpxNotLoaded);
  EXPECT_EQ(g_OPXLibHandle, nullptr);
  EXPECT_EQ(IFOPXRefreshCHAP(kUnownedHandle), OPXMGT_COMMAND_NOT_SUPPORTED);
  // The slots are empty after the unload, so a second clean-up is refused and the stub's count
  // stays at 1.
  EXPECT_EQ(IFOPXCleanUp(nullptr), OPXMGT_COMMAND_NOT_SUPPORTED);
  EXPECT_EQ(stub_->calls[kOpxSlotOPXCleanUp], 1u);
}

TEST_F(ClosedLibrary, APortTheLibraryCannotOpenIsOpenedThroughTheDriverWhateverItsStatus) {
  ASSERT_TRUE(simctl::available());
  // Only the directory is set. The library is loaded by the open call itself.
  copyText(g_IRVXInstallDirectory, installStub("install"));
  // Also the status a refused model gets: the library's open never reached the model.
  for (const RVXGT_STATUS status : {OPXMGT_COMMAND_NOT_SUPPORTED, RVXGT_UNSUPPORTED_VERSION}) {
    SCOPED_TRACE(testing::Message() << std::hex << status);
    stub_->openStatus = status;
    // A starting value that the open must replace, since the result is used as an index into the
    // device records.
    RVXGT_HANDLE device = 77;
    ASSERT_EQ(RVOpenDeviceiSCSI(0, &device), RVXGT_NONE);
    // Not in library mode and with a handle of its own, the port is served by the driver.
    EXPECT_EQ(globalDevice[device].isOPXAPIMode, 0u);
    EXPECT_GT(globalDevice[device].handle, 0);
    EXPECT_EQ(RVCloseDeviceiSCSI(device), RVXGT_NONE);
  }
  // One attempt for each status: the library was asked both times before the driver was used.
  EXPECT_EQ(stub_->calls[kOpxSlotOPXOpenDeviceiSCSI], 2u);
  stub_->openStatus = RVXGT_NONE;
}

TEST(ClosedLibraryErrorText, LeavesTwoBytesOfTheBufferUnusedAndIsTerminated) {
  const struct {
    uint32_t length;
    std::string_view text;
  } cases[] = {
      {128, "Error Message Returned: /nonexistent/libopxapi.so: cannot open shared object file"},
      {30, "Error Message Returned: /non"},
      {24, "Error Message Returned:"},
      {1, ""},
  };
  for (const auto& [length, expected] : cases) {
    SCOPED_TRACE(length);
    // Eight bytes more than the length passed on, so that a write past the end shows up as a
    // changed 'x'.
    std::vector<char> buffer(length + 8, 'x');
    // Fails on purpose to set the loader's error text. Reading that text clears it, so each round
    // needs a new failure.
    dlopen("/nonexistent/libopxapi.so", RTLD_NOW);
    EXPECT_EQ(GetLastErrorStr(length, buffer.data()), RVXGT_NONE);
    // Only the beginning is compared, because the loader adds the system's reason after it.
    EXPECT_EQ(std::string_view(buffer.data()).substr(0, expected.size()), expected);
    EXPECT_LT(strlen(buffer.data()), length);
    EXPECT_EQ(buffer[length], 'x');
  }
}

// SendTargets: a 304-byte result per target, copied field by field into the caller's buffer.
class SendTargets : public ClosedLibrary {
 protected:
  void SetUp() override {
    // Goes first, since initReporting() writes to the stub state that the base class looks up.
    ClosedLibrary::SetUp();
    RVEnableDebugTraceiSCSI(scratchPath("trace").c_str(), "", 0, kDevBulk);
    // With every feature reported, no driver feature gate answers in the library's place.
    initReporting(0xFFFFFFFF);
  }

  /// The stub reports `count` targets, every byte of each set, reserved ones included.
  void reportTargets(uint32_t count, uint32_t state = kOpxSendtargetsStateDone) {
    memset(stub_->sendTargets, 0, sizeof stub_->sendTargets);
    for (uint32_t i = 0; i < count; ++i) {
      // The targets are filled with 0x11, 0x22, 0x33 and so on, so a target copied to the wrong
      // place can be recognised.
      memset(stub_->sendTargets + i * kOpxDiscoveredTargetSize, int(0x11 * (i + 1)),
             kOpxDiscoveredTargetSize);
    }
    // The size of all the targets found, whatever room the caller has. Three targets make 912
    // bytes.
    stub_->sendTargetsBytes = count * kOpxDiscoveredTargetSize;
    stub_->sendTargetsState = state;
  }

  RVXGT_STATUS discover(std::vector<uint8_t>& buffer, uint32_t* bytes, uint32_t* state) {
    uint8_t request[64] = {};
    return IFOPXSetInteractiveSendTarget(kUnownedHandle, request, uint32_t(buffer.size()), bytes,
                                         state, buffer.data());
  }
};

TEST_F(SendTargets, CopiesTheTargetsThatFitAndSaysWhenMoreWereFound) {
  reportTargets(3);
  // Room for two of the three targets: 608 bytes.
  std::vector<uint8_t> buffer(2 * kOpxDiscoveredTargetSize, 0x5A);
  uint32_t bytes = 0;
  uint32_t state = 0;
  EXPECT_EQ(discover(buffer, &bytes, &state), RVXGT_BUFFER_TOO_SMALL);
  // The count of bytes is what was found and not what was copied, so a caller can size its next
  // buffer from it.
  EXPECT_EQ(bytes, 3 * kOpxDiscoveredTargetSize);
  EXPECT_EQ(state, kOpxSendtargetsStateDone);
  for (uint32_t i = 0; i < 2; ++i) {
    const uint8_t* target = buffer.data() + i * kOpxDiscoveredTargetSize;
    const uint8_t mark = uint8_t(0x11 * (i + 1));
    for (uint32_t offset = 0; offset < kOpxDiscoveredTargetSize; ++offset) {
      // The stub sets these bytes too. They read zero because they belong to no field that is
      // copied; a plain block copy would carry them over.
      const bool reserved = offset == 282 || offset == 283 || offset == 294 || offset == 295;
      ASSERT_EQ(target[offset], reserved ? 0 : mark) << "target " << i << " byte " << offset;
    }
  }
}

TEST_F(SendTargets, CopiesNothingUnlessTheLibraryIsDone) {
  reportTargets(1, 2);
  std::vector<uint8_t> buffer(kOpxDiscoveredTargetSize, 0x5A);
  uint32_t bytes = 0;
  uint32_t state = 0;
  EXPECT_EQ(discover(buffer, &bytes, &state), RVXGT_NONE);
  EXPECT_EQ(state, 2u);
  // The target that the stub reported is held back, but the caller's buffer is cleared all the
  // same.
  EXPECT_TRUE(allBytesAre(buffer, 0));

  // The state is an input as well: with this value the binding answers with zero bytes and does
  // not call the library.
  state = kOpxSendtargetsStateNone;
  bytes = 5;
  EXPECT_EQ(discover(buffer, &bytes, &state), RVXGT_NONE);
  EXPECT_EQ(bytes, 0u);
  // Still the one call made by the first discovery.
  EXPECT_EQ(stub_->calls[kOpxSlotOPXSetInteractiveSendTarget], 1u);

  EXPECT_EQ(
      IFOPXSetInteractiveSendTarget(kUnownedHandle, nullptr, 304, &bytes, &state, buffer.data()),
      OPXMGT_INVALID_PARAMETER);
}

TEST_F(SendTargets, FailsWhenItsOwnBufferCannotBeHad) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator ends the process instead of failing";
#endif
  // The caller's buffer exists; the binding's copy of it does not fit the address space left.
  std::vector<uint8_t> buffer(64 << 20);
  rlimit saved{};
  getrlimit(RLIMIT_AS, &saved);
  const std::string statm = fileText("/proc/self/statm");
  // The first number in statm is the size of the address space in pages, and the conversion stops
  // at the space after it.
  const rlim_t used = std::stoull(statm) * sysconf(_SC_PAGESIZE);
  rlimit tight = saved;
  // Leaves 16 MiB, enough for small allocations but not for a second buffer of 64 MiB.
  tight.rlim_cur = used + (16 << 20);
  ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
  uint32_t bytes = 9;
  uint32_t state = 0;
  const RVXGT_STATUS status = discover(buffer, &bytes, &state);
  // Restored before anything is checked, so that the test framework can allocate again.
  setrlimit(RLIMIT_AS, &saved);
  EXPECT_EQ(status, RVXGT_OUT_OF_MEMORY);
  // The failure comes before any output is written, so the caller's value is still there, and
  // before the library is called.
  EXPECT_EQ(bytes, 9u);
  EXPECT_EQ(stub_->calls[kOpxSlotOPXSetInteractiveSendTarget], 0u);
}

}  // namespace
