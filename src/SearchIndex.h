// What searches know about the items beyond the items themselves: every
// distinct word of every description, with the positions of the items
// that hold it, and a summary of each item's tags.
//
// A search word then needs testing only against each distinct word once,
// and the items it can match come from the positions of the words it
// matched, instead of from a pass over every word of every item.
//
// Masks: every byte is given one bit of a 64-bit mask by its lower-case
// form (each of the 61 folded letters a bit of its own; other bytes share
// the last three). A text can contain a term as a case-insensitive
// subsequence only if the text's mask holds every bit of the term's mask.
//
// The index follows from the items alone, and is built by the first
// search after they were added: it changes how fast a search is, never
// what it finds.

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ItemTable.h"

namespace taskary {

/// The mask of the folded bytes of `bytes`.
std::uint64_t foldedMask(std::string_view bytes) noexcept;

class SearchIndex {
 public:
  /// One distinct searchable word, seen in place in the first description
  /// that holds it, with the positions of the items that hold it, ascending.
  struct Word {
    std::string_view bytes;
    std::uint64_t mask;
    std::vector<std::size_t> positions;
  };

  /// Indexes the items of `table` that are not indexed yet; items never
  /// change, so what is indexed stays right.
  void catchUp(const ItemTable& table);

  /// Every distinct word, in order of first appearance.
  std::span<const Word> words() const noexcept { return words_; }

  /// The union of the masks of the item's tags.
  std::uint64_t tagMask(std::size_t position) const noexcept { return tagMasks_[position]; }

 private:
  std::vector<Word> words_;
  std::unordered_map<std::string_view, std::size_t> wordIds_;
  std::vector<std::uint64_t> tagMasks_;
};

}  // namespace taskary
