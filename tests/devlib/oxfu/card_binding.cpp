// The tests' own binding: flash regions in memory.
#include "card_binding.h"

#include <cstring>
#include <stdexcept>

#include "base/utilities.h"
#include "oxfu/oxfu_binding.h"

namespace cardbinding {
namespace {

Card* gLogCard = nullptr;

Card& cardOf(void* context) { return *static_cast<Card*>(context); }

Buffer* find(Card& card, uint32_t code) {
  for (auto& [at, bytes] : card.regions) {
    if (at == code) return &bytes;
  }
  return nullptr;
}

uint32_t read(void* context, uint32_t code, uint32_t size, uint8_t* buffer) {
  Card& card = cardOf(context);
  const Buffer* region = find(card, code);
  if (region == nullptr || code == card.failReadOf || size > region->size()) return 1;
  memcpy(buffer, region->data(), size);
  return 0;
}

uint32_t write(void* context, uint32_t code, uint32_t size, const uint8_t* buffer) {
  Card& card = cardOf(context);
  Buffer* region = find(card, code);
  if (region == nullptr || code == card.failWriteOf || size > region->size()) return 1;
  memcpy(region->data(), buffer, size);
  ++card.writes;
  return 0;
}

uint32_t layout(void* context, OXFU_FLT_LIST** list, uint32_t* size) {
  Card& card = cardOf(context);
  if (card.layoutFails) return 1;
  const uint32_t count = uint32_t(card.regions.size());
  auto* built = static_cast<OXFU_FLT_LIST*>(ioxutil_ZMalloc(fltListBytes(count)));
  built->totalSize = fltListBytes(count);
  built->count = count;
  for (uint32_t n = 0; n < count; ++n) {
    fltRegions(*built)[n] = {card.regions[n].first, uint32_t(card.regions[n].second.size())};
  }
  *list = built;
  *size = built->totalSize;
  return 0;
}

void logLine(uint32_t level, const char* text) {
  if (gLogCard != nullptr) gLogCard->log.emplace_back(level, text);
}

uint32_t running(void* context, uint32_t* major, uint32_t* minor, uint32_t* sub) {
  const Card& card = cardOf(context);
  *major = card.running[0];
  *minor = card.running[1];
  *sub = card.running[2];
  return 0;
}

}  // namespace

Buffer& Card::region(uint32_t code) {
  Buffer* bytes = find(*this, code);
  if (bytes == nullptr) throw std::out_of_range("no such region");
  return *bytes;
}

bool Card::logged(uint32_t level, const std::string& text) const {
  for (const auto& [at, line] : log) {
    if (at == level && line.compare(0, text.size(), text) == 0) return true;
  }
  return false;
}

int32_t bind(uint32_t deviceId, Card* card) {
  gLogCard = card;
  const int32_t entry = gDeviceUpdateFunctionCount++;
  gDeviceUpdateFunctions[entry] = {deviceId, read, write, layout, logLine, running};
  return entry;
}

}  // namespace cardbinding
