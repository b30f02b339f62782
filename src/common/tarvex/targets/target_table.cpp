// The device-state words of the target listings.
#include "targets/target_table.h"

#include <array>

namespace {

constexpr std::array<const char*, 7> kDeviceStateWords{
    "Unassigned",     "No Connection", "Discovering",    "No Session",
    "Session Active", "Logged out",    "Session Failed",
};
constexpr const char* kNotSavedWord = "Not Saved";
constexpr const char* kUnknownStateWord = "Unknown.";

}  // namespace

const char* deviceStateWord(uint32_t state, uint16_t ddbLink) {
  if (state == kDeviceNoSession && ddbLink == kDdbLinkNotSaved) return kNotSavedWord;
  if (state >= kDeviceStateWords.size()) return kUnknownStateWord;
  return kDeviceStateWords[state];
}
