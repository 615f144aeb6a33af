// One part of the search index's dictionary: the distinct words whose hash
// falls to it, each with the positions of the items that hold it.
//
// The index splits its words among shards so that each can be extended on
// a thread of its own; a shard is only ever used by one thread at a time.

#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "Postings.h"
#include "WordHash.h"

namespace taskary {

// Aligned so that shards extended at once on different threads share no
// cache line.
class alignas(64) WordShard {
 public:
  /// What find returns for a word that the shard does not hold.
  static constexpr std::size_t kMissing = std::numeric_limits<std::size_t>::max();

  /// One distinct word: its folded bytes and their mask.
  struct Word {
    std::string bytes;
    std::uint64_t mask;
  };

  std::size_t wordCount() const noexcept { return words_.size(); }
  /// A word by id; ids run from 0 in order of first appearance.
  const Word& word(std::size_t id) const noexcept { return words_[id]; }
  const Postings& postings(std::size_t id) const noexcept { return postings_[id]; }

  /// Calls `visit` with each word, and its postings, whose mask holds every
  /// bit of `mask` and that is at least `size` bytes long. The masks are
  /// read from an array of their own, which a search reads whole.
  template <class Visit>
  void forEachWordCovering(std::uint64_t mask, std::size_t size, Visit visit) const {
    for (std::size_t id = 0; id < masks_.size(); ++id) {
      if ((masks_[id] & mask) == mask && words_[id].bytes.size() >= size)
        visit(words_[id], postings_[id]);
    }
  }

  /// Asks for the memory that finding this word reads first.
  void prefetchPlace(const FoundWord& found) const noexcept {
    if (!slots_.empty()) __builtin_prefetch(&slots_[found.hash & (slots_.size() - 1)]);
  }

  /// The id of the word, or kMissing. Only reads, so that many threads may
  /// look words up at once while none adds any.
  std::size_t find(const FoundWord& found) const noexcept;

  /// Adds each found word's position to its postings, the word first when
  /// it is new. Positions of one word come in ascending order.
  void addAll(std::span<const FoundWord> found);

  /// A word that the shard holds, by id, in the item `base + offset`, for
  /// a range of items whose base is given apart.
  struct Occurrence {
    std::uint32_t id;
    std::uint32_t offset;
  };
  /// Adds each occurrence's position to the postings of its word.
  /// Positions of one word come in ascending order.
  void addAll(std::span<const Occurrence> occurrences, std::size_t base);

 private:
  // A place of the dictionary: a word's first eight folded bytes, its
  // length (saturated; longer words are compared whole) and its id plus
  // one (0: free), so that most lookups end at their first place without
  // touching the word itself.
  struct Slot {
    std::uint64_t prefix = 0;
    std::size_t idPlusOne = 0;
    std::uint32_t length = 0;
  };

  bool holds(const Slot& slot, const FoundWord& found) const noexcept;
  std::size_t wordId(const FoundWord& found);
  void grow();

  std::vector<Word> words_;
  std::vector<std::uint64_t> masks_;  // each word's mask again
  std::vector<Postings> postings_;
  std::vector<Slot> slots_;
  std::vector<std::size_t> ids_;  // scratch of addAll
};

}  // namespace taskary
