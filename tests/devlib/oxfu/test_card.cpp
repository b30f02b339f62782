#include "test_card.h"

#include <algorithm>
#include <cstring>

#include "base/utilities.h"
#include "oxfu/oxfu_binding.h"

namespace testcard {
namespace {

Card* gCard = nullptr;

constexpr uint8_t kIdTag = 0x82;
constexpr uint8_t kReadOnlyTag = 0x90;
constexpr uint8_t kEndTag = 0x78;
constexpr char kIdentifier[] = "Converged Network Adapter";
constexpr uint8_t kVpdCode = 0x81;

void put16(Buffer& bytes, size_t at, size_t value) {
  bytes[at] = uint8_t(value);
  bytes[at + 1] = uint8_t(value >> 8);
}

/// Where the read-only fields lie: their start and end.
std::pair<size_t, size_t> readOnlyArea(const Buffer& vpd) {
  const size_t tag = 3 + (vpd[1] | vpd[2] << 8);
  const size_t start = tag + 3;
  return {start, std::min(vpd.size(), start + (vpd[tag + 1] | vpd[tag + 2] << 8))};
}

Region* find(std::vector<Region>& regions, uint32_t code) {
  for (Region& region : regions) {
    if (region.code == code) return &region;
  }
  return nullptr;
}

uint32_t readRegion(void*, uint32_t code, uint32_t size, uint8_t* buffer) {
  Region* region = find(gCard->regions, code);
  if (region == nullptr || gCard->failReads.count(uint8_t(code)) || size != region->bytes.size()) {
    return 1;
  }
  memcpy(buffer, region->bytes.data(), size);
  return 0;
}

uint32_t writeRegion(void*, uint32_t code, uint32_t size, const uint8_t* buffer) {
  Region* region = find(gCard->regions, code);
  if (region == nullptr || gCard->failWrites.count(uint8_t(code)) || size != region->bytes.size()) {
    return 1;
  }
  gCard->writes.push_back(uint8_t(code));
  memcpy(region->bytes.data(), buffer, size);
  return 0;
}

uint32_t layoutList(void*, OXFU_FLT_LIST** list, uint32_t* size) {
  const uint32_t count = uint32_t(gCard->regions.size());
  *size = fltListBytes(count);
  *list = static_cast<OXFU_FLT_LIST*>(ioxutil_ZMalloc(*size));
  (*list)->totalSize = *size;
  (*list)->count = count;
  for (uint32_t i = 0; i < count; ++i) {
    fltRegions(**list)[i] = {gCard->regions[i].code, uint32_t(gCard->regions[i].bytes.size())};
  }
  return 0;
}

uint32_t runningFirmware(void*, uint32_t* major, uint32_t* minor, uint32_t* sub) {
  if (!gCard->running) return 1;
  *major = (*gCard->running)[0];
  *minor = (*gCard->running)[1];
  *sub = (*gCard->running)[2];
  return 0;
}

void ignoreLog(uint32_t, const char*) {}

}  // namespace

Buffer buildVpd(const std::vector<sim::image::VpdField>& fields, size_t size) {
  Buffer vpd(size, 0xFF);
  const size_t idLength = strlen(kIdentifier);
  vpd[0] = kIdTag;
  put16(vpd, 1, idLength);
  memcpy(&vpd[3], kIdentifier, idLength);
  const size_t tag = 3 + idLength;
  size_t at = tag + 3;
  auto field = [&](std::string_view keyword, std::string_view value) {
    vpd[at] = uint8_t(keyword[0]);
    vpd[at + 1] = uint8_t(keyword[1]);
    vpd[at + 2] = uint8_t(value.size());
    memcpy(&vpd[at + 3], value.data(), value.size());
    at += 3 + value.size();
  };
  for (const sim::image::VpdField& each : fields) field(each.keyword, each.value);
  field("RV", std::string_view("\0", 1));
  vpd[tag] = kReadOnlyTag;
  put16(vpd, tag + 1, at - tag - 3);
  uint8_t sum = 0;
  for (size_t i = 0; i + 1 < at; ++i) sum = uint8_t(sum + vpd[i]);
  vpd[at - 1] = uint8_t(-sum);
  vpd[at] = kEndTag;
  return vpd;
}

std::optional<std::string> vpdField(const Buffer& vpd, std::string_view keyword) {
  const auto [start, end] = readOnlyArea(vpd);
  for (size_t at = start; at + 3 <= end; at += 3 + vpd[at + 2]) {
    if (std::string_view(reinterpret_cast<const char*>(&vpd[at]), 2) == keyword) {
      return std::string(reinterpret_cast<const char*>(&vpd[at + 3]), vpd[at + 2]);
    }
  }
  return std::nullopt;
}

bool vpdChecksumHolds(const Buffer& vpd) {
  const auto [start, end] = readOnlyArea(vpd);
  for (size_t at = start; at + 3 <= end; at += 3 + vpd[at + 2]) {
    if (vpd[at] != 'R' || vpd[at + 1] != 'V') continue;
    uint8_t sum = 0;
    for (size_t i = 0; i <= at + 3; ++i) sum = uint8_t(sum + vpd[i]);
    return sum == 0;
  }
  return false;
}

Card::Card(const sim::Model& model, uint32_t deviceId) {
  for (const sim::FlashRegion& layout : sim::flashRegions(model.family)) {
    Buffer bytes(layout.length, 0xFF);
    if (layout.code == kVpdCode) {
      std::vector<sim::image::VpdField> fields = {{"PN", "OXE-" + std::string(model.name)},
                                                  {"SN", "TC000001"}};
      for (const auto& field : sim::image::factoryVpdFields(model)) fields.push_back(field);
      fields.push_back({"RM", std::string(model.packageVersion)});
      bytes = buildVpd(fields, layout.length);
    } else {
      sim::image::fillFactoryRegion(model, layout.code, bytes);
    }
    regions.push_back({layout.code, std::move(bytes)});
  }
  gCard = this;
  if (g_oxfuLogMsg == nullptr) g_oxfuLogMsg = ignoreLog;
  entry_ = gDeviceUpdateFunctionCount++;
  gDeviceUpdateFunctions[entry_] = {deviceId != 0 ? deviceId : uint32_t(model.code),
                                    readRegion,
                                    writeRegion,
                                    layoutList,
                                    ignoreLog,
                                    runningFirmware};
}

Card::~Card() {
  gDeviceUpdateFunctions[entry_] = {};
  gCard = nullptr;
}

Buffer* Card::region(uint8_t code) {
  Region* found = find(regions, code);
  return found ? &found->bytes : nullptr;
}

void Card::addRegion(uint8_t code, Buffer bytes) { regions.push_back({code, std::move(bytes)}); }

std::vector<Buffer> Card::snapshot() const {
  std::vector<Buffer> bytes;
  for (const Region& region : regions) bytes.push_back(region.bytes);
  return bytes;
}

uint32_t recordProgress(uint32_t step) {
  if (gCard != nullptr) gCard->progress.push_back(step);
  return 0;
}

}  // namespace testcard
