// Compact, append-only storage of items.
//
// Each item is one piece of an arena: its answer line, already rendered,
// followed by the lengths needed to find its description and tags inside
// that line again. Listing items is then a copy of their lines, and adding
// one costs a single arena piece and the pointer to it.

#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "ByteArena.h"
#include "ChunkedArray.h"
#include "Types.h"
#include "Varint.h"

namespace taskary {

/// The tags of a stored item, seen in place: a range of byte-string views.
class TagsRef {
 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::string_view*;
    using reference = std::string_view;

    iterator() = default;
    std::string_view operator*() const noexcept { return current_; }
    iterator& operator++() noexcept {
      text_ += 2 + current_.size();
      --remaining_;
      decode();
      return *this;
    }
    iterator operator++(int) noexcept {
      iterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const iterator& a, const iterator& b) noexcept {
      return a.remaining_ == b.remaining_;
    }

   private:
    friend class TagsRef;
    iterator(const char* text, const char* lengths, std::size_t remaining) noexcept
        : text_(text), lengths_(lengths), remaining_(remaining) {
      decode();
    }
    // Each tag stands in the line as a blank, "#" and its bytes.
    void decode() noexcept {
      if (remaining_ != 0) current_ = std::string_view(text_ + 2, readVarint(lengths_));
    }

    const char* text_ = nullptr;
    const char* lengths_ = nullptr;
    std::size_t remaining_ = 0;
    std::string_view current_;
  };

  TagsRef() = default;
  TagsRef(const char* text, const char* lengths, std::size_t count) noexcept
      : text_(text), lengths_(lengths), count_(count) {}

  std::size_t size() const noexcept { return count_; }
  bool empty() const noexcept { return count_ == 0; }
  iterator begin() const noexcept { return iterator(text_, lengths_, count_); }
  iterator end() const noexcept { return iterator(); }

 private:
  const char* text_ = nullptr;
  const char* lengths_ = nullptr;
  std::size_t count_ = 0;
};

/// A stored item seen in place; valid while its table lives.
struct TodoItemRef {
  Index tiIndex;
  std::string_view tiDescription;
  TagsRef tiTags;

  /// An owning copy of the item.
  TodoItem toTodoItem() const;

  friend bool operator==(const TodoItemRef& a, const TodoItemRef& b);
};

/// The text form of the item, the same as that of its owning copy.
void appendTextForm(std::string& out, const TodoItemRef& item, int precedence);

class ItemTable {
 public:
  ItemTable() = default;
  ItemTable(const ItemTable& other);
  ItemTable& operator=(const ItemTable& other);
  ItemTable(ItemTable&&) noexcept = default;
  ItemTable& operator=(ItemTable&&) noexcept = default;

  /// Number of items; positions run from 0 to size() - 1 in order of append.
  std::size_t size() const noexcept { return pieces_.size(); }

  /// Stores a copy of the item at the next position. Amortised O(1) apart
  /// from copying its bytes.
  void append(Index index, std::string_view description, std::span<const std::string_view> tags);

  /// The item at `position`, which must be below size().
  TodoItemRef item(std::size_t position) const noexcept;

  /// The item's answer line: a line feed, its index, its quoted
  /// description and its tags, as a search answer shows it.
  std::string_view answerLine(std::size_t position) const noexcept {
    const char* piece = pieces_[position];
    const std::size_t length = readVarint(piece);
    return {piece, length};
  }

 private:
  // A piece is: varint line length, the line, varint description length,
  // varint tag count, one varint length per tag.
  ByteArena arena_;
  ChunkedArray<const char*> pieces_;
};

}  // namespace taskary
