// What searches know about the items beyond the items themselves: every
// distinct word of every description, folded to lower case, with the
// positions of the items that hold it, and a summary of each item's tags.
//
// A search word then needs testing only against each distinct word once,
// and the items it can match come from the positions of the words it
// matched, instead of from a pass over every word of every item. Matching
// folds case, so words that differ only in case are one word here.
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
#include <string>
#include <string_view>
#include <vector>

#include "ItemTable.h"

namespace taskary {

/// The mask of the folded bytes of `bytes`.
std::uint64_t foldedMask(std::string_view bytes) noexcept;

/// The ascending positions of the items that hold one word, kept as the
/// gaps between them in LEB128 bytes: most gaps of a common word take one
/// byte, and no position is too large to keep.
class Postings {
 public:
  std::size_t size() const noexcept { return count_; }

  /// Adds `position`; a position no greater than the last one added
  /// changes nothing.
  void add(std::size_t position) {
    if (count_ != 0 && position <= last_) return;
    appendVarint(gaps_, position - last_);
    last_ = position;
    ++count_;
  }

  /// Asks for the memory that the next add writes.
  void prefetchEnd() const noexcept { __builtin_prefetch(gaps_.data() + gaps_.size()); }

  /// Calls `visit` with each position, ascending.
  template <class Visit>
  void forEach(Visit visit) const {
    const char* in = gaps_.data();
    std::size_t position = 0;
    for (std::size_t i = 0; i < count_; ++i) {
      position += readVarint(in);
      visit(position);
    }
  }

 private:
  std::vector<char> gaps_;
  std::size_t last_ = 0;
  std::size_t count_ = 0;
};

class SearchIndex {
 public:
  /// One distinct searchable word: its folded bytes and their mask.
  struct Word {
    std::string bytes;
    std::uint64_t mask;
  };

  /// Indexes the items of `table` that are not indexed yet; items never
  /// change, so what is indexed stays right.
  void catchUp(const ItemTable& table);

  /// How many distinct words there are; their ids run from 0.
  std::size_t wordCount() const noexcept { return words_.size(); }
  /// A word by id, in order of first appearance.
  const Word& word(std::size_t id) const noexcept { return words_[id]; }
  /// The positions of the items that hold that word.
  const Postings& postings(std::size_t id) const noexcept { return postings_[id]; }

  /// The union of the masks of the item's tags.
  std::uint64_t tagMask(std::size_t position) const noexcept { return tagMasks_[position]; }

 private:
  // A word as the scan of a description finds it.
  struct Found;
  // The same with where it was found, and its id once it is looked up.
  struct FoundWord;
  // A place of the dictionary: a word's first eight folded bytes, its
  // length (saturated; longer words are compared whole) and its id plus
  // one (0: free), so that most lookups end at their first place without
  // touching the word itself.
  struct Slot {
    std::uint64_t prefix = 0;
    std::size_t idPlusOne = 0;
    std::uint32_t length = 0;
  };

  void findWords(std::string_view description, std::size_t position,
                 std::vector<FoundWord>& words) const;
  std::size_t wordId(const Found& found, std::string_view original);
  void grow();

  std::vector<Word> words_;
  std::vector<Postings> postings_;
  std::vector<Slot> slots_;
  std::vector<std::uint64_t> tagMasks_;
};

}  // namespace taskary
