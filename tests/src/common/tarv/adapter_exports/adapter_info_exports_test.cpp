// The adapter record on the simulated host: its fields and limits, the chip version names of a
// J315, a failed chip read, and the current port left alone; the adapter reset, the DCBX saves and
// the update of every adapter refused to a user who may not write adapters; the card versions of
// an empty slot; the DCBX dialogs and displays and the information screens of a port.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "access/identity.h"
#include "adapter_info_record.h"
#include "base/status.h"
#include "control/sim_control.h"
#include "core/config.h"
#include "core/core_utils.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "src/common/tarv/adapter_exports/loaded_library.h"
#include "support/scratch.h"

namespace {

// An instance number that no listed adapter has.
constexpr uint32_t kNoPort = 40;
// Records are filled with this byte before a call, so a field that still holds it was not written.
constexpr uint8_t kUntouched = 0x5A;
constexpr uint32_t kTraceLevel = 400;
constexpr uint32_t kDefaultLevel = 100;

class AdapterInfoExports : public RootListedAdaptersTest {
 protected:
  // The level is global and outlasts a test, so a test that raises it puts kDefaultLevel back.
  static void traceAt(uint32_t level) {
    cfg_get_trace_cfg_values()->iscsi_cli_trace_level.value = level;
  }
  // The exports count instances in the adapter table, the simulator counts ports. The calls to
  // simctl need this translation, or they would watch or fail the wrong port.
  static uint32_t simPort(uint32_t instance) {
    return static_cast<uint32_t>(HBA_getHBA(static_cast<int32_t>(instance))->driverInst);
  }
};

// Selects an adapter that none of the cases asks about, so a call that moved the current instance
// to its own port would show.
TEST_F(AdapterInfoExports, RecordFieldsKeepTheirLimitsAndTheCurrentPort) {
  const uint32_t other = instanceOf("J339");
  HBA_setCurrentInstance(other);
  struct Case {
    const char* model;
    const char* chipId;
  };
  // Every converged model reports the same chip identifier.
  const Case cases[] = {{"J327", "3327"}, {"Y512", "6102"}, {"Y623", "6102"}};
  for (const Case& c : cases) {
    const uint32_t port = instanceOf(c.model);
    const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(port));
    TARV_ADAPTER_INFO info;
    memset(&info, kUntouched, sizeof info);
    EXPECT_EQ(tarv_GetAdapterInfo(port, &info), 0) << c.model;
    EXPECT_STREQ(info.chipId, c.chipId);
    // The text, with its newline, is what the record holds when the chip could not be read, so any
    // other model text means that the read worked.
    EXPECT_NE(std::string(info.model), "Not Available\n");
    EXPECT_STREQ(info.serialNumber, hba->PortalInfo.SerialNum);
    EXPECT_STREQ(info.macText, getMACStr(hba->PortalInfo.MacAddr));
    EXPECT_EQ(memcmp(info.mac, hba->PortalInfo.MacAddr, sizeof info.mac), 0);
    EXPECT_EQ(info.reserved326[0], kUntouched);
    // Bytes 0 to 62 may be written and byte 63 keeps the fill.
    EXPECT_EQ(info.model[63], char(kUntouched)) << "written with a limit of 63 bytes";
    EXPECT_EQ(info.bootCodeFullVersion[63], char(kUntouched));
    EXPECT_EQ(info.pciDeviceId, hba->chipInfo.DeviceID);
    EXPECT_EQ(HBA_getCurrentInstance(), int32_t(other)) << c.model;
  }
  TARV_ADAPTER_INFO info{};
  // An unknown instance and a missing record give different errors, and neither may change the
  // selection.
  EXPECT_EQ(tarv_GetAdapterInfo(kNoPort, &info), TARV_STATUS_CORE_ERR_HBAINV);
  EXPECT_EQ(tarv_GetAdapterInfo(other, nullptr), TARV_STATUS_INVALID_CALL_PARAMETER);
  // The inner function checks the pointer itself and does not rely on the exported one.
  EXPECT_EQ(tarv_GetAdapterInfo_Implementation(other, nullptr), TARV_STATUS_INVALID_CALL_PARAMETER);
  EXPECT_EQ(HBA_getCurrentInstance(), int32_t(other));
}

// A J315's chip versions have names of their own: 4 is shown as 3a, 9 as 8, and from 10 on there
// is no name. A J327 shows the plain number, so 11 is a valid text there.
TEST_F(AdapterInfoExports, ChipVersionNamesOfAJ315) {
  const hbaEntry_t& j315 = *HBA_getHBA(static_cast<int32_t>(instanceOf("J315")));
  const hbaEntry_t& j327 = *HBA_getHBA(static_cast<int32_t>(instanceOf("J327")));
  struct Case {
    const hbaEntry_t* hba;
    uint16_t version;
    const char* text;
  };
  const Case cases[] = {
      {&j315, 0, "0"},
      {&j315, 3, "3"},
      {&j315, 4, "3a"},
      {&j315, 9, "8"},
      {&j315, 10, "Not Available\n"},
      {&j315, 11, "Not Available\n"},
      {&j327, 11, "11"},
  };
  // The name is looked for in the printed trace, which takes the raised level.
  traceAt(kTraceLevel);
  for (const Case& c : cases) {
    CHIPINFO chip{};
    chip.ChipVersion = c.version;
    TARV_ADAPTER_INFO info{};
    std::string shown;
    printedBy(
        [&] {
          // Filling the record directly from a made-up chip record allows versions that no
          // simulated adapter reports. The 0 is there because printedBy passes on a status.
          adapterInfoFill(*c.hba, &chip, &info);
          return 0;
        },
        &shown);
    EXPECT_NE(shown.find(std::string("Chip Version             : ") + c.text + "\n"),
              std::string::npos)
        << c.version << shown;
  }
  traceAt(kDefaultLevel);
}

// The serial number and chip identifier come from the adapter table, so they must be right even
// when the device can't answer; the model has to fall back to its placeholder.
TEST_F(AdapterInfoExports, AFailedChipReadStillFillsThePortFields) {
  const uint32_t port = instanceOf("J327");
  constexpr uint32_t kDriverFailure = 5;
  // Hits the next request on this port, whichever it is, so nothing that talks to the adapter may
  // come between this line and the call under test.
  ASSERT_TRUE(simctl::failNextRequest(simPort(port), kDriverFailure));
  TARV_ADAPTER_INFO info{};
  std::string shown;
  traceAt(kTraceLevel);
  // The failure is returned to the caller although the record has been filled.
  EXPECT_EQ(printedBy([&] { return tarv_GetAdapterInfo(port, &info); }, &shown), 99);
  traceAt(kDefaultLevel);
  EXPECT_STREQ(info.model, "Not Available\n");
  EXPECT_STREQ(info.chipId, "3327");
  EXPECT_STREQ(info.serialNumber, HBA_getHBA(int32_t(port))->PortalInfo.SerialNum);
  // The match stops before the code's digits, so the test does not depend on the value that the
  // driver error turns into.
  EXPECT_NE(shown.find("ERROR inst " + std::to_string(port) +
                       " RVGetHbaDeviceChipPropertyiSCSI return code = 0x"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("Chip Version             : Not Available\n"), std::string::npos);
}

// Checks the order of the guards: first the user's privilege, then the port, and the adapter is
// touched after both have passed.
TEST_F(AdapterInfoExports, AdapterWritesNeedTheWritePrivilegeAndAPort) {
  const uint32_t y623 = instanceOf("Y623");
  const uint32_t other = instanceOf("J327");
  HBA_setCurrentInstance(other);
  // The simulated user is taken from the environment; it is set back to root before the calls that
  // should get through.
  setenv("TARVSIM_USER", "guest", 1);
  const int64_t resets = simctl::resetCount(simPort(y623));
  for (auto call :
       {tarv_ResetAdapter, tarv_SaveDCBXPortSettingsInteractive,
        tarv_SaveIEEEDCBXPortSettingsInteractive, tarv_UpdateFirmwareMultipleAdaptersInteractive}) {
    // Counted before each call, so equality proves that the refusal came without a single request
    // to this adapter.
    const int64_t requests = simctl::requestCount(simPort(y623));
    EXPECT_EQ(call(y623), TARV_STATUS_CORE_ERR_USER_NOT_PRIVILEGED_FOR_OPERATION);
    EXPECT_EQ(HBA_getCurrentInstance(), int32_t(other)) << "nothing selected";
    EXPECT_EQ(simctl::requestCount(simPort(y623)), requests);
  }
  EXPECT_EQ(simctl::resetCount(simPort(y623)), resets);

  setenv("TARVSIM_USER", "root", 1);
  // Nothing is written for an instance without a port, and none of them may answer as if it were.
  for (auto call : {tarv_ResetAdapter, tarv_SaveDCBXPortSettingsInteractive,
                    tarv_SaveIEEEDCBXPortSettingsInteractive}) {
    EXPECT_EQ(call(kNoPort), TARV_STATUS_CORE_ERR_NO_HBA);
  }
  EXPECT_EQ(tarv_ResetAdapter(y623), 0);
  // Exactly one more reset than before the refused calls. Unlike those, the successful call also
  // leaves its port selected.
  EXPECT_EQ(simctl::resetCount(simPort(y623)), resets + 1);
  EXPECT_EQ(HBA_getCurrentInstance(), int32_t(y623));
}

// With the driver's DCBX feature masked out, two displays must stop at a notice, while the
// detailed TLV display goes on and prints its data.
TEST_F(AdapterInfoExports, OnlyThePlainDcbxDisplaysAskTheDriverFeature) {
  const uint32_t port = instanceOf("Y623");
  g_DriverMaskActive = 1;
  // Sets all feature bits but the DCBX one, so no other missing feature can cause the notice. The
  // mask has to be active for the word to count.
  g_OPXAPIFeatures.DriverSupported1 = ~kDriverFeatureGetDCBX;
  for (auto call :
       {tarv_DisplayDCBXPortSettingsInteractive, tarv_DisplayiSCSIDCBxPortInformationInteractive}) {
    std::string shown;
    EXPECT_EQ(printedBy([&] { return call(port); }, &shown), 0);
    // Compares the whole output: the notice must be the only thing printed. It is not an error, as
    // the call returns 0 and the port is selected all the same.
    EXPECT_EQ(shown, "Feature not supported for this operating system version.\n");
    EXPECT_EQ(HBA_getCurrentInstance(), int32_t(port));
  }
  std::string shown;
  EXPECT_EQ(printedBy([&] { return tarv_DisplayiSCSIDetailedTLVPortInformationInteractive(port); },
                      &shown),
            0);
  EXPECT_NE(shown, "Feature not supported for this operating system version.\n");
  EXPECT_FALSE(shown.empty());
}

TEST_F(AdapterInfoExports, CardVersionsOfAnEmptySlotAskNoDevice) {
  const uint32_t y512 = instanceOf("Y512");
  TARV_SUBCOMPONENT_VERSIONS versions{};
  const int64_t requests = simctl::requestCount(simPort(y512));
  // Tries the first number after the listed adapters as well as one far beyond them.
  for (uint32_t instance : {count_, kNoPort}) {
    EXPECT_EQ(tarv_GetCNACardVersions_4Inst(instance, &versions), RVXGT_INVALID_HANDLE);
    EXPECT_EQ(HBA_getCurrentInstance(), int32_t(instance)) << "the instance is selected";
  }
  // Neither failed call may have reached a real adapter; the Y512 stands for those here.
  EXPECT_EQ(simctl::requestCount(simPort(y512)), requests);
  // The same call with a real instance must succeed, which shows that the refusals above were due
  // to the empty slot.
  EXPECT_EQ(tarv_GetCNACardVersions_4Inst(y512, &versions), RVXGT_NONE);
  // Combines the first bytes of three version fields, so it is enough that one of them is filled.
  EXPECT_NE(versions.iSCSIFCodeBoot[0] | versions.NICFirmwareVersion[0] | versions.BootLoader[0],
            0);
}

TEST_F(AdapterInfoExports, PlainExportsWithoutWork) {
  const uint32_t port = instanceOf("J339");
  uint8_t record[16] = {};
  // The missing buffer is reported ahead of the missing function, so the order of the two checks
  // matters.
  EXPECT_EQ(tarv_GetAdapterVPDInformation(port, nullptr), TARV_STATUS_INVALID_CALL_PARAMETER);
  EXPECT_EQ(tarv_GetAdapterVPDInformation(port, record), TARV_STATUS_FN_NOT_IMPLEMENTED);
  EXPECT_EQ(tarv_InstallHBADriverAllAdaptersInteractive(port), 0);
  EXPECT_EQ(HBA_getCurrentInstance(), int32_t(port));
  EXPECT_EQ(tarv_RetrieveFWCrashRecord(port, nullptr), TARV_STATUS_INVALID_CALL_PARAMETER);
}

TEST_F(AdapterInfoExports, TheRemainingDcbxAndInformationExportsRunTheirScreens) {
  // The IEEE settings are a Y734's, which the load admits only with the library's feature word.
  const IRVApiFeatures features = g_IRVApiFeatures;
  // Has to be set before the reload, which decides which adapters enter the table.
  g_IRVApiFeatures = {0, kM2AcceptY734};
  ASSERT_EQ(tarv_ReLoadAdapters(1), 0);
  // The reload can change the table, so the list and its count are read again before a model is
  // looked up by name.
  uint32_t count = 0;
  ASSERT_EQ(tarv_GetDiscoveredAdaptersInfo(&count, records_, kListRoom), 0);
  count_ = count;
  struct Case {
    const char* model;
    int32_t (*call)(uint32_t);
    const char* typed;
    int32_t result;
    const char* shown;
  };
  // A case pairs the typed answers with a part of the screen that must appear. The Y623 dialog
  // gets no input at all: it shows its first question and then ends with 100.
  const Case cases[] = {
      // The dialog fills the port's copy only; the displays read the adapter.
      {"Y734", tarv_ConfigureIEEEDCBXPortSettingsInteractive, "false\nfalse\nfalse\ntrue\n", 0,
       "IEEE DCBX Enable(true,false)[true]:ETS Configuration Willing(true,false)[true]:"},
      {"Y734", tarv_DisplayIEEEDCBXPortSettingsInteractive, "", 0,
       "Display IEEE DCBX Port Settings\n"},
      {"Y734", tarv_DisplayiSCSIIEEEDCBxPortInformationInteractive, "", 0,
       "IEEE DCBxEnabled   : true\nETS Config Willing : true\nPFC Config Willing : true\n"
       "Make Recommendation: false\n"},
      {"Y623", tarv_DisplayiSCSIRAWTLVPortInformationInteractive, "", 0,
       " - OXEY623D\n-----------------------------------------------------------------\n\n"
       "DCBX TLV (Type-Length-Value) Data\n"},
      {"Y623", tarv_ConfigureDCBXPortSettingsInteractive, "", 100,
       "DCBX Enable(true,false)[true]:"},
      {"Y512", tarv_DisplayGeneralSystemInformationIntearactive, "", 0,
       "Host Name   : tarvsim\nHost Version: 6.1.0-tarvsim\nHost Type   : Linux\n"
       "User Type   : Privileged; Adapter setup allowed\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    const uint32_t port = instanceOf(c.model);
    // Set for each case, even when empty, so that no answers are left over from the dialog before.
    typeInput(c.typed);
    std::string shown;
    EXPECT_EQ(printedBy([&] { return c.call(port); }, &shown), c.result) << shown;
    EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
    EXPECT_EQ(HBA_getCurrentInstance(), int32_t(port));
  }
  const hbaDcbxSettings_t& copy = HBA_getHBA(int32_t(instanceOf("Y734")))->dcbxSettings;
  // The first answer, false, and the fourth, true, have reached the port's copy. The display that
  // ran after the dialog still showed true and false for these two, because it read the adapter.
  EXPECT_EQ(copy.IEEEDCBxEnabled, 0);
  EXPECT_EQ(copy.MakeRecommendation, 1);
  g_IRVApiFeatures = features;

  // The two information screens print to the output as it stands, not to the one they are given.
  struct Screen {
    int32_t (*call)(uint32_t, const TARV_OUTPUT*);
    bool bothPorts;  ///< the adapter view lists the MAC address of either port
  };
  const uint32_t y512 = instanceOf("Y512");
  for (const Screen& c : {Screen{tarv_GetiSCSIPortInfoFormatted, false},
                          Screen{tarv_GetAdapterInfoFormatted, true}}) {
    TARV_OUTPUT silent{};
    // If the screens obeyed the given output, the text captured below would be empty.
    silent.mode = TARV_OUTPUT_SILENT;
    std::string shown;
    EXPECT_EQ(printedBy([&] { return c.call(y512, &silent); }, &shown), 0);
    EXPECT_NE(shown.find("Adapter Model            : OXEY512D\n"), std::string::npos) << shown;
    // Compares presence with the flag, so the line must appear in the adapter view and must be
    // absent from the port view. The PCI function number below is the reverse, as it belongs to a
    // single port.
    EXPECT_EQ(shown.find("MAC Address 2            : 02-7A-52-01-00-01\n") != std::string::npos,
              c.bothPorts)
        << shown;
    EXPECT_EQ(shown.find("PCI Function Number      : ") != std::string::npos, !c.bothPorts)
        << shown;
  }
  std::string vpd;
  // This screen, unlike the two above, is collected through the output that it is given.
  EXPECT_EQ(report(
                [&](const TARV_OUTPUT* output) {
                  return tarv_GetAdapterVPDInformationFormatted(y512, output);
                },
                &vpd),
            0);
  EXPECT_NE(vpd.find("Part Number                    : EY512-2P\n"), std::string::npos) << vpd;
}

}  // namespace
