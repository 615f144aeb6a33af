// Answers held back behind searches that other threads are still finding,
// so that the query loop can go on with the lines after a search while its
// answer is found, and the output still keeps the order of the lines.

#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "AnswerWriter.h"
#include "ByteStream.h"
#include "PendingSearch.h"

namespace taskary {

class DeferredAnswers {
 public:
  explicit DeferredAnswers(AnswerWriter& output) noexcept : output_(output), current_(&output) {}
  DeferredAnswers(const DeferredAnswers&) = delete;
  DeferredAnswers& operator=(const DeferredAnswers&) = delete;

  /// Where the next answer goes: the output while no search is waited for,
  /// otherwise the answers held after the last search.
  AnswerWriter& current() noexcept { return *current_; }

  /// The next answer is that of `search`, ended with a line feed; the
  /// answers after it are held until it is found. Waits for the oldest
  /// searches first when many are waited for, or when those and this one
  /// could list very many items.
  void defer(PendingSearch search);

  /// Writes out, in order, the answers that wait for nothing, and waits for
  /// searches when the answers held grow large. Throws what the output or
  /// a search throws.
  void emitReady();

  /// Waits for every search and writes out every answer, in order.
  void emitAll();

 private:
  // The bytes of the answers held after one search, in the blocks that
  // its writer wrote out, each copied once in and once out.
  class HeldBytes final : public ByteSink {
   public:
    void write(std::string_view bytes) override {
      blocks_.emplace_back(bytes);
      size_ += bytes.size();
    }
    std::size_t size() const noexcept { return size_; }
    const std::vector<std::string>& blocks() const noexcept { return blocks_; }

   private:
    std::vector<std::string> blocks_;
    std::size_t size_ = 0;
  };

  struct Held {
    PendingSearch search;
    std::unique_ptr<HeldBytes> bytes;
    std::unique_ptr<AnswerWriter> after;
  };

  // Writes out a search's answer and its line feed.
  void emitFound(TodoItemList items);
  // Writes out the oldest search's answer and those held after it.
  void emitOldest();

  AnswerWriter& output_;
  AnswerWriter* current_;
  std::deque<Held> held_;
  // The most items that the searches of held_ may list, in all.
  std::size_t itemsWaitedFor_ = 0;
};

}  // namespace taskary
