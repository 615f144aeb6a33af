// The answer of a search that another thread may still be finding, so that
// the query loop can go on with the lines after it meanwhile.

#pragma once

#include <atomic>
#include <condition_variable>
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
  PendingSearch() : state_(std::make_shared<State>()) {}

  /// An answer found already.
  static PendingSearch found(TodoItemList items) {
    PendingSearch pending;
    pending.fulfil(std::move(items));
    return pending;
  }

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
};

}  // namespace taskary
