// The in-memory store: the record Taskary, its three operations, and
// TaskaryM, the store's implementation of the MonadTaskary interface.
//
// The store is one value owned by whoever runs it; each operation updates
// it in place instead of copying it, so adding an item is amortised O(1).
// A search tests each distinct word once and then visits only the items
// that hold matching words (see SearchIndex.h).

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "ByteClass.h"
#include "FatalError.h"
#include "ItemTable.h"
#include "PendingSearch.h"
#include "PositionSet.h"
#include "SearchIndex.h"
#include "TodoItemList.h"
#include "Types.h"

namespace taskary {

class Taskary {
 public:
  /// The empty store: no items, nothing done.
  Taskary() = default;
  /// Copies every item: O(items). Runs move the store instead.
  Taskary(const Taskary& other);
  Taskary& operator=(const Taskary& other);
  Taskary(Taskary&& other) noexcept = default;
  Taskary& operator=(Taskary&& other) noexcept = default;

  /// Every item ever added, newest first.
  TodoItemList tyTodos() const;
  /// The indexes marked done, ascending.
  std::set<Index> tyDone() const;
  /// The searchable words of each item, by index. Built on demand.
  std::map<Index, std::vector<SearchWord>> tyWords() const;

  friend bool operator==(const Taskary& a, const Taskary& b);

 private:
  friend Index add(Taskary& store, std::string_view description,
                   std::span<const std::string_view> tags);
  friend Index addHeld(Taskary& store, const std::shared_ptr<const void>& owner,
                       std::string_view line);
  friend void done(Taskary& store, Index index);
  friend TodoItemList search(const Taskary& store, const SearchParams& params);
  friend PendingSearch searchLater(const Taskary& store, const SearchParams& params);

  std::size_t itemCount() const noexcept { return items_ ? items_->size() : 0; }
  bool isDone(std::size_t position) const noexcept { return done_.contains(position); }

  // Created at the first add, so an empty store allocates nothing. Shared
  // with the lists that searches return; they only see items already there.
  std::shared_ptr<ItemTable> items_;
  // Only items that exist can be marked.
  PositionSet done_;
  // Derived from the items by the first search after they were added, so
  // that runs without searches never pay for it, and, once searched, in
  // the background as items are added; it changes no result, which is why
  // a search may extend it through a const store.
  mutable SearchIndex index_;
};

/// The record form of the store with its three fields.
void appendTextForm(std::string& out, const Taskary& store, int precedence);

/// The store a run starts with.
inline Taskary emptyTaskary() {
  return Taskary();
}

/// Adds an item with the next index (the number of items added before) and
/// returns that index.
Index add(Taskary& store, std::string_view description, std::span<const std::string_view> tags);

/// Adds the item of the add line `line`, as add() does, keeping the line
/// where it stands instead of a copy; it must stay put while `owner` is
/// held, and be one that ItemTable::isHeldForm accepts, as the caller has
/// checked.
Index addHeld(Taskary& store, const std::shared_ptr<const void>& owner, std::string_view line);

/// Marks the item with this index done. An index that no item has yet
/// leaves the store unchanged, so that a later item can never be born done.
void done(Taskary& store, Index index);

/// The items not done whose words match every search word and whose tags
/// match every search tag, newest first; see subseq for what matches.
/// The first search after items were added indexes those that the
/// store's index has not taken in the background meanwhile.
TodoItemList search(const Taskary& store, const SearchParams& params);

/// The answer that search() would give now, found on a thread of the
/// store's index while the store goes on with later operations; at once
/// when it needs no index.
PendingSearch searchLater(const Taskary& store, const SearchParams& params);

/// Whether the bytes of `term`, folded by lowerByte, occur in the folded
/// `text` in the same order, not necessarily next to each other.
bool subseq(std::string_view term, std::string_view text) noexcept;

/// Calls `visit` with each searchable word of a description, in order, and
/// stops early when it returns true; returns whether it did. The words are
/// the pieces between white-space bytes that are made of letters only.
template <class Visit>
bool anyDescriptionWord(std::string_view description, Visit&& visit) {
  std::size_t at = 0;
  const std::size_t size = description.size();
  while (at < size) {
    while (at < size && isSpaceByte(static_cast<unsigned char>(description[at]))) ++at;
    const std::size_t start = at;
    bool letters = true;
    while (at < size && !isSpaceByte(static_cast<unsigned char>(description[at]))) {
      letters = letters && isLetterByte(static_cast<unsigned char>(description[at]));
      ++at;
    }
    if (at > start && letters && visit(description.substr(start, at - start))) return true;
  }
  return false;
}

/// The searchable words of a description, in order, repeats kept.
std::vector<SearchWord> descriptionWords(std::string_view description);

/// The store's implementation of MonadTaskary: owns the current Taskary and
/// applies each operation to it in the order of the calls.
class TaskaryM final : public MonadTaskary {
 public:
  explicit TaskaryM(Taskary store = emptyTaskary()) noexcept : store_(std::move(store)) {}

  Index add(std::string_view description, std::span<const std::string_view> tags) override;
  Index addHeld(const std::shared_ptr<const void>& owner, std::string_view line,
                std::string_view description, std::span<const std::string_view> tags) override;
  void done(Index index) override;
  TodoItemList search(const SearchParams& params) override;
  PendingSearch searchLater(const SearchParams& params) override;

  /// The whole store as it stands.
  const Taskary& get() const noexcept { return store_; }
  /// Replaces the whole store.
  void put(Taskary store) noexcept { store_ = std::move(store); }
  /// Abandons the computation: throws FatalError with `message`.
  [[noreturn]] void fail(const std::string& message) const;
  /// Hands the store on when the computation is over.
  Taskary release() && noexcept { return std::move(store_); }

 private:
  Taskary store_;
};

/// Runs `computation(TaskaryM&)` on `store` and returns its result (an
/// empty std::monostate for a void computation) with the next store.
template <class Computation>
auto runTaskaryM(Computation&& computation, Taskary store) {
  TaskaryM m(std::move(store));
  using Result = std::invoke_result_t<Computation, TaskaryM&>;
  if constexpr (std::is_void_v<Result>) {
    std::forward<Computation>(computation)(m);
    return std::pair<std::monostate, Taskary>(std::monostate{}, std::move(m).release());
  } else {
    Result result = std::forward<Computation>(computation)(m);
    return std::pair<Result, Taskary>(std::move(result), std::move(m).release());
  }
}

/// Runs `computation(TaskaryM&)` on the empty store; the result and the
/// final store are dropped.
template <class Computation>
void runTaskary(Computation&& computation) {
  runTaskaryM(std::forward<Computation>(computation), emptyTaskary());
}

}  // namespace taskary
