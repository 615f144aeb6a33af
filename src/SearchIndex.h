// Summaries of the items' words and tags that let a search pass over most
// items with one comparison.
//
// Every byte is given one bit of a 64-bit mask by its lower-case form (each
// of the 61 folded letters a bit of its own; other bytes share the last
// three). A text can contain a term as a case-insensitive subsequence only
// if the text's mask holds every bit of the term's mask, so a mask test
// rejects an item, or one of its words, without reading its bytes. The
// summaries follow from the items alone: they change how fast a search is,
// never what it finds.

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "ItemTable.h"

namespace taskary {

/// The mask of the folded bytes of `bytes`.
std::uint64_t foldedMask(std::string_view bytes) noexcept;

class SearchIndex {
 public:
  /// One searchable word of an item: where it stands in the description.
  struct Word {
    std::uint64_t mask;
    std::size_t offset;
    std::size_t length;
  };

  /// Summarises the items of `table` that are not summarised yet; items
  /// never change, so earlier summaries stay right.
  void catchUp(const ItemTable& table);

  /// The union of the masks of the item's words.
  std::uint64_t wordMask(std::size_t position) const noexcept { return wordMasks_[position]; }
  /// The union of the masks of the item's tags.
  std::uint64_t tagMask(std::size_t position) const noexcept { return tagMasks_[position]; }
  /// The item's searchable words, in order.
  std::span<const Word> words(std::size_t position) const noexcept {
    return std::span<const Word>(words_).subspan(wordStarts_[position],
                                                 wordStarts_[position + 1] - wordStarts_[position]);
  }

 private:
  std::vector<std::uint64_t> wordMasks_;
  std::vector<std::uint64_t> tagMasks_;
  // The words of the item at position p are words_[wordStarts_[p]] up to
  // words_[wordStarts_[p + 1]].
  std::vector<std::size_t> wordStarts_{0};
  std::vector<Word> words_;
};

}  // namespace taskary
