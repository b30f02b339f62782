// The commit of pending port settings on the simulated host: what it writes is what the adapter
// holds after a reset and a new load, on every model and through either path; a change the
// address control block carries needs no reset; the privilege gate, the boot guard, the
// second-port question at end of input and failed writes.
#include "adapter/commit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "access/device_table.h"
#include "adapter/boot_code.h"
#include "adapter/reset.h"
#include "adapter/save_actions.h"
#include "base/ids.h"
#include "common/framework/console_fixture.h"
#include "control/sim_control.h"
#include "core/config.h"
#include "framework/menu.h"
#include "framework/param_entry.h"
#include "params/option_table.h"
#include "params/suphba_table.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "support/startup.h"

namespace {

// Pending settings are edited on the ports of a simulated host, saved, and checked against what a
// fresh load reads back. A typical case loads the port table, changes fields in a port's memory,
// sets the matching modified mark and makes the port current. It then saves, and compares the
// simulator's reset or request counts and the console text. HBA_cleanHBATable, a power cycle and
// HBA_initHBATable follow where a value must prove to be stored and not merely live. The table,
// the current port, the option values and the configuration are global, so the order of these
// steps matters.
struct Model {
  const char* name;
  int32_t code;
};
constexpr Model kModels[] = {{"Y512", kModelY512}, {"Y623", kModelY623}, {"Y734", kModelY734},
                             {"J315", kModelJ315}, {"J327", kModelJ327}, {"J339", kModelJ339}};
/// The closed library serves every port, first-generation ones too, with its extra calls.
constexpr const char* kLibraryMask = "0x00000034";
/// Boot enabled, in the flags of either style of boot code.
constexpr uint16_t kBootOn = 0x108;

class Commit : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    // A fatal failure in SetUp skips the test body, so no case runs without the simulator;
    // TearDown still runs.
    ASSERT_TRUE(simctl::available());
    // The host folder's config file admits every model.
    set_config_info("tarvex", 0);
    ui_menuInit(paramTable);
  }
  void TearDown() override {
    // Console output is captured, so it is shown only when a check has failed, and before the base
    // class tears down.
    if (HasFailure()) fprintf(stderr, "%s", printed().c_str());
    HBA_cleanHBATable();
    // The option points at static text, so it is set to null and not freed.
    paramTable[kOptInteractive].value = nullptr;
    unsetenv("TARVSIM_USER");
    ConsoleTest::TearDown();
  }

  /// Loads every port, through the driver or through the closed library.
  void load(bool closedLibrary) {
    trace_config_values* settings = cfg_get_trace_cfg_values();
    if (closedLibrary) {
      // These choices come before HBA_initHBATable because the load below opens the ports by the
      // path they select. The assertions end this helper alone, not the test that called it.
      constexpr uint32_t kEveryFeature[5] = {1, 0, 0, 0xFFFFFFFF, 0};
      ASSERT_TRUE(simctl::setClosedLibraryFeatures(kEveryFeature));
      setText(settings->iscsi_cli_trace_irvx_0_code, "1");
      setText(settings->iscsi_cli_trace_irvx_1_code, kLibraryMask);
    } else {
      ASSERT_TRUE(simctl::disableClosedLibrary(true));
    }
    ASSERT_EQ(HBA_initHBATable(), 0);
  }
  static void setText(CfgSwitch& field, const char* text) {
    field.active = 1;
    strncpy(field.text, text, sizeof field.text - 1);
  }
  /// Interactive mode (the -U row) for the rest of the case.
  static void interactive() {
    // The option keeps the pointer after this function returns, so the text must be static.
    static char on[] = "on";
    paramTable[kOptInteractive].value = on;
  }
  /// The instance of the first loaded port of the model.
  static uint32_t firstOf(int32_t model) {
    // Slots are walked upwards and the lowest match wins. Several cases rely on this and take the
    // result + 1 as the second port of the same adapter.
    for (int32_t slot = 0; slot < kMaxPorts; ++slot) {
      const hbaEntry_t* hba = HBA_getHBA(slot);
      if (hba != nullptr && hba->hbaModel == static_cast<uint32_t>(model)) {
        return static_cast<uint32_t>(slot);
      }
    }
    ADD_FAILURE() << "no port of model " << model;
    return 0;
  }
  /// The simulated port behind an instance.
  static uint32_t simPort(uint32_t instance) {
    // An instance is a slot of the port table, while the simulator counts by the driver's number.
    // Every simctl call on a port must go through this conversion.
    return static_cast<uint32_t>(port(instance).driverInst);
  }
  static hbaEntry_t& port(uint32_t instance) {
    // The instance must name a loaded port, since the result is dereferenced. The tests fetch the
    // port again after a reload and do not keep the old reference.
    hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
    EXPECT_NE(hba, nullptr) << instance;
    return *hba;
  }
  /// Marks a keep-alive change for the whole block.
  static void changeKeepAlive(hbaEntry_t& hba, uint16_t value) {
    hba.IFW->IFW_image.DeviceInfo.keepAliveTimeout = value;
    // The new value alone would not be saved: this mark tells the commit that the block has to be
    // written.
    hba.IFW->modified = IFW_MOD_INITFW;
  }
  static uint16_t keepAlive(uint32_t instance) {
    return port(instance).IFW->IFW_image.DeviceInfo.keepAliveTimeout;
  }
};

// The parameter is the load path: false for the driver, true for the closed library.
class CommitOnEveryModel : public Commit, public testing::WithParamInterface<bool> {};

TEST_P(CommitOnEveryModel, BlockChangeReadsBackAfterAPowerCycle) {
  load(GetParam());
  uint16_t wanted[kMaxPorts] = {};
  for (const Model& model : kModels) {
    const uint32_t instance = firstOf(model.code);
    hbaEntry_t& hba = port(instance);
    // Proves that the port was really opened by the path under test; otherwise both runs could use
    // the same one unnoticed.
    EXPECT_EQ(globalDevice[hba.device].isOPXAPIMode, GetParam() ? 1u : 0u) << model.name;
    // The target value is derived from the present one, so it always differs from it, and it is
    // stored per instance for the check after the power cycle.
    wanted[instance] = static_cast<uint16_t>(keepAlive(instance) + 7);
    const int64_t resets = simctl::resetCount(simPort(instance));
    // The simulated Y512 boots over FCoE: its block goes to flash and waits for a reset.
    const bool mayReset = HBA_canReset(instance) == 1;
    changeKeepAlive(hba, wanted[instance]);
    currentHBAInstance = static_cast<int32_t>(instance);
    clearPrinted();
    EXPECT_EQ(HBA_SaveHBASettings(instance), 0) << model.name;
    // Works in both directions: a port that may reset must have done so, and one that may not must
    // show no new reset.
    EXPECT_EQ(simctl::resetCount(simPort(instance)) > resets, mayReset) << model.name;
    EXPECT_EQ(printed().find("only after an HBA reset") != std::string::npos, !mayReset)
        << model.name;
    // Without a reset the new value need not be live yet, so for such a port only the check after
    // the power cycle counts.
    if (mayReset) {
      EXPECT_EQ(keepAlive(instance), wanted[instance]) << model.name;
    }
    EXPECT_EQ(port(instance).IFW->modified, IFW_MOD_NONE) << model.name;
  }
  // Emptying the table first means that the values compared below come from the adapters and not
  // from the memory just edited.
  HBA_cleanHBATable();
  ASSERT_TRUE(simctl::powerCycle());
  ASSERT_EQ(HBA_initHBATable(), 0);
  for (const Model& model : kModels) {
    const uint32_t instance = firstOf(model.code);
    EXPECT_EQ(keepAlive(instance), wanted[instance]) << model.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, CommitOnEveryModel, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ClosedLibrary" : "Driver"; });

TEST_F(Commit, AddressControlBlockChangeNeedsNoReset) {
  load(false);
  const uint32_t instance = firstOf(kModelY623);
  hbaEntry_t& hba = port(instance);
  // A precondition: only a port with address control block support can take this path.
  ASSERT_EQ(hba.IFW->acbSupported, 1u);
  const auto ttl = static_cast<uint8_t>(hba.IFW->IFW_image.DeviceInfo.IPv4TTL + 3);
  hba.IFW->IFW_image.DeviceInfo.IPv4TTL = ttl;
  // This mark, unlike IFW_MOD_INITFW, covers only fields the address control block carries, which
  // is what makes the reset unnecessary.
  hba.IFW->modified = IFW_MOD_ACB;
  currentHBAInstance = static_cast<int32_t>(instance);
  const int64_t resets = simctl::resetCount(simPort(instance));
  EXPECT_EQ(HBA_SaveHBASettings(instance), 0);
  EXPECT_EQ(simctl::resetCount(simPort(instance)), resets);
  // The value is already live at this point, with the reset count unchanged; the power cycle below
  // then shows that it was stored as well.
  EXPECT_EQ(port(instance).IFW->IFW_image.DeviceInfo.IPv4TTL, ttl);
  HBA_cleanHBATable();
  ASSERT_TRUE(simctl::powerCycle());
  ASSERT_EQ(HBA_initHBATable(), 0);
  EXPECT_EQ(port(instance).IFW->IFW_image.DeviceInfo.IPv4TTL, ttl);
}

TEST_F(Commit, UnprivilegedUserChangesNothing) {
  load(false);
  const uint32_t instance = firstOf(kModelJ327);
  const uint16_t before = keepAlive(instance);
  changeKeepAlive(port(instance), static_cast<uint16_t>(before + 1));
  setenv("TARVSIM_USER", "guest", 1);
  const int64_t requests = simctl::requestCount(simPort(instance));
  EXPECT_EQ(HBA_SaveHBASettings(instance), 169);
  EXPECT_NE(printed().find("User not privileged for this operation."), std::string::npos);
  // The unchanged count shows that the refusal comes before any request reaches the port.
  EXPECT_EQ(simctl::requestCount(simPort(instance)), requests);
  uint32_t reset = 0;
  // The single-port save has the same gate, so calling it directly does not get past the privilege
  // check.
  EXPECT_EQ(HBA_SavePort(&port(instance), &reset), 169);
  unsetenv("TARVSIM_USER");
  ASSERT_EQ(HBA_initHBATable(), 0);
  EXPECT_EQ(keepAlive(instance), before);
}

TEST_F(Commit, AdapterTheHostBootsFromIsNotResetWithoutAYes) {
  load(false);
  const uint32_t instance = firstOf(kModelJ339);
  // Boot enabled on the adapter's other port forbids the reset of both.
  ASSERT_TRUE(simctl::setBootSettings(simPort(instance) + 1, kBootOn, 0, 0));
  // The table still holds the boot settings of the first load; reading it again makes the new flag
  // visible to HBA_canReset.
  ASSERT_EQ(HBA_initHBATable(), 0);
  ASSERT_EQ(HBA_canReset(instance), 0);
  const uint16_t wanted = static_cast<uint16_t>(keepAlive(instance) + 2);
  changeKeepAlive(port(instance), wanted);
  currentHBAInstance = static_cast<int32_t>(instance);
  const int64_t resets = simctl::resetCount(simPort(instance));
  // A withheld reset is not a failure: the settings are written and the user is told when they
  // take effect.
  EXPECT_EQ(HBA_SaveHBASettings(instance), 0);
  EXPECT_EQ(simctl::resetCount(simPort(instance)), resets);
  EXPECT_NE(printed().find("take effect only after an HBA reset"), std::string::npos);
  // In interactive mode the warning is asked, and end of input is no: nothing is written.
  interactive();
  // The first save left its own messages, so the text is cleared to make sure the warning found
  // below belongs to the second.
  clearPrinted();
  changeKeepAlive(port(instance), static_cast<uint16_t>(wanted + 1));
  EXPECT_EQ(HBA_SaveHBASettings(instance), 0);
  EXPECT_NE(printed().find("Possible OS Crash if booted from iSCSI and HBA is reset"),
            std::string::npos);
  HBA_cleanHBATable();
  ASSERT_TRUE(simctl::powerCycle());
  ASSERT_EQ(HBA_initHBATable(), 0);
  // The value is wanted and not wanted + 1: the first save reached the adapter and the declined
  // one did not.
  EXPECT_EQ(keepAlive(instance), wanted);
}

TEST_F(Commit, EndOfInputAtTheSecondPortQuestionSavesOnlyThisPort) {
  load(false);
  interactive();
  const uint32_t first = firstOf(kModelY623);
  const uint32_t second = first + 1;
  // parent_hba->port1 is the adapter's second port. Without one, the question about saving all
  // ports would have no meaning.
  ASSERT_NE(port(first).parent_hba->port1, nullptr);
  const uint16_t kept = keepAlive(second);
  const uint16_t wanted = static_cast<uint16_t>(keepAlive(first) + 4);
  changeKeepAlive(port(first), wanted);
  changeKeepAlive(port(second), static_cast<uint16_t>(kept + 4));
  currentHBAInstance = static_cast<int32_t>(first);
  // No input is queued, so the question meets end of input. That counts as no, although the prompt
  // offers Yes as its default.
  EXPECT_EQ(HBA_SaveHBASettings(first), 0);
  EXPECT_NE(printed().find("Do you want to save all ports on this HBA?[Yes]"), std::string::npos);
  EXPECT_EQ(keepAlive(first), wanted);
  EXPECT_EQ(port(second).IFW->modified, IFW_MOD_NONE);  // re-read: its change is dropped
  HBA_cleanHBATable();
  ASSERT_TRUE(simctl::powerCycle());
  ASSERT_EQ(HBA_initHBATable(), 0);
  EXPECT_EQ(keepAlive(first), wanted);
  // The second port's edit was dropped from memory and was not written either, so the old value
  // returns.
  EXPECT_EQ(keepAlive(second), kept);
}

TEST_F(Commit, FailedWritesAreTheResult) {
  load(false);
  const uint32_t instance = firstOf(kModelJ327);
  hbaEntry_t& hba = port(instance);
  currentHBAInstance = static_cast<int32_t>(instance);
  // The link word and the alias go through NVRAM mailbox writes.
  hba.portConfigParams.linkConfig ^= kLinkFlowControl;
  // The XOR above guarantees a changed link word; this separate mark makes the save write it,
  // independently of IFW->modified.
  hba.portConfigParams.linkConfigModified = 1;
  ASSERT_TRUE(simctl::failMailbox(simPort(instance), 100));
  uint32_t reset = 0;
  EXPECT_EQ(HBA_SavePort(&hba, &reset), 125);
  EXPECT_EQ(reset, 0u);  // a link word alone needs no reset

  ASSERT_EQ(HBA_initHBATable(), 0);
  currentHBAInstance = static_cast<int32_t>(instance);
  strncpy(port(instance).hbaParms->hbaParms.Alias, "commit-test", kHbaAliasChars);
  // The call takes no port and marks the current one, so currentHBAInstance must be set before it.
  setHBAAliasModified(1);
  ASSERT_TRUE(simctl::failMailbox(simPort(instance), 100));
  EXPECT_EQ(HBAFW_SaveHBA_Only_impl(instance), 125);
  EXPECT_NE(printed().find("Failed to update alias."), std::string::npos);
  // The pending mark is cleared even though the write failed, so a later save will not try the
  // alias again unless it is marked anew.
  EXPECT_EQ(HBA_aliasModifiedFor(static_cast<int32_t>(instance)), 0u);
}

TEST_F(Commit, PortWithoutAnAddressIsNotSaved) {
  load(false);
  const uint32_t instance = firstOf(kModelY734);
  hbaEntry_t& hba = port(instance);
  FW& image = hba.IFW->IFW_image;
  // IPv4 is switched off and IPv6 on, so that the port depends entirely on an IPv6 address.
  image.DeviceInfo.IPOptions &= static_cast<uint16_t>(~0x8000);
  image.DeviceInfo.IPv6Options |= 0x8000;
  // Each source of an IPv6 address the check could accept is emptied: automatic options, interface
  // ID and both fixed addresses.
  image.IPv6AddOptions = 0;
  memset(image.IPv6InterfaceID, 0, sizeof image.IPv6InterfaceID);
  memset(&image.IPv6Address0, 0, sizeof image.IPv6Address0);
  memset(&image.IPv6Address1, 0, sizeof image.IPv6Address1);
  hba.IFW->modified = IFW_MOD_INITFW;
  EXPECT_EQ(HBA_checkIfCanSavePort(&hba), 105);
  image.IPv6AddOptions = 0x1;  // a link-local address of its own is enough
  EXPECT_EQ(HBA_checkIfCanSavePort(&hba), 0);
  EXPECT_EQ(HBA_checkIfCanSavePort(nullptr), 100);
  // Takes the link-local option back, so that the full save below meets the same refusal as the
  // check did.
  image.IPv6AddOptions = 0;
  const int64_t resets = simctl::resetCount(simPort(instance));
  EXPECT_EQ(HBA_SaveHBASettings(instance), 105);
  EXPECT_NE(printed().find("Save operation abandoned."), std::string::npos);
  EXPECT_EQ(simctl::resetCount(simPort(instance)), resets);
  EXPECT_EQ(port(instance).IFW->modified, IFW_MOD_NONE);  // re-read all the same
}

TEST_F(Commit, SaveWithoutResetWritesButNeverResets) {
  load(false);
  const uint32_t instance = firstOf(kModelJ327);
  const uint16_t wanted = static_cast<uint16_t>(keepAlive(instance) + 5);
  changeKeepAlive(port(instance), wanted);
  currentHBAInstance = static_cast<int32_t>(instance);
  const int64_t resets = simctl::resetCount(simPort(instance));
  // This is a global setting that TearDown does not restore. It is put back right after the save,
  // or later cases would also go without their resets.
  HBAFW_set_force_NORESET(1);
  EXPECT_EQ(HBA_SaveHBASettings(instance), 0);
  HBAFW_set_force_NORESET(0);
  EXPECT_EQ(simctl::resetCount(simPort(instance)), resets);
  EXPECT_NE(printed().find("only after an HBA reset"), std::string::npos);
  HBA_cleanHBATable();
  ASSERT_TRUE(simctl::powerCycle());
  ASSERT_EQ(HBA_initHBATable(), 0);
  // The reset was skipped but the write was not: the value arrives with the next power cycle.
  EXPECT_EQ(keepAlive(instance), wanted);
}

TEST_F(Commit, InconsistentZioIsRefusedBeforeAnyWrite) {
  load(false);
  const uint32_t instance = firstOf(kModelJ327);
  hbaEntry_t& hba = port(instance);
  currentHBAInstance = static_cast<int32_t>(instance);
  FW& image = hba.IFW->IFW_image;
  // Bit 0x4000 switches ZIO on and then the count must lie in 2 to 16. A count of 1 gives result 1
  // and 2 gives 0; with the bit cleared, a count of 0 is fine.
  image.FWOptions |= 0x4000;
  image.ZIO = 1;
  EXPECT_EQ(HBAFW_CheckZIO(), 1u);
  changeKeepAlive(hba, static_cast<uint16_t>(keepAlive(instance) + 1));
  const int64_t requests = simctl::requestCount(simPort(instance));
  EXPECT_EQ(HBA_SaveHBASettings(instance), 100);
  EXPECT_NE(printed().find("the ZIO count must be valid (2 - 16)"), std::string::npos);
  // No request was sent, so the inconsistent image was stopped before any part of it could reach
  // the adapter.
  EXPECT_EQ(simctl::requestCount(simPort(instance)), requests);
  image.ZIO = 2;
  EXPECT_EQ(HBAFW_CheckZIO(), 0u);
  image.FWOptions &= static_cast<uint16_t>(~0x4000);
  image.ZIO = 0;
  EXPECT_EQ(HBAFW_CheckZIO(), 0u);
  // HBAFW_CheckZIO takes no argument and looks at the current port; 113 stands both for a port
  // without ZIO and for no port at all.
  currentHBAInstance = static_cast<int32_t>(firstOf(kModelY623));
  EXPECT_EQ(HBAFW_CheckZIO(), 113u);  // no ZIO on second-generation ports
  currentHBAInstance = kNoCurrentPort;
  EXPECT_EQ(HBAFW_CheckZIO(), 113u);

  // The refused save did not re-read the port, so its edit is still pending and can be saved once
  // the count is corrected.
  EXPECT_EQ(HBAFW_checkHBAIFWChanges(instance), 1);
  hba.IFW->modified = IFW_MOD_NONE;
  EXPECT_EQ(HBAFW_checkHBAIFWChanges(instance), 0);
  // An iSNS edit has its own mark and counts as a change even when the firmware block has none.
  hba.IFW->isnsModified = 1;
  EXPECT_EQ(HBAFW_checkHBAIFWChanges(instance), 1);
  EXPECT_EQ(HBAFW_checkHBAIFWChanges(kMaxPorts - 1), 0);
}

TEST_F(Commit, ResetDecisionAfterAFlashUpdate) {
  load(false);
  const uint32_t instance = firstOf(kModelJ339);
  EXPECT_EQ(HBAFW_get_reset_value(instance), kResetAdapter);
  // The spellings "NoReset" and "RESET" also show that the option is compared without regard to
  // case.
  static char noReset[] = "NoReset";
  static char reset[] = "RESET";
  paramTable[kOptResetNoReset].value = noReset;
  // Declined means that the user said no, by option or at the prompt; skipped, further down, means
  // that the port itself rules the reset out.
  EXPECT_EQ(HBAFW_get_reset_value(instance), kResetDeclined);
  paramTable[kOptResetNoReset].value = reset;
  EXPECT_EQ(HBAFW_get_reset_value(instance), kResetAdapter);
  paramTable[kOptResetNoReset].value = nullptr;
  interactive();  // end of input declines
  EXPECT_EQ(HBAFW_get_reset_value(instance), kResetDeclined);
  EXPECT_NE(printed().find("Activate flash update when update complete (card reset) [Yes]?"),
            std::string::npos);
  paramTable[kOptInteractive].value = nullptr;

  // Switch 8 spares Brisa adapters only; an adapter that boots is never reset.
  CfgSwitch& flashReset = cfg_get_trace_cfg_values()->iscsi_cli_trace_config_8_code;
  setText(flashReset, "l");
  EXPECT_EQ(HBAFW_get_reset_value(firstOf(kModelY623)), kResetSkipped);
  EXPECT_EQ(HBAFW_get_reset_value(instance), kResetAdapter);
  // With the switch off again, the final kResetSkipped can come only from the boot settings.
  flashReset.active = 0;
  ASSERT_TRUE(simctl::setBootSettings(simPort(instance), kBootOn, 0, 0));
  ASSERT_EQ(HBA_initHBATable(), 0);
  EXPECT_EQ(HBAFW_get_reset_value(instance), kResetSkipped);
}

TEST_F(Commit, BootSettingsAreWrittenWithTheirDhcpPart) {
  load(false);
  const uint32_t instance = firstOf(kModelY734);
  hbaEntry_t& hba = port(instance);
  ASSERT_EQ(checkBootcodeSupport(&hba.BootcodeInfo.BootcodeData), 0);
  hba.BootcodeInfo.BootcodeData.Flags = 0x5;
  // Mode 8 is outside the allowed range. The flags must stay at 0x5, so the mode is checked before
  // anything is stored.
  EXPECT_EQ(setBootcodeFlags(&hba, 8), 100);
  EXPECT_EQ(hba.BootcodeInfo.BootcodeData.Flags, 0x5);
  EXPECT_EQ(setBootcodeFlags(&hba, 5), 0);
  // The low byte is the mode and the high byte is derived from it: mode 5 gives 0x205, and mode 2
  // below reads back with a high byte of 1.
  EXPECT_EQ(hba.BootcodeInfo.BootcodeData.Flags, 0x205);
  EXPECT_EQ(hba.BootcodeInfo.BootcodeDhcpData.UseRequireRootPath, 0x6C0);
  EXPECT_EQ(hba.BootcodeInfo.modified, 1);
  EXPECT_EQ(hbaBootcode_checkChanges(instance), 1);
  EXPECT_EQ(hbaBootcode_IsEnabled(&hba), 1);
  EXPECT_EQ(setBootcodeFlags(&hba, 2), 0);  // manual mode, no DHCP
  strncpy(hba.BootcodeInfo.BootcodeDhcpData.VendorID, "vendor1", 8);
  // The length is kept beside the text and must be set with it: "vendor1" has seven characters,
  // and the copy of eight includes the terminator.
  hba.BootcodeInfo.BootcodeDhcpData.VendorIDLength = 7;
  EXPECT_EQ(hbaBootcode_SetBootcode(instance, &hba.BootcodeInfo, 1), 0);
  // A successful write clears the mark, so the same settings are not pending any more.
  EXPECT_EQ(hba.BootcodeInfo.modified, 0);
  EXPECT_NE(printed().find("Successfully Saved DHCP Bootcode settings."), std::string::npos);

  ASSERT_EQ(HBA_initHBATable(), 0);
  const HBABOOTCODE& read = port(instance).BootcodeInfo;
  EXPECT_EQ(read.BootcodeData.Flags >> 8, 1);
  EXPECT_STREQ(read.BootcodeDhcpData.VendorID, "vendor1");
  // Boot is now enabled on this port, which is enough to forbid its reset; the restore below has
  // to cope with that.
  EXPECT_EQ(HBA_canReset(instance), 0);

  // The restore's boot step puts it back to boot disabled, no targets, no DHCP IDs, and notes
  // that the adapter could not be reset.
  EXPECT_EQ(bootcode_restore_factory_defaults(instance), 0);
  EXPECT_EQ(bootcode_was_bfsstate(instance), 1u);
  // The restore mode holds only while the restore runs, while the noted boot state remains
  // readable afterwards.
  EXPECT_EQ(bootcode_is_restore_factory_defaults_mode(), 0u);
  ASSERT_EQ(HBA_initHBATable(), 0);
  EXPECT_EQ(port(instance).BootcodeInfo.BootcodeData.Flags >> 8, 0);
  EXPECT_EQ(port(instance).BootcodeInfo.BootcodeDhcpData.VendorIDLength, 0);
  EXPECT_EQ(hbaBootcode_IsEnabled(&port(instance)), 0);

  // Not on a first-generation adapter; bounded instances.
  const uint32_t j339 = firstOf(kModelJ339);
  port(j339).BootcodeInfo.BootcodeData.Flags = 0x100;
  // The result is 0 although nothing was done: a first-generation adapter is passed over and not
  // treated as an error.
  EXPECT_EQ(bootcode_restore_factory_defaults(j339), 0);
  EXPECT_EQ(port(j339).BootcodeInfo.BootcodeData.Flags, 0x100);
  // kMaxPorts is the first value past the table. Each function reports it in its own way: 103, 1
  // and 0.
  EXPECT_EQ(bootcode_restore_factory_defaults(kMaxPorts), 103);
  EXPECT_EQ(bootcode_set_bfsstate(kMaxPorts, 1), 1);
  EXPECT_EQ(bootcode_was_bfsstate(kMaxPorts), 0u);
}

TEST_F(Commit, BootEnabledByTheStyleOfTheBootCode) {
  // This port is never put into the table; the functions under test work on the entry they are
  // given.
  hbaEntry_t j315{};
  j315.hbaModel = static_cast<uint32_t>(kModelJ315);
  BootcodeData& data = j315.BootcodeInfo.BootcodeData;
  data.BootcodeValid = 1;
  data.Flags = 0x8;
  EXPECT_EQ(hbaBootcode_IsEnabled(&j315), 1);
  data.Flags = 0xA;  // boot enabled but the BIOS switched off
  EXPECT_EQ(hbaBootcode_IsEnabled(&j315), 0);
  data.Flags = 0x100;  // a mode number means nothing to old-style boot code
  EXPECT_EQ(hbaBootcode_IsEnabled(&j315), 0);
  // Flags are still 0x100, which just counted as disabled. FCoE boot makes the general test true,
  // while the iSCSI-only test stays false.
  data.FCoEBootPorts = 1;
  EXPECT_EQ(hbaBootcode_IsEnabled_iSCSI(&j315), 0);
  EXPECT_EQ(hbaBootcode_IsEnabled(&j315), 1);
  data.FCoEBootPorts = 0;
  // The flags return to a value that counted as enabled above, so the 0 below is due to
  // BootcodeValid alone.
  data.Flags = 0x8;
  data.BootcodeValid = 0;  // no boot code reported
  EXPECT_EQ(hbaBootcode_IsEnabled(&j315), 0);
  for (const uint8_t unsupported : {13, 14, 15}) {
    data.BootcodeValid = unsupported;
    EXPECT_EQ(checkBootcodeSupport(&data), 131);
  }
  EXPECT_EQ(hbaBootcode_IsEnabled(nullptr), 0);
}

TEST_F(Commit, AliasIsWrittenByTheSaveOfThePortThatWasEdited) {
  load(false);
  const uint32_t first = firstOf(kModelJ339);
  const uint32_t second = first + 1;
  // Both ports share one adapter, so the case can tell a mark kept for the port from one kept for
  // the adapter.
  ASSERT_EQ(port(first).parent_hba->port1, &port(second));
  currentHBAInstance = static_cast<int32_t>(second);
  strncpy(port(second).hbaParms->hbaParms.Alias, "second-port", kHbaAliasChars);
  setHBAAliasModified(1);
  uint32_t reset = 0;
  // The first port is saved while the second is current. The alias mark must stay with the edited
  // port and follow neither the current port nor the adapter.
  EXPECT_EQ(HBA_SavePort(&port(first), &reset), 0);
  EXPECT_EQ(HBA_aliasModifiedFor(static_cast<int32_t>(second)), 1u);
  EXPECT_EQ(HBA_SavePort(&port(second), &reset), 0);
  EXPECT_EQ(HBA_aliasModifiedFor(static_cast<int32_t>(second)), 0u);
  ASSERT_EQ(HBA_initHBATable(), 0);
  EXPECT_STREQ(port(second).hbaParms->hbaParms.Alias, "second-port");
}

TEST_F(Commit, SavingOnePortKeepsTheAliasPendingOnAnotherAdapter) {
  load(false);
  const uint32_t first = firstOf(kModelJ327);
  const uint32_t other = firstOf(kModelJ339);
  const uint32_t third = firstOf(kModelY623);
  const auto edit = [&](uint32_t instance, const char* alias) {
    // The port is made current before the mark is set, because setHBAAliasModified works on the
    // current port.
    currentHBAInstance = static_cast<int32_t>(instance);
    strncpy(port(instance).hbaParms->hbaParms.Alias, alias, kHbaAliasChars);
    setHBAAliasModified(1);
  };
  const auto pending = [](uint32_t instance) {
    return HBA_aliasModifiedFor(static_cast<int32_t>(instance));
  };
  // Three marks are pending at once on three adapters, so each save can be seen to clear its own
  // and leave the others.
  edit(first, "first-adapter");
  edit(other, "other-adapter");
  edit(third, "third-adapter");
  uint32_t reset = 0;
  EXPECT_EQ(HBA_SavePort(&port(first), &reset), 0);
  EXPECT_EQ(pending(first), 0u);
  EXPECT_EQ(pending(other), 1u);
  EXPECT_EQ(HBAFW_SaveHBA_Only_impl(other), 0);
  EXPECT_EQ(pending(other), 0u);
  EXPECT_EQ(pending(third), 1u);
  // The full save re-reads only its own adapter's ports.
  edit(first + 1, "dropped-by-reread");
  // edit() moved the current port to first + 1, so it is set back before the full save.
  currentHBAInstance = static_cast<int32_t>(first);
  EXPECT_EQ(HBA_SaveHBASettings(first), 0);
  EXPECT_EQ(pending(first + 1), 0u);
  EXPECT_EQ(pending(third), 1u);
  EXPECT_EQ(HBA_SavePort(&port(third), &reset), 0);
  // This getter covers the ports together: it is 0 only now that the last pending mark has gone.
  EXPECT_EQ(getHBAAliasModified(), 0u);
  ASSERT_EQ(HBA_initHBATable(), 0);
  // Still the alias of the first save: the later edit on the sibling port was dropped and never
  // written.
  EXPECT_STREQ(port(first).hbaParms->hbaParms.Alias, "first-adapter");
  EXPECT_STREQ(port(other).hbaParms->hbaParms.Alias, "other-adapter");
  EXPECT_STREQ(port(third).hbaParms->hbaParms.Alias, "third-adapter");
}

TEST_F(Commit, AliasOnlySaveShowsTheAliasOnBothPorts) {
  load(false);
  const uint32_t first = firstOf(kModelJ327);
  const uint32_t second = first + 1;
  currentHBAInstance = static_cast<int32_t>(first);
  EXPECT_EQ(HBAFW_SaveHBA_Only_impl(first), 0);  // nothing edited: nothing written
  EXPECT_EQ(printed().find("alias"), std::string::npos);
  strncpy(port(first).hbaParms->hbaParms.Alias, "adapter-alias", kHbaAliasChars);
  setHBAAliasModified(1);
  EXPECT_EQ(HBAFW_SaveHBA_Only_impl(first), 0);
  EXPECT_NE(printed().find("Successfully updated alias."), std::string::npos);
  // Checked before the reload: the save itself copies the alias to the sibling port in memory,
  // because the adapter has one alias for both.
  EXPECT_STREQ(port(second).hbaParms->hbaParms.Alias, "adapter-alias");
  ASSERT_EQ(HBA_initHBATable(), 0);
  EXPECT_STREQ(port(first).hbaParms->hbaParms.Alias, "adapter-alias");
  EXPECT_STREQ(port(second).hbaParms->hbaParms.Alias, "adapter-alias");
}

class IsnsCommit : public Commit {
 protected:
  /// Edits the port's iSNS settings: the simulated network's server, on or off.
  static void editIsns(hbaEntry_t& hba, uint8_t perform) {
    // Only the on/off field and the server change here; the other iSNS settings stay as loaded.
    // The mark at the end is what the save looks for.
    RVX_ISNS_CONFIG& isns = hba.IFW->iSNSInfo;
    isns.performiSNSDiscovery = perform;
    const uint8_t server[4] = {192, 0, 2, 53};
    memcpy(isns.ipAddr.IPAddress, server, sizeof server);
    hba.IFW->isnsModified = 1;
  }
};

TEST_F(IsnsCommit, EditedSettingsAreWrittenAndAPortWithoutAcbGetsNone) {
  load(false);
  const uint32_t instance = firstOf(kModelJ315);
  hbaEntry_t& hba = port(instance);
  // A precondition: without an address control block, the iSNS settings must reach the adapter by
  // themselves.
  ASSERT_EQ(hba.IFW->acbSupported, 0u);
  ASSERT_EQ(HBA_iSNSSupported(&hba), 1);
  editIsns(hba, 1);
  uint32_t reset = 0;
  EXPECT_EQ(HBA_SavePort(&hba, &reset), 0);
  EXPECT_EQ(hba.IFW->isnsModified, 0u);
  ASSERT_EQ(HBA_initHBATable(), 0);
  EXPECT_EQ(port(instance).IFW->iSNSInfo.performiSNSDiscovery, 1);
}

TEST_F(IsnsCommit, RefusedWriteFailsOnlyWhenIsnsIsOrBecomesOn) {
  // The closed library without its extra calls cannot take iSNS settings.
  trace_config_values* settings = cfg_get_trace_cfg_values();
  constexpr uint32_t kEveryFeature[5] = {1, 0, 0, 0xFFFFFFFF, 0};
  ASSERT_TRUE(simctl::setClosedLibraryFeatures(kEveryFeature));
  setText(settings->iscsi_cli_trace_irvx_0_code, "1");
  // This is the mask of load(true), 0x34, without bit 0x10. The ports still open through the
  // closed library, as the assertion below confirms.
  setText(settings->iscsi_cli_trace_irvx_1_code, "0x00000024");
  ASSERT_EQ(HBA_initHBATable(), 0);
  const uint32_t instance = firstOf(kModelJ327);
  hbaEntry_t& hba = port(instance);
  ASSERT_EQ(globalDevice[hba.device].isOPXAPIMode, 1u);
  ASSERT_EQ(HBA_iSNSSupported(&hba), 1);
  // The starting state must be off, or the first save below would be a change from on to off and
  // count as a failure.
  ASSERT_EQ(hba.IFW->iSNSInfo.performiSNSDiscovery, 0);
  uint32_t reset = 0;
  editIsns(hba, 0);  // off and staying off: nothing on the adapter changes
  EXPECT_EQ(HBA_SavePort(&hba, &reset), 0);
  editIsns(hba, 1);
  // Turning discovery on would really change the adapter, so here the same refused write becomes
  // error 105.
  EXPECT_EQ(HBA_SavePort(&hba, &reset), 105);
  EXPECT_NE(printed().find("Failed to save the InitFW values."), std::string::npos);
}

TEST_F(IsnsCommit, DebugLineShowsWhatTheAdapterHoldsAndItsReadStatus) {
  load(false);
  const uint32_t instance = firstOf(kModelJ339);
  hbaEntry_t& hba = port(instance);
  editIsns(hba, 1);
  uint32_t reset = 0;
  ASSERT_EQ(HBA_SavePort(&hba, &reset), 0);
  // tmp_print writes to the process's standard output, so GoogleTest's capture is used here and
  // not printed().
  testing::internal::CaptureStdout();
  EXPECT_EQ(tmp_print(&hba, instance, hba.device, "after save"), RVXGT_NONE);
  // No port, or a device that names none: nothing is read for the first, the failure is the
  // result of the second.
  EXPECT_EQ(tmp_print(nullptr, instance, hba.device, "none"), RVXGT_NONE);
  // The port is valid and only the handle is wrong, so a read is attempted and its status is
  // returned.
  EXPECT_EQ(tmp_print(&hba, instance, RVXGT_HANDLE(9999), "bad"), RVXGT_INVALID_HANDLE);
  const std::string line = testing::internal::GetCapturedStdout();
  const std::string device = std::to_string(hba.device);
  const std::string inst = std::to_string(instance);
  EXPECT_NE(line.find("after save performiSNSDiscovery=1 status=0x0 device=" + device +
                      " inst=" + inst + "\n"),
            std::string::npos)
      << line;
  EXPECT_EQ(line.find("none"), std::string::npos);
  // The port's own setting is 1, yet 0 is printed: the value comes from the read, which failed
  // here, and not from the port entry.
  EXPECT_NE(line.find("bad performiSNSDiscovery=0 status=0x20000065"), std::string::npos);
}

}  // namespace
