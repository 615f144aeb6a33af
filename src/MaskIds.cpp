/*
 * Gives each distinct mask a small id by appending it to masks_, and finds it again through
 * places_, a hash table of ids with linear probing. Mask 0 has id 0 and is not in the table. Some
 * places stay free, so that a probe for an absent mask ends.
 */
#include "MaskIds.h"

#include <bit>

namespace taskary {

namespace {

std::size_t placeOf(std::uint64_t mask, std::size_t places) noexcept {
  // Takes the product's top bits, so places must be a power of two, at least 2: 64 places shift by
  // 58 and give 0 to 63.
  return static_cast<std::size_t>((mask * 0x9E3779B97F4A7C15) >> (64 - std::countr_zero(places)));
}

}  // namespace

std::uint16_t MaskIds::idOfOther(std::uint64_t mask) {
  if (2 * masks_.size() >= places_.size() && masks_.size() < kAny) grow();
  const std::size_t last = places_.size() - 1;
  for (std::size_t at = placeOf(mask, places_.size());; at = (at + 1) & last) {
    const std::uint16_t id = places_[at];
    if (id == kAny) {
      // Every id is taken: the mask is kept as all bits.
      if (masks_.size() == kAny) return kAny;
      masks_.push_back(mask);
      places_[at] = static_cast<std::uint16_t>(masks_.size() - 1);
      return places_[at];
    }
    if (masks_[id] == mask) return id;
  }
}

std::optional<std::uint16_t> MaskIds::find(std::uint64_t mask) const noexcept {
  if (mask == 0) return 0;
  if (places_.empty()) return std::nullopt;
  const std::size_t last = places_.size() - 1;
  for (std::size_t at = placeOf(mask, places_.size());; at = (at + 1) & last) {
    const std::uint16_t id = places_[at];
    if (id == kAny) return std::nullopt;
    if (masks_[id] == mask) return id;
  }
}

void MaskIds::grow() {
  std::vector<std::uint16_t> places(places_.empty() ? 64 : 2 * places_.size(), kAny);
  const std::size_t last = places.size() - 1;
  for (std::size_t id = 1; id < masks_.size(); ++id) {
    std::size_t at = placeOf(masks_[id], places.size());
    while (places[at] != kAny) at = (at + 1) & last;
    places[at] = static_cast<std::uint16_t>(id);
  }
  // Reserved before places_ is replaced: a failed allocation changes neither, and the push_back in
  // idOfOther then needs none.
  masks_.reserve(places.size() / 2 + 1);
  places_ = std::move(places);
}

}  // namespace taskary
