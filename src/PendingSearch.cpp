#include "PendingSearch.h"

#include <utility>

#include "SpinPause.h"

namespace taskary {

namespace {

constexpr int kSpins = 40000;

}  // namespace

void PendingSearch::fulfil(TodoItemList items) {
  {
    const std::lock_guard lock(state_->mutex);
    state_->items = std::move(items);
    state_->ready.store(true, std::memory_order_release);
  }
  state_->changed.notify_all();
}

void PendingSearch::fail(std::exception_ptr failure) noexcept {
  {
    const std::lock_guard lock(state_->mutex);
    state_->failure = std::move(failure);
    state_->ready.store(true, std::memory_order_release);
  }
  state_->changed.notify_all();
}

TodoItemList PendingSearch::take() {
  // A search is often found within a millisecond, sooner than a sleeping
  // thread wakes on some machines.
  awaitSpinning(state_->mutex, state_->changed, kSpins, [this] { return ready(); });
  const std::lock_guard lock(state_->mutex);
  if (state_->failure) std::rethrow_exception(state_->failure);
  return std::move(*state_->items);
}

}  // namespace taskary
