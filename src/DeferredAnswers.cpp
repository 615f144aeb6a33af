#include "DeferredAnswers.h"

#include <utility>

#include "QueryResult.h"

namespace taskary {

namespace {

// Searches waited for at once, at most; the answers held after them take
// memory, and a search waited for costs little once the index keeps up.
constexpr std::size_t kMostWaitedFor = 64;
// The most items that the searches waited for may list in all: each item
// found takes memory until its answer goes out, and the searches waited for
// are found together.
constexpr std::size_t kMostItemsWaitedFor = std::size_t{1} << 24;
// The most bytes held, in all, before the loop waits for searches.
constexpr std::size_t kMostHeldBytes = std::size_t{64} << 20;
// Answers held are gathered in blocks this large.
constexpr std::size_t kHeldBlockSize = std::size_t{1} << 16;

}  // namespace

void DeferredAnswers::defer(PendingSearch search) {
  // An answer found already, with none before it to wait for, goes out as
  // it is.
  if (held_.empty() && search.ready()) return emitFound(search.take());
  while (!held_.empty() && (held_.size() >= kMostWaitedFor ||
                            itemsWaitedFor_ + search.mostItems() > kMostItemsWaitedFor))
    emitOldest();
  Held held{std::move(search), std::make_unique<HeldBytes>(), nullptr};
  held.after = std::make_unique<AnswerWriter>(*held.bytes, false, kHeldBlockSize);
  held_.push_back(std::move(held));
  itemsWaitedFor_ += held_.back().search.mostItems();
  current_ = held_.back().after.get();
}

void DeferredAnswers::emitReady() {
  while (!held_.empty() && held_.front().search.ready()) emitOldest();
  std::size_t bytes = 0;
  for (const Held& held : held_) bytes += held.bytes->size();
  // Too much held: the oldest searches are waited for until enough is out.
  while (bytes > kMostHeldBytes) {
    bytes -= held_.front().bytes->size();
    emitOldest();
  }
}

void DeferredAnswers::emitAll() {
  while (!held_.empty()) emitOldest();
}

void DeferredAnswers::emitFound(TodoItemList items) {
  emitBytestring(output_, QueryResult(Found{std::move(items)}));
  output_.endAnswer();
}

void DeferredAnswers::emitOldest() {
  Held held = std::move(held_.front());
  held_.pop_front();
  itemsWaitedFor_ -= held.search.mostItems();
  if (held_.empty()) current_ = &output_;
  emitFound(held.search.take());
  held.after->flush();
  for (const std::string& block : held.bytes->blocks()) output_.append(block);
}

}  // namespace taskary
