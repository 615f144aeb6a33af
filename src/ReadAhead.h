// Query lines read ahead of the query loop, on a thread of their own.
//
// A file is mapped into memory where it can be, and its lines are then cut
// where they stand rather than copied; the loop's store may keep them so.
//
// Reading a line, finding its end and reading the add or done query it
// usually holds cost more than performing it. When the input can never
// keep a read waiting (a file, or bytes in memory), other threads do that
// part for the lines ahead while the loop performs the lines before them:
// one reads and cuts the lines, batch by batch, and where the machine has
// the processors two more read their queries, each taking the next batch
// cut as it finishes one; the loop takes the batches back in order. The
// lines come back in batches, in input order, with whatever ended the
// reading (the end of the input, a failed read, an interrupt) after the
// last line that was read before it.

#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "LineReader.h"
#include "MappedInput.h"
#include "Types.h"

namespace taskary {

class ReadAhead {
 public:
  /// One line, and the add or done query it holds when it holds one;
  /// every other line is left to the loop to parse. Kept to 32 bytes: the
  /// loop's thread reads each line that this thread has just written.
  class alignas(32) Line {
   public:
    // kHeldAdd: an add query whose line stands in the mapped input and a
    // table may keep as it stands (ItemTable::isHeldForm), checked here
    // while its bytes are in cache.
    enum class Kind : std::uint8_t { kOther, kAdd, kHeldAdd, kDone };

    std::string_view text() const noexcept { return {text_, size_}; }
    Kind kind() const noexcept { return kind_; }
    /// An add query's description, a piece of the text.
    std::string_view description() const noexcept {
      return text().substr(detail_.add.at, detail_.add.size);
    }
    /// A done query's index.
    Index doneIndex() const noexcept { return Index{detail_.doneIndex}; }

   private:
    friend class ReadAhead;

    struct Piece {
      std::uint32_t at;
      std::uint32_t size;
    };
    union Detail {
      Piece add;
      std::uint64_t doneIndex;
    };

    const char* text_ = nullptr;
    std::size_t size_ = 0;
    Detail detail_{};
    // An add query's tags, in the batch's list.
    std::uint32_t firstTag_ = 0;
    std::uint16_t tagCount_ = 0;
    Kind kind_ = Kind::kOther;
  };
  static_assert(sizeof(Line) == 32 && std::is_trivially_copyable_v<Line>);

  /// Lines in input order, and their bytes.
  struct Batch {
    std::span<const Line> lines() const noexcept { return {lines_.get(), lineCount_}; }
    /// What stopped the reading after the last line, if anything did: the
    /// exception the loop would have met reading the next line.
    std::exception_ptr end;

    std::span<const std::string_view> tags(const Line& line) const noexcept {
      return std::span(tags_).subspan(line.firstTag_, line.tagCount_);
    }

    /// What keeps the lines' bytes where they stand when they are the
    /// input's own, mapped into memory; null when they are the batch's.
    const std::shared_ptr<const void>& owner() const noexcept { return owner_; }

   private:
    friend class ReadAhead;
    // Its place in input order, counted from 0.
    std::uint64_t number_ = 0;
    // Room for a batch of lines, the first lineCount_ of them read.
    std::unique_ptr<Line[]> lines_;
    std::size_t lineCount_ = 0;
    std::shared_ptr<const void> owner_;
    std::vector<char> bytes_;
    std::vector<std::string_view> tags_;
  };

  /// Starts reading `count` lines of `input` ahead, which nothing else may
  /// read until this is gone, with as many threads classifying them as the
  /// machine has room for. Null when no thread can be started.
  static std::unique_ptr<ReadAhead> start(LineReader& input, std::int64_t count);
  /// The same with `classifiers` threads classifying, at most; with none,
  /// the reading thread classifies each batch before handing it on.
  static std::unique_ptr<ReadAhead> start(LineReader& input, std::int64_t count,
                                          std::size_t classifiers);

 private:
  struct Key {};

 public:
  ReadAhead(LineReader& input, std::int64_t count, Key) : input_(input), left_(count) {}

  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;
  /// Stops the reading, which never waits on the input, and waits for it.
  ~ReadAhead();

  /// The next batch, waiting for it; nothing once every line has come,
  /// or after the batch that carries an end.
  std::optional<Batch> next();

  /// Hands back a batch whose lines are performed, so that its memory is
  /// used again instead of freshly allocated.
  void recycle(Batch&& batch);

 private:
  // The reading thread.
  void run() noexcept;
  // A thread that reads the queries of the batches cut by run().
  void classifyBatches() noexcept;
  // Reads the queries of a batch's lines; on a failure, the batch ends
  // before the line it failed on.
  void classifyLines(Batch& batch, std::vector<std::string_view>& scratch) noexcept;
  // Reads up to one batch of lines; false when the reading is to stop.
  bool fill(Batch& batch);
  // Cuts up to one batch of whole lines out of the mapped input; once it
  // holds none, reading goes on after them.
  void cutInPlace(Batch& batch);
  // Reads up to one batch of lines into the batch's own bytes.
  void readLines(Batch& batch);
  // Views the lines whose places readLines noted.
  void viewSpans(Batch& batch);
  // Reads the add or done query that a line holds, if it holds one.
  static void classify(Batch& batch, Line& line, std::vector<std::string_view>& scratch);
  // Adds the line of these bytes to the batch, its query not read yet.
  static void addLine(Batch& batch, const char* text, std::size_t size);
  std::optional<Batch> takeFree();
  // Hands a batch whose lines are cut on to be classified, or classifies
  // it here when no thread does; false when the reading is to stop.
  bool hand(Batch&& batch);
  // Tells the waiting threads that something changed.
  void signal();
  // Waits until `ready()` holds, spinning a while before it sleeps.
  template <class Ready>
  void await(std::unique_lock<std::mutex>& lock, Ready ready);
  // Puts a classified batch where next() finds it in its turn.
  void deliver(Batch&& batch);

  LineReader& input_;
  std::int64_t left_;
  // The input mapped into memory, when it could be, and where its next
  // line starts; the lines are cut in place while it holds whole ones.
  std::shared_ptr<const MappedInput> mapped_;
  std::size_t mappedAt_ = 0;
  bool inPlace_ = false;
  bool mapTried_ = false;
  // Scratch of the reading thread, kept from batch to batch.
  std::vector<std::pair<std::size_t, std::size_t>> spans_;
  std::vector<std::string_view> tagScratch_;

  std::mutex mutex_;
  std::condition_variable changed_;
  // Counts the changes signalled, which a waiter watches as it spins.
  std::atomic<std::uint64_t> changes_{0};
  // Batches cut and waiting for a classifier.
  std::deque<Batch> cut_;
  // Batches handed on but not yet taken: the reading never runs far ahead.
  static constexpr std::size_t kMostReady = 6;
  // The batches classified and not yet taken, each in the slot of its
  // number.
  std::array<std::optional<Batch>, kMostReady> ready_;
  std::deque<Batch> free_;
  // Batches handed on by the reading thread, and taken by next().
  std::uint64_t handed_ = 0;
  std::uint64_t taken_ = 0;
  bool finished_ = false;
  bool stopping_ = false;
  // Last, so that they start after the rest is built and end before.
  std::vector<std::thread> classifiers_;
  std::thread thread_;
};

}  // namespace taskary
