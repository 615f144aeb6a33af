// Small ids for masks of which few are distinct, as items' tag masks are:
// a list of items keeps two bytes an item instead of eight, and fresh
// memory is dear.

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace taskary {

class MaskIds {
 public:
  /// The id of every mask met once as many others are kept; it stands for
  /// the mask of all bits, which no test of a mask can pass over.
  static constexpr std::uint16_t kAny = 0xFFFF;

  /// The id of `mask`, which is new when the mask is. Throws std::bad_alloc.
  std::uint16_t idOf(std::uint64_t mask) {
    if (mask == 0) return 0;
    return idOfOther(mask);
  }

  /// The id that idOf gave `mask`, if it gave one. Only reads, so that
  /// many threads may look masks up at once while none adds any.
  std::optional<std::uint16_t> find(std::uint64_t mask) const noexcept;

  /// The mask of an id that idOf gave.
  std::uint64_t mask(std::uint16_t id) const noexcept {
    return id == kAny ? ~std::uint64_t{0} : masks_[id];
  }

 private:
  std::uint16_t idOfOther(std::uint64_t mask);
  void grow();

  // By id; id 0 is the mask of no bits.
  std::vector<std::uint64_t> masks_{0};
  // Open addressing, at most half full: the id of a place's mask, kAny
  // where the place is free.
  std::vector<std::uint16_t> places_;
};

}  // namespace taskary
