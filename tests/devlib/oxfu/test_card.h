// A converged card of the tests' own behind a binding entry: its flash regions as bytes, in the
// order of its flash layout list, the failures a test asks of it, and what an update did to it.
// Each case runs in a process of its own, so one card at a time is bound.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "image/image_builder.h"
#include "model/catalogue.h"
#include "oxfu/update_progress.h"

namespace testcard {

using Buffer = std::vector<uint8_t>;

struct Region {
  uint8_t code;
  Buffer bytes;
};

/// A VPD region of `size` bytes: identifier string, the read-only fields in order, RV with its
/// checksum, the end tag, and 0xFF after it.
Buffer buildVpd(const std::vector<sim::image::VpdField>& fields, size_t size);
/// The value of the first read-only field `keyword`, or none.
std::optional<std::string> vpdField(const Buffer& vpd, std::string_view keyword);
/// Whether the bytes up to and including the RV checksum byte sum to zero.
bool vpdChecksumHolds(const Buffer& vpd);

class Card {
 public:
  /// A new card of the model: each region of its flash as the simulated factory fills it, its VPD
  /// with the factory's version fields, RM and RV. The card is bound as the entry of the model's
  /// iSCSI function, or of `deviceId`.
  explicit Card(const sim::Model& model, uint32_t deviceId = 0);
  Card(const Card&) = delete;
  Card& operator=(const Card&) = delete;
  ~Card();

  int32_t entry() const { return entry_; }
  void* context() { return &number_; }

  /// The first region of `code`; null when the card has none.
  Buffer* region(uint8_t code);
  /// Adds a region at the end of the layout list.
  void addRegion(uint8_t code, Buffer bytes);
  /// Every region's bytes, in list order.
  std::vector<Buffer> snapshot() const;

  std::vector<Region> regions;
  std::set<uint8_t> failReads;
  std::set<uint8_t> failWrites;
  /// The running firmware the entry reports; none makes its callback fail.
  std::optional<std::array<uint32_t, 3>> running;
  /// Region codes in the order they were written, and the progress codes reported.
  std::vector<uint8_t> writes;
  std::vector<uint32_t> progress;

 private:
  int32_t entry_;
  uint32_t number_ = 0;
};

/// The progress callback that records into the bound card.
uint32_t recordProgress(uint32_t step);

}  // namespace testcard
