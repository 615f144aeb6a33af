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
// what it finds. Many items at once are indexed on several threads: each
// finds the words of a share of the items and looks them up, then each
// extends the shards of the dictionary that fall to it. The threads are
// kept for the next catch-up.
//
// Once searched, an index may also follow its table as items are added:
// a thread of its own indexes the new items in the background, a round at
// a time, so that the next search finds less left to index. That thread
// also runs jobs that read the index once it holds the items that they
// need, such as searches answered while the store goes on, several at once
// on the index's threads.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "ChunkedArray.h"
#include "ItemTable.h"
#include "MaskIds.h"
#include "WordShard.h"
#include "WorkerPool.h"

namespace taskary {

namespace detail {

// What a search index holds, apart from the thread that may be extending
// it in the background: an index stops that thread before it moves this.
struct SearchIndexData {
  static constexpr std::size_t kShards = 8;

  SearchIndexData() = default;
  SearchIndexData(SearchIndexData&&) noexcept = default;
  SearchIndexData& operator=(SearchIndexData&&) noexcept = default;

  std::array<WordShard, kShards> shards_;
  // How many items, from the first, are indexed.
  std::size_t indexed_ = 0;
  // Each item's tag mask, by id; those past the items indexed may not be
  // written yet. Grows a block at a time: a vector that doubled would copy
  // every id again, into memory as fresh as the copy is large.
  ChunkedArray<std::uint16_t> tagMaskIds_;
  MaskIds tagMasks_;
  // Threads for catching up many items, started by the first such
  // catch-up and kept, waiting, for the next.
  std::unique_ptr<WorkerPool> workers_;
  // Scratch of catchUp, each part's on cache lines of its own, as the parts
  // use them at once: the words that a part found and has yet to look up;
  // then, by shard, those the dictionary holds and those new to it; and
  // the items whose tag masks have no id yet.
  struct NewMask {
    std::size_t position;
    std::uint64_t mask;
  };
  struct alignas(64) PartWords {
    std::vector<FoundWord> group;
    std::array<std::vector<WordShard::Occurrence>, kShards> known;
    std::array<std::vector<FoundWord>, kShards> fresh;
    std::vector<NewMask> newMasks;
  };
  std::vector<PartWords> found_;
  // Whether a catch-up has been asked for: only then does the index follow
  // its table.
  bool searched_ = false;
};

}  // namespace detail

class SearchIndex : private detail::SearchIndexData {
 public:
  using Word = WordShard::Word;

  SearchIndex();
  SearchIndex(SearchIndex&& other) noexcept;
  SearchIndex& operator=(SearchIndex&& other) noexcept;
  /// Stops following the table first.
  ~SearchIndex();

  /// Indexes the items of `table` below `end` that are not indexed yet;
  /// items never change, so what is indexed stays right. Waits for the
  /// items being indexed in the background first.
  void catchUp(const ItemTable& table, std::size_t end);
  void catchUp(const ItemTable& table) { catchUp(table, table.size()); }

  /// A job that reads the index once it holds the items that the job
  /// needs, given those items, or what kept them from being indexed. It
  /// must not throw.
  using ReadingJob =
      std::function<void(const ItemTable::Snapshot& items, std::exception_ptr failure)>;

  /// Indexes the items of `table` below `end` in the background, after
  /// what was asked for before, then runs `job` on a thread of the index's
  /// own, with the table as it is now: the index then holds at least those
  /// items, and perhaps later ones, and changes only once the job returns.
  /// Jobs may run at once, on several threads. Throws what starting the
  /// thread or copying the table's lists throws, and then runs no job.
  void later(std::shared_ptr<const ItemTable> table, std::size_t end, ReadingJob job);

  /// Starts indexing the items of `table` that are not indexed yet in the
  /// background, if enough of them wait and none are being indexed: a
  /// store calls it as it adds items, with the table it searches. Does
  /// nothing until the first catch-up, so that an index no search reads
  /// is never built. Cheap when there is nothing to start.
  void follow(const std::shared_ptr<const ItemTable>& table);

  /// Calls `visit` with every distinct word and its postings, in no
  /// particular order.
  template <class Visit>
  void forEachWord(Visit visit) const {
    for (const WordShard& shard : shards_) {
      for (std::size_t id = 0; id < shard.wordCount(); ++id)
        visit(shard.word(id), shard.postings(id));
    }
  }

  /// Calls `visit` with every distinct word, and its postings, that a term
  /// of this mask and size may be a subsequence of (see
  /// WordShard::forEachWordCovering).
  template <class Visit>
  void forEachWordCovering(std::uint64_t mask, std::size_t size, Visit visit) const {
    for (const WordShard& shard : shards_) shard.forEachWordCovering(mask, size, visit);
  }

  /// The union of the masks of the item's tags, or a mask of more bits
  /// when the index has met very many different unions.
  std::uint64_t tagMask(std::size_t position) const noexcept {
    return tagMasks_.mask(tagMaskIds_[position]);
  }

 private:
  class Follower;

  void catchUpTo(const ItemTable::Snapshot& items, std::size_t end);
  void catchUpRange(const ItemTable::Snapshot& items, std::size_t first, std::size_t end);
  void lookUp(PartWords& words, std::size_t base) const;
  void stopFollowing() noexcept;
  // What the index holds, leaving it empty.
  SearchIndexData takeData() noexcept;

  // Started by the first round of following, and stopped before the index
  // moves or goes.
  std::unique_ptr<Follower> follower_;
};

}  // namespace taskary
