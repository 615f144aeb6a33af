// The parts of realistic queries: items to add, searches for them, and the
// indexes of done queries.
//
// Items, searches and done indexes each come from their own random stream,
// so the items of a seed are the same whatever else a workload asks for:
// an add workload is the add prefix of a search workload of the same seed.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "SplitMix64.h"
#include "Vocabulary.h"
#include "ZipfSampler.h"

namespace taskary::bench {

/// One item as an add query states it.
struct ItemText {
  std::string description;
  std::vector<std::string> tags;
};

/// The words and tags of one search query.
struct SearchText {
  std::vector<std::string> words;
  std::vector<std::string> tags;
};

class QueryMaker {
 public:
  explicit QueryMaker(std::uint64_t seed);

  /// The next item: 2 to 8 blank-separated pieces and 0 to 3 tags. Valid
  /// until the next call.
  const ItemText& nextItem();

  /// A search of 1 to 3 words and 0 to 2 tags, each a subsequence of a
  /// vocabulary word or tag. Most look for an item made so far, by its
  /// rarest word first; the rest use any vocabulary word. Very frequent or
  /// short words are never searched for. Valid until the next call.
  const SearchText& nextSearch();

  /// The index of a done query: mostly an item made so far, sometimes one
  /// that a later item will get, now and then one no item will ever get.
  std::uint64_t nextDoneIndex();

  /// The number of items made so far.
  std::size_t itemCount() const noexcept { return made_.size(); }

  const Vocabulary& vocabulary() const noexcept { return vocabulary_; }

 private:
  // What a search can find again of an item: vocabulary ranks of its
  // searchable pieces and of its tags.
  struct ItemTerms {
    std::array<std::uint16_t, 8> words{};
    std::array<std::uint8_t, 3> tags{};
    std::uint8_t wordCount = 0;
    std::uint8_t tagCount = 0;
  };

  void appendPiece(bool first, ItemTerms& terms);
  bool isSearchedFor(std::size_t rank) const;
  // Whether the item can be named well enough to search for it.
  bool searchForItem(const ItemTerms& item);
  void searchAnything();

  Vocabulary vocabulary_;
  ZipfSampler wordRanks_;
  ZipfSampler tagRanks_;
  SplitMix64 itemRandom_;
  SplitMix64 searchRandom_;
  SplitMix64 doneRandom_;
  std::vector<ItemTerms> made_;
  ItemText item_;
  SearchText search_;
};

}  // namespace taskary::bench
