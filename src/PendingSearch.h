// The answer of a search that another thread may still be finding, so that
// the query loop can go on with the lines after it meanwhile.

#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>

#include "TodoItemList.h"

namespace taskary {

/// A handle on one answer: copies share it. The finder fulfils or fails it
/// once; the loop asks whether it is ready, and takes it once.
class PendingSearch {
 public:
  /// An answer yet to be found, which lists at most `mostItems` items.
  explicit PendingSearch(std::size_t mostItems = 0)
      : state_(std::make_shared<State>()), mostItems_(mostItems) {}

  /// An answer found already.
  static PendingSearch found(TodoItemList items) {
    PendingSearch pending(items.size());
    pending.fulfil(std::move(items));
    return pending;
  }

  /// The most items that the answer may list, as the store stood when it
  /// was asked: what it may take in memory before it is taken.
  std::size_t mostItems() const noexcept { return mostItems_; }

  void fulfil(TodoItemList items);
  /// The search failed with `failure`, which take() throws.
  void fail(std::exception_ptr failure) noexcept;

  /// Whether take() would return at once.
  bool ready() const noexcept { return state_->ready.load(std::memory_order_acquire); }

  /// Waits for the answer and returns it, or throws what the search threw.
  TodoItemList take();

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::atomic<bool> ready{false};
    std::optional<TodoItemList> items;
    std::exception_ptr failure;
  };

  std::shared_ptr<State> state_;
  std::size_t mostItems_;
};

}  // namespace taskary
