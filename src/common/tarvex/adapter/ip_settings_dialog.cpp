// The IPv4 and IPv6 dialogs behind "Configure IP Settings".
#include "adapter/ip_settings_dialog.h"

#include "adapter/refresh.h"
#include "base/ids.h"
#include "base/isns_records.h"
#include "framework/menu.h"
#include "params/group_editor.h"
#include "params/hba_param_table.h"
#include "params/one_row_prompt.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"

namespace {

constexpr uint32_t kDialogFailed = 100;
/// The on/off values of a pending row.
constexpr int32_t kOn = 1;
/// "No router address".
constexpr const char* kNoRouter = "::";

void setRow(uint32_t row, const char* text) {
  if (HBAParam[row].set != nullptr) HBAParam[row].set(text);
}
void setOnOff(uint32_t row, bool on) { setRow(row, on ? "on" : "off"); }

/// The effective answer of an on/off row: its pending value when the row's check passes, else the
/// current setting in the image.
bool answeredOn(uint32_t row, FW* image) {
  paramEntry_t& entry = HBAParam[row];
  if (entry.value != nullptr && entry.check != nullptr && entry.check() == kParamOk) {
    return *static_cast<int32_t*>(entry.value) == kOn;
  }
  char text[kParamGetTextSize] = {};
  return entry.get != nullptr && entry.get(image, text) != 0;
}

/// The port's image, read in when the record has none yet; null without one.
FW* imageOf(hbaEntry_t* hba, uint32_t instance) {
  if (hba == nullptr) return nullptr;
  if (hba->IFW == nullptr) HBA_getHbaIFW(instance);
  return hba->IFW != nullptr ? &hba->IFW->IFW_image : nullptr;
}

/// A dialog starts from a clear table and leaves one. Rows left pending by another port or command
/// are not posted with its answers, and the answers of a dialog that ended early reach no later
/// posting, perhaps of another port.
class DialogRows {
 public:
  DialogRows() { FW_clearParamTbl(HBAParam); }
  DialogRows(const DialogRows&) = delete;
  DialogRows& operator=(const DialogRows&) = delete;
  ~DialogRows() { FW_clearParamTbl(HBAParam); }
};

uint32_t postAndClear(uint32_t instance) {
  const int32_t result = ParamsToIFW(HBAParam, instance);
  FW_clearParamTbl(HBAParam);
  return static_cast<uint32_t>(result);
}

uint32_t ask(uint32_t row, FW* image, const char* label, const char* name) {
  return HBAFW_ReadIPParam(row, HBAParam, image, label, name);
}

/// Asks the address rows of `group`; they stay pending with the dialog's other answers and are
/// posted with them. False when input ended among them: an address half given, or DHCP turned
/// off with the old static address, is no setting anyone asked for.
bool editAddresses(uint64_t group, FW* image) {
  HBA_readGrp(group, HBAParam, image);
  return ui_inputEnded() == 0;
}

uint32_t currentInstance() { return static_cast<uint32_t>(HBA_getCurrentInstance()); }

}  // namespace

uint32_t HBAFW_IPSet() {
  if (HBA_isIPv6Supported(kCurrentPortInstance) != 1) return HBAFW_IPv4Set();
  const uint32_t result = HBAFW_IPv4Set();
  if (result != kParamOk) return result;
  return HBAFW_IPv6NetworkSet();
}

uint32_t HBAFW_IPv4Set() {
  if (HBA_getCurrentHBA() == nullptr) return kDialogFailed;
  return HBAFW_IPv4SetByInstance(currentInstance());
}

uint32_t HBAFW_IPv4SetByInstance(uint32_t instance) {
  hbaEntry_t* hba =
      instance < static_cast<uint32_t>(kMaxPorts) ? HBA_hbaTable[instance].get() : nullptr;
  FW* image = imageOf(hba, instance);
  if (image == nullptr) return kDialogFailed;
  const DialogRows rows;
  if (hba->hbaModel == static_cast<uint32_t>(kModelJ327) && hba->IFW->acbSupported != 0) {
    setOnOff(PAR_ENABLE_J327IPV4, true);
  }
  const bool ipv6 = HBA_isIPv6Supported(kCurrentPortInstance) == 1;
  if (ipv6) {
    const uint32_t asked = ask(PAR_ENABLE_IPV4, image, "Enable IPv4", "");
    if (asked != kParamOk) return asked;
    if (!answeredOn(PAR_ENABLE_IPV4, image)) {
      setOnOff(PAR_ENABLE_IPV4, false);
      return postAndClear(instance);
    }
    setOnOff(PAR_ENABLE_IPV4, true);
  }
  ask(PAR_TCP_DHCP, image,
      ipv6 ? "DHCP to obtain IPv4 Network Information:" : "DHCP to obtain TCP Information:",
      "TCP using DHCP");
  // An invalid answer keeps the current setting; the end of input ends the dialog unposted.
  if (ui_inputEnded() != 0) return kDialogFailed;
  if (!answeredOn(PAR_TCP_DHCP, image)) {
    setOnOff(PAR_TCP_DHCP, false);
    if (!editAddresses(HBAPARAM_GRP_IPV4_STATIC, image)) return kDialogFailed;
  } else {
    setOnOff(PAR_TCP_DHCP, true);
  }
  return postAndClear(instance);
}

uint32_t HBAFW_IPv6NetworkSet() {
  hbaEntry_t* hba = HBA_getCurrentHBA();
  const uint32_t instance = currentInstance();
  FW* image = imageOf(hba, instance);
  if (image == nullptr) return kDialogFailed;
  const DialogRows rows;
  if (hba->IPv6Supported == 1) {
    const uint32_t asked = ask(PAR_ENABLE_IPV6, image, "Enable IPv6", "");
    if (asked != kParamOk) return asked;
    if (!answeredOn(PAR_ENABLE_IPV6, image)) {
      setOnOff(PAR_ENABLE_IPV6, false);
      return postAndClear(instance);
    }
    setOnOff(PAR_ENABLE_IPV6, true);
  } else {
    setOnOff(PAR_ENABLE_IPV6, false);
  }
  const void* enabled = HBA_PARAM_VALUE(PAR_ENABLE_IPV6);
  if (enabled != nullptr && *static_cast<const int32_t*>(enabled) == kOn) {
    uint32_t asked = ask(PAR_LOC_LINK_AUTO, image, "Obtain Link Local Auto", "LOC_LINK_AUTO");
    if (asked != kParamOk) return asked;
    if (!answeredOn(PAR_LOC_LINK_AUTO, image)) {
      setOnOff(PAR_LOC_LINK_AUTO, false);
      asked = ask(PAR_IPv6_Addr_Local_link, image, "Link Local IP Address", "IPv6_Addr_Local_link");
      if (asked != kParamOk) return asked;
    } else {
      setOnOff(PAR_LOC_LINK_AUTO, true);
    }
    asked = ask(PAR_ROUTABLE_AUTO, image, "Obtain Routable Addr Auto", "");
    if (asked != kParamOk) return asked;
    if (!answeredOn(PAR_ROUTABLE_AUTO, image)) {
      setOnOff(PAR_ROUTABLE_AUTO, false);
      if (!editAddresses(HBAPARAM_GRP_IPV6_ROUTABLE, image)) return kDialogFailed;
      image->IPv6Address0State = kAddressStateValid;
      image->IPv6Address1State = kAddressStateValid;
    } else {
      setOnOff(PAR_ROUTABLE_AUTO, true);
    }
    asked = ask(PAR_LDROUTER_AUTO, image, "Obtain Router Addr Auto", "");
    if (asked != kParamOk) return asked;
    if (answeredOn(PAR_LDROUTER_AUTO, image)) {
      setOnOff(PAR_LDROUTER_AUTO, true);
      setRow(PAR_Default_IPv6_Router, kNoRouter);
    } else {
      setOnOff(PAR_LDROUTER_AUTO, false);
      asked = ask(PAR_Default_IPv6_Router, image, "IPv6 Default Router IPAddress", "");
      if (asked != kParamOk) return asked;
    }
  }
  return postAndClear(instance);
}
