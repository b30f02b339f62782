// The questions an interactive import asks before it copies fixed addresses, and the commit of a
// destination without the save questions.
#include "adapter/commit.h"
#include "adapter/refresh.h"
#include "base/ids.h"
#include "core/core_errors.h"
#include "core/core_utils.h"
#include "core/trace.h"
#include "hostconfig/dialog_answers.h"
#include "hostconfig/import_dialog.h"
#include "ports/port_table.h"

namespace {

/// DeviceInfo IPv6Options: IPv6 is on.
constexpr uint16_t kIPv6OnBit = 0x8000;
/// IPv6AddOptions: the routable addresses come from auto-configuration.
constexpr uint16_t kIPv6AutoAddressBit = 0x2;

bool isGeneration2(const hbaEntry_t& hba) {
  return CORE_IsiSCSIGen2ChipSupported(static_cast<int32_t>(hba.hbaModel)) != 0;
}

/// Both ports can carry the source's IPv6 settings: both J339, or both converged.
bool sameIPv6Family(const hbaEntry_t& source, const hbaEntry_t& destination) {
  const bool bothJ339 = source.hbaModel == static_cast<uint32_t>(kModelJ339) &&
                        destination.hbaModel == static_cast<uint32_t>(kModelJ339);
  return bothJ339 || (isGeneration2(source) && isGeneration2(destination));
}

/// The IPv4 choice, asked until it is 1 or 2; false at the end of input.
bool askIPv4Choice(uint32_t& choice) {
  PRINT(
      "The 'from' port is providing a fixed IP Address.\nIt is not recommended that you import a "
      "fixed IP Address\nas it can create duplicate IP Addresses on a network.\n");
  for (;;) {
    PRINT(
        "Please choose one of the following options:\n\t1) Turn on DHCP for the destination "
        "port.\n\t2) Import the IP Address from the source to destination port.\nPlease choose an "
        "option: ");
    char answer[kImportAnswerRoom];
    if (!readImportAnswer(answer)) return false;
    uint32_t typed = 0;
    if (decimalAnswer(answer, typed) &&
        (typed == kImportTurnOnDhcp || typed == kImportCopyAddresses)) {
      choice = typed;
      return true;
    }
    PRINT("Invalid input. Please try again\n");
  }
}

}  // namespace

int32_t hbaImport_askNetworkOptions(const hbaEntry_t& source, const hbaEntry_t& destination,
                                    importNetOptions_t* options) {
  if (options == nullptr || source.IFW == nullptr) return CORE_ERR_INV;
  importNetOptions_t answered = *options;
  const FW& image = source.IFW->IFW_image;
  if ((image.DeviceInfo.TCPOptions & kImportDhcpBit) == 0 && !askIPv4Choice(answered.ipv4Choice)) {
    return CORE_ERR_INV;
  }
  if (sameIPv6Family(source, destination) && (image.DeviceInfo.IPv6Options & kIPv6OnBit) != 0 &&
      (image.IPv6AddOptions & kIPv6AutoAddressBit) == 0) {
    PRINT(
        "The 'from' port is providing fixed IPv6 Addresses.\nIt is not recommended that you import "
        "a fixed IP Address\nas it can create duplicate IP Addresseson a network.\nDo you want to "
        "set the IPv6 network settings to auto configuration for the target port? ");
    char answer[kImportAnswerRoom];
    if (!readImportAnswer(answer)) return CORE_ERR_INV;
    answered.ipv6AutoConfig = utils_theAnswerIsYES(answer) == 1 ? 1 : 0;
  }
  *options = answered;
  return CORE_STATUS_GOOD;
}

int32_t hbaImport_commitWithoutAsking(uint32_t instance) {
  // Both ports of an adapter are committed without the question about the other port.
  struct SaveWithoutAsking {
    uint32_t saved = HBA_SaveWithoutAsking();
    SaveWithoutAsking() { HBA_SetSaveWithoutAsking(1); }
    ~SaveWithoutAsking() { HBA_SetSaveWithoutAsking(saved); }
    SaveWithoutAsking(const SaveWithoutAsking&) = delete;
    SaveWithoutAsking& operator=(const SaveWithoutAsking&) = delete;
  } scope;
  if (HBA_getCurrentHBA() == nullptr) return CORE_ERR_NO_HBA;
  return HBA_SaveHBASettings(instance);
}
