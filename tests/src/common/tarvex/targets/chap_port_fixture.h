// A port record of a test's own with a CHAP capacity, and CHAP entries and linked targets placed
// in it.
#pragma once

#include <cstring>
#include <memory>
#include <string>

#include "access/device_table.h"
#include "target_port_fixture.h"

class ChapPortTest : public TargetPortTest {
 protected:
  static constexpr uint16_t kUsesChap = 0x0080;
  static constexpr uint16_t kUsesBidi = 0x0010;
  static constexpr const char* kTwelveBytes = "0123456789ab";

  /// The port of TargetPortTest, whose device answers `capacity` as its CHAP maximum.
  static hbaEntry_t& chapPort(int32_t model, uint32_t capacity = kChapDefaultCapacity) {
    hbaEntry_t& hba = port(model);
    globalDevice[hba.device].maxCHAPEntries = capacity;
    return hba;
  }
  static ChapTblEntry& place(hbaEntry_t& hba, uint32_t index, const char* name,
                             uint8_t flags = kChapLocal, const char* secret = kTwelveBytes) {
    auto entry = std::make_unique<ChapTblEntry>();
    std::strcpy(reinterpret_cast<char*>(entry->ce.ChapName), name);
    entry->ce.ChapSecretLength = static_cast<uint8_t>(std::strlen(secret));
    std::memcpy(entry->ce.ChapSecret, secret, std::strlen(secret));
    entry->ce.Flags = flags;
    hba.ChapTbl.ct[index] = std::move(entry);
    ++hba.ChapTbl.entries;
    return *hba.ChapTbl.ct[index];
  }
  static DEVICEENTRYISCSI& linked(hbaEntry_t& hba, uint32_t slot, uint16_t index) {
    DEVICEENTRYISCSI& entry = placeEntry(hba, slot, "iqn.t", kDeviceSessionActive, kDdbLinkNew);
    entry.DeviceInfo.iSCSIOptions = kUsesChap;
    entry.CHAPTableIndex = index;
    return entry;
  }
  /// The live entry's name at `index`, empty for none.
  static std::string nameAt(const hbaEntry_t& hba, uint32_t index) {
    const auto& entry = hba.ChapTbl.ct[index];
    return entry && entry->deleted == 0 ? reinterpret_cast<const char*>(entry->ce.ChapName) : "";
  }
};
