// A list of items, as a search returns it.
//
// The list shares the bytes of the items with the table they are stored in
// rather than copying them: it holds the table alive and one position per
// element, or, for a list of every item below an end but some, which items
// those are. Tables only ever grow, so what a list shows never changes.

#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ItemTable.h"
#include "MissingPositions.h"
#include "Types.h"

namespace taskary {

class TodoItemList {
 public:
  class iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = TodoItemRef;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = TodoItemRef;

    iterator() = default;
    TodoItemRef operator*() const noexcept { return (*list_)[at_]; }
    TodoItemRef operator[](difference_type n) const noexcept { return (*list_)[at_ + n]; }
    iterator& operator++() noexcept { return *this += 1; }
    iterator operator++(int) noexcept { return std::exchange(*this, *this + 1); }
    iterator& operator--() noexcept { return *this -= 1; }
    iterator operator--(int) noexcept { return std::exchange(*this, *this - 1); }
    iterator& operator+=(difference_type n) noexcept {
      at_ = static_cast<std::size_t>(static_cast<difference_type>(at_) + n);
      return *this;
    }
    iterator& operator-=(difference_type n) noexcept { return *this += -n; }
    friend iterator operator+(iterator it, difference_type n) noexcept { return it += n; }
    friend iterator operator+(difference_type n, iterator it) noexcept { return it += n; }
    friend iterator operator-(iterator it, difference_type n) noexcept { return it -= n; }
    friend difference_type operator-(const iterator& a, const iterator& b) noexcept {
      return static_cast<difference_type>(a.at_) - static_cast<difference_type>(b.at_);
    }
    friend bool operator==(const iterator& a, const iterator& b) noexcept { return a.at_ == b.at_; }
    friend auto operator<=>(const iterator& a, const iterator& b) noexcept {
      return a.at_ <=> b.at_;
    }

   private:
    friend class TodoItemList;
    iterator(const TodoItemList* list, std::size_t at) noexcept : list_(list), at_(at) {}
    const TodoItemList* list_ = nullptr;
    std::size_t at_ = 0;
  };

  /// The empty list.
  TodoItemList() = default;
  /// A list holding copies of these items, in this order.
  explicit TodoItemList(const std::vector<TodoItem>& items);
  /// The items of `table` at these positions, in this order.
  TodoItemList(std::shared_ptr<const ItemTable> table, std::vector<std::size_t> positions) noexcept
      : table_(std::move(table)), positions_(std::move(positions)) {}

  /// The items of `table` at `missing`'s positions, in its order.
  TodoItemList(std::shared_ptr<const ItemTable> table, MissingPositions missing)
      : table_(std::move(table)),
        missing_(std::make_shared<const MissingPositions>(std::move(missing))) {}

  std::size_t size() const noexcept { return missing_ ? missing_->size() : positions_.size(); }
  bool empty() const noexcept { return size() == 0; }
  TodoItemRef operator[](std::size_t i) const noexcept { return table_->item(positionAt(i)); }
  iterator begin() const noexcept { return iterator(this, 0); }
  iterator end() const noexcept { return iterator(this, size()); }

  /// Appends the answer lines of every element, in order.
  template <class Out>
  void appendAnswerLines(Out& out) const {
    if (!table_) return;
    if (!missing_) return table_->appendAnswerLines(out, positions_);
    // The positions are made a piece at a time, as their lines are.
    table_->appendAnswerLines(out, missing_->size(),
                              [this](std::size_t first, std::span<std::size_t> room) {
                                return std::span<const std::size_t>(
                                    room.data(), missing_->copy(first, room));
                              });
  }

  /// Owning copies of the elements, in order.
  std::vector<TodoItem> toVector() const;

  /// Equal when the elements are equal one by one, in order.
  friend bool operator==(const TodoItemList& a, const TodoItemList& b);

 private:
  std::size_t positionAt(std::size_t i) const noexcept {
    return missing_ ? missing_->at(i) : positions_[i];
  }

  std::shared_ptr<const ItemTable> table_;
  std::vector<std::size_t> positions_;
  // Set instead of positions_ for a list of every item below an end but some.
  std::shared_ptr<const MissingPositions> missing_;
};

/// The list form of the items' text forms.
void appendTextForm(std::string& out, const TodoItemList& items, int precedence);

}  // namespace taskary
