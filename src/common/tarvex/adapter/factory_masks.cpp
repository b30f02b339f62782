// The letters of a factory-defaults request and the region and field masks the firmware takes for
// them. A letter counts wherever it stands in the text, in either case; other characters are
// ignored, so a text without any of the eight letters asks for nothing.
#include <cctype>

#include "adapter/factory_defaults.h"

namespace {

constexpr uint32_t kAcbRegions =
    FACDEFAULT_RESTORE_REGION_GEN_ACB | FACDEFAULT_RESTORE_REGION_NONGEN_ACB;
// The fields the inverse region keeps on a port without address control block while only F is
// asked: the network settings, the alias and the name.
constexpr uint32_t kInverseKept =
    kNetworkDefaultMask | FACDEFAULT_RESTORE_ISCSI_ALIAS | FACDEFAULT_RESTORE_ISCSI_NAME;

// The block regions that follow one letter each (or A).
struct LetterRegion {
  int32_t (*asked)(const char*);
  uint32_t region;
};
constexpr LetterRegion kLetterRegions[] = {
    {restoreNVRAM, FACDEFAULT_RESTORE_REGION_NVRAM},
    {restoreDDBs, FACDEFAULT_RESTORE_REGION_DDB},
    {restoreCHAP, FACDEFAULT_RESTORE_REGION_CHAP},
};

// Adds `bits` when `on`, else removes them.
uint32_t withBits(uint32_t mask, uint32_t bits, bool on) { return on ? mask | bits : mask & ~bits; }

}  // namespace

int32_t restoreParams(const char* letters, char letter) {
  if (letters == nullptr) return 0;
  const int wanted = std::toupper(static_cast<unsigned char>(letter));
  for (const char* c = letters; *c != '\0'; ++c) {
    if (std::toupper(static_cast<unsigned char>(*c)) == wanted) return 1;
  }
  return 0;
}

int32_t restoreAll(const char* letters) { return restoreParams(letters, 'A'); }
int32_t restoreFW(const char* letters) { return restoreParams(letters, 'F'); }
int32_t restoreNetwork(const char* letters) { return restoreParams(letters, 'N'); }
int32_t restoreiSCSIName(const char* letters) { return restoreParams(letters, 'I'); }
int32_t restoreDDBs(const char* letters) { return restoreParams(letters, 'T'); }
int32_t restoreCHAP(const char* letters) { return restoreParams(letters, 'C'); }
int32_t restoreNVRAM(const char* letters) { return restoreParams(letters, 'V'); }
int32_t restoreBIOS(const char* letters) { return restoreParams(letters, 'B'); }

uint32_t getRestoreDefaultRegionMask(const char* letters, uint32_t acb) {
  const bool all = restoreAll(letters) != 0;
  const uint32_t settingsRegion = acb != 0 ? kAcbRegions : FACDEFAULT_RESTORE_REGION_INITFW;
  uint32_t region = 0;
  if (restoreFW(letters) != 0 && !all) {
    region |= acb != 0 ? kAcbRegions : FACDEFAULT_RESTORE_REGION_INVERSE_INITFW;
  } else {
    if (all || restoreNetwork(letters) != 0) region |= settingsRegion;
    if (all || restoreiSCSIName(letters) != 0) region |= settingsRegion;
  }
  for (const LetterRegion& row : kLetterRegions) {
    if (all || row.asked(letters) != 0) region |= row.region;
  }
  return region;
}

uint32_t getRestoreDefaultDetailMask(const char* letters, uint32_t acb) {
  if (restoreAll(letters) != 0) return getAllDefaultMask();
  const bool fw = restoreFW(letters) != 0;
  const bool network = restoreNetwork(letters) != 0;
  const bool name = restoreiSCSIName(letters) != 0;
  uint32_t mask = 0;
  if (acb != 0) {
    if (fw) mask |= getFWDefaultMask();
    if (network) mask |= getNetworkDefaultMask();
    if (name) mask |= getIscsiNameDefaultMask();
    return mask;
  }
  // Without an address control block F asks for the inverse region, whose mask names what stays:
  // N and I then take their fields out of the kept set instead of adding them.
  if (fw) mask = kInverseKept;
  if (network) mask = withBits(mask, getNetworkDefaultMask(), !fw);
  if (name) mask = withBits(mask, getIscsiNameDefaultMask(), !fw);
  return mask;
}

uint32_t getRestoreDefaultDetailMask2(const char* letters, uint32_t acb) {
  if (acb == 0) return 0;
  if (restoreAll(letters) != 0) return getAllDefaultMask();
  uint32_t mask = 0;
  if (restoreFW(letters) != 0) mask |= getFWDefaultMask2();
  if (restoreNetwork(letters) != 0) mask |= getNetworkDefaultMask2();
  return mask;
}
