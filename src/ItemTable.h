// Compact, append-only storage of items.
//
// An item whose add line is in the plain form, in input that stays in
// memory (a mapped file), is not copied at all: the table keeps where the
// line stands, in six bytes, and holds what keeps it there. Its answer
// line is its index and the line after "add ".
//
// Any other item is copied to one piece of an arena: its answer line,
// already rendered, followed by the lengths needed to find its description
// and tags inside that line again. Listing it is then a copy of its line.

#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "AnswerPiece.h"
#include "ByteArena.h"
#include "ChunkedArray.h"
#include "Decimal.h"
#include "Types.h"
#include "Varint.h"
#include "WriteBytes.h"

namespace taskary {

/// The tags of a stored item, seen in place: a range of byte-string views.
/// In the item's line each tag stands as a blank, "#" and its bytes, up to
/// the end of the line; the lengths are read from a list of varints or,
/// where there is none, found by the blank that follows each tag (tags
/// are letters only).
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
      decode();
      return *this;
    }
    iterator operator++(int) noexcept {
      iterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const iterator& a, const iterator& b) noexcept {
      return a.text_ == b.text_;
    }

   private:
    friend class TagsRef;
    iterator(const char* text, const char* end, const char* lengths) noexcept
        : text_(text), end_(end), lengths_(lengths) {
      decode();
    }
    void decode() noexcept {
      if (text_ == end_) return;
      const char* const bytes = text_ + 2;
      if (lengths_ != nullptr) {
        current_ = std::string_view(bytes, readVarint(lengths_));
      } else {
        current_ = std::string_view(bytes, static_cast<std::size_t>(
                                               std::find(bytes, end_, ' ') - bytes));
      }
    }

    const char* text_ = nullptr;
    const char* end_ = nullptr;
    const char* lengths_ = nullptr;
    std::string_view current_;
  };

  TagsRef() = default;
  /// The tags standing in [text, end), with `count` varint lengths at
  /// `lengths`; with no lengths, the count is found when asked for.
  TagsRef(const char* text, const char* end, const char* lengths, std::size_t count) noexcept
      : text_(text), end_(end), lengths_(lengths), count_(count) {}

  std::size_t size() const noexcept {
    return lengths_ != nullptr ? count_ : static_cast<std::size_t>(std::count(text_, end_, ' '));
  }
  bool empty() const noexcept { return text_ == end_; }
  iterator begin() const noexcept { return iterator(text_, end_, lengths_); }
  iterator end() const noexcept { return iterator(end_, end_, nullptr); }

 private:
  const char* text_ = nullptr;
  const char* end_ = nullptr;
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
  // Held lines from the first position of a run on lie within 4 GiB after
  // its base, up to the next run.
  struct Run {
    std::size_t first;
    const char* base;
  };

 public:
  ItemTable() = default;
  ItemTable(const ItemTable& other);
  ItemTable& operator=(const ItemTable& other);
  ItemTable(ItemTable&&) noexcept = default;
  ItemTable& operator=(ItemTable&&) noexcept = default;

  /// Number of items; positions run from 0 to size() - 1 in order of append.
  std::size_t size() const noexcept { return places_.size(); }

  /// Whether every line stored is short enough that the lines of a long
  /// answer may be rendered in pieces at once: the pieces then hold little
  /// memory together.
  bool linesAreShort() const noexcept { return longestLine_ <= kMostLineRenderedApart; }

  /// How many bytes after a held line a listing may read.
  static constexpr std::size_t kSlack = 64;

  /// Stores a copy of the item at the next position. Amortised O(1) apart
  /// from copying its bytes.
  void append(Index index, std::string_view description, std::span<const std::string_view> tags);

  /// Whether `line` is an add line in the one form that appendHeld keeps as
  /// it stands: "add", a blank, the quoted description, then a blank, "#"
  /// and the letters of each tag, nothing else, as `description` and `tags`
  /// (read from the line) show it.
  static bool isPlainAddLine(std::string_view line, std::string_view description,
                             std::span<const std::string_view> tags) noexcept;

  /// Stores the item of the add line `line`, whose index is its position,
  /// as append does; a plain one (see isPlainAddLine) that is not too long
  /// is kept where it stands instead of copied. The line and the kSlack
  /// bytes after it must stay put while `owner` is held, which the table
  /// then holds.
  void appendHeld(const std::shared_ptr<const void>& owner, std::string_view line,
                  std::string_view description, std::span<const std::string_view> tags);

  /// Whether appendHeld keeps `line` where it stands: plain and not too long.
  static bool isHeldForm(std::string_view line, std::string_view description,
                         std::span<const std::string_view> tags) noexcept {
    return line.size() <= kMostHeldLength && isPlainAddLine(line, description, tags);
  }

  /// appendHeld for a line that the caller has found isHeldForm accepts,
  /// which is not checked again: the thread that cut the line has its bytes
  /// in cache, where the table's would fetch them only for the check. Only
  /// its length is, which needs none of its bytes: a line of another form
  /// then reads back wrong, but never from outside itself and the bytes
  /// after it that the owner keeps. Throws std::invalid_argument for a line
  /// too short or too long to be held.
  void appendHeldForm(const std::shared_ptr<const void>& owner, std::string_view line);

  /// The item at `position`, which must be below size().
  TodoItemRef item(std::size_t position) const noexcept;

  /// Where the table's items stand, copied, so that another thread may
  /// read the items held when it was made while this table goes on
  /// growing, for as long as the table lives.
  class Snapshot {
   public:
    Snapshot() = default;
    /// The item at `position`, which was below the table's size then.
    TodoItemRef item(std::size_t position) const noexcept;

   private:
    friend class ItemTable;
    explicit Snapshot(const ItemTable& table);

    ChunkedArray<std::uint32_t>::Blocks places_;
    ChunkedArray<std::uint16_t>::Blocks heldLengths_;
    ChunkedArray<const char*>::Blocks copies_;
    std::vector<Run> runs_;
  };
  Snapshot snapshot() const { return Snapshot(*this); }

  /// Appends to `out` the item's answer line: a line feed, its index, its
  /// quoted description and its tags, as a search answer shows it.
  template <class Out>
  void appendAnswerLine(Out& out, std::size_t position) const {
    const std::size_t heldLength = heldLengths_[position];
    const char* at = pieceAt(position, heldLength);
    if (heldLength == 0) {
      const std::size_t length = readVarint(at);
      out.append(std::string_view(at, length));
      return;
    }
    char prefix[kMostPrefix];
    DecimalRun index;
    out.append(std::string_view(prefix, static_cast<std::size_t>(
                                            writeHeldPrefix(prefix, index, position) - prefix)));
    out.append(std::string_view(at + 4, heldLength - 4));
  }

  /// Appends the answer lines of the items at `positions`, in order; into
  /// the room that `out` gives, where it gives room (see AnswerWriter).
  template <class Out>
  void appendAnswerLines(Out& out, std::span<const std::size_t> positions) const {
    appendAnswerLines(out, positions.size(),
                      [positions](std::size_t first, std::span<std::size_t> room) {
                        return positions.subspan(first,
                                                 std::min(room.size(), positions.size() - first));
                      });
  }

  /// Appends the answer lines of `count` items, in order, whose positions
  /// come a piece at a time: `piece(first, room)` gives those from the
  /// first-th on, as many as `room` holds and remain, written into `room`
  /// or held elsewhere.
  template <class Out, class Piece>
  void appendAnswerLines(Out& out, std::size_t count, Piece piece) const {
    auto appendPiece = [this, &piece](std::size_t first, auto& into) {
      std::array<std::size_t, kLinesPerPiece> room;
      this->appendLines(into, piece(first, std::span<std::size_t>(room)));
    };
    // Many lines are rendered in pieces at once, where `out` can take them.
    if constexpr (requires {
                    out.appendRendered(std::size_t{0}, [](std::size_t, AnswerPiece&) {});
                  }) {
      // Only with short lines, so that what the pieces hold at once stays
      // small.
      if (count >= 2 * kLinesPerPiece && linesAreShort()) {
        out.appendRendered((count + kLinesPerPiece - 1) / kLinesPerPiece,
                           [&appendPiece](std::size_t index, AnswerPiece& into) {
                             appendPiece(index * kLinesPerPiece, into);
                           });
        return;
      }
    }
    for (std::size_t first = 0; first < count; first += kLinesPerPiece) appendPiece(first, out);
  }

 private:
  // Appends the answer lines of the items at `positions`, in order.
  template <class Out>
  void appendLines(Out& out, std::span<const std::size_t> positions) const {
    if constexpr (requires { out.room(std::size_t{0}); }) {
      // The room is kept in locals: written through a char pointer, the
      // writer's own fields would be read again after every line.
      char* at = nullptr;
      char* end = nullptr;
      DecimalRun indexes;
      const ChunkedArray<std::uint16_t>::Reader heldLengths(heldLengths_);
      const ChunkedArray<std::uint32_t>::Reader places(places_);
      const char* const onlyBase = runs_.size() == 1 ? runs_.front().base : nullptr;
      for (std::size_t i = 0; i < positions.size(); ++i) {
        // The common stretch, with few values to keep: lines of the one run
        // short enough for the fixed copy, while the room lasts.
        if (onlyBase != nullptr) {
          for (; i < positions.size(); ++i) {
            const std::size_t position = positions[i];
            const std::size_t heldLength = heldLengths[position];
            if (heldLength == 0 || heldLength - 4 > kSlack ||
                static_cast<std::size_t>(end - at) < kMostPrefix + kSlack)
              break;
            at = writeHeldAnswer(at, indexes, position, onlyBase + places[position], heldLength);
          }
          if (i == positions.size()) break;
        }
        const std::size_t position = positions[i];
        const std::size_t heldLength = heldLengths[position];
        const char* piece = pieceAt(position, heldLength);
        const std::size_t length = heldLength != 0 ? heldLength - 4 : readVarint(piece);
        const std::size_t most = heldLength != 0 ? kMostPrefix + std::max(length, kSlack) : length;
        if (static_cast<std::size_t>(end - at) < most) {
          if (at != nullptr) out.wrote(at);
          const std::span<char> room = out.room(most);
          at = room.data();
          end = room.data() + room.size();
          if (room.empty()) {
            appendAnswerLine(out, position);
            at = end = nullptr;
            continue;
          }
        }
        at = heldLength != 0 ? writeHeldAnswer(at, indexes, position, piece, heldLength)
                             : writeBytes(at, std::string_view(piece, length));
      }
      if (at != nullptr) out.wrote(at);
    } else {
      for (const std::size_t position : positions) appendAnswerLine(out, position);
    }
  }

  // A held line's answer starts with a line feed, its index and a blank;
  // the line after "add " follows: the quoted description and the tags.
  static constexpr std::size_t kMostPrefix = 2 + kMaxDecimalDigits;
  // Lines of a piece rendered apart: enough that a piece costs far more
  // than handing it over, few enough that its bytes stay in cache.
  static constexpr std::size_t kLinesPerPiece = 4096;
  static constexpr std::size_t kMostLineRenderedApart = 1024;
  static char* writeHeldPrefix(char* out, DecimalRun& indexes, std::size_t position) noexcept {
    *out = '\n';
    out = indexes.write(out + 1, position);
    *out++ = ' ';
    return out;
  }

  // Writes the answer line of a held line at `out`, which has room for
  // kMostPrefix bytes and the larger of kSlack and the line's own.
  static char* writeHeldAnswer(char* out, DecimalRun& indexes, std::size_t position,
                               const char* line, std::size_t heldLength) noexcept {
    out = writeHeldPrefix(out, indexes, position);
    const std::size_t length = heldLength - 4;
    if (length > kSlack) return writeBytes(out, std::string_view(line + 4, length));
    // The bytes after a held line stay put too: a fixed copy that runs on
    // past the line needs no branch on its length.
    std::memcpy(out, line + 4, kSlack);
    return out + length;
  }

  // Stores a position's place and its held length, or a copy.
  void push(std::uint32_t place, std::uint16_t heldLength);
  void pushCopy(const char* piece);

  // Where the position's bytes start, given its held length.
  const char* pieceAt(std::size_t position, std::size_t heldLength) const noexcept {
    const std::uint32_t place = places_[position];
    if (heldLength == 0) return copies_[place];
    return runBase(position) + place;
  }

  const char* runBase(std::size_t position) const noexcept { return runBase(runs_, position); }

  static const char* runBase(std::span<const Run> runs, std::size_t position) noexcept {
    // Most tables hold one run.
    if (runs.size() == 1) return runs.front().base;
    const auto after =
        std::upper_bound(runs.begin(), runs.end(), position,
                         [](std::size_t wanted, const Run& run) { return wanted < run.first; });
    return std::prev(after)->base;
  }

  // Held lines longer than this are copied instead, so that their lengths
  // fit in two bytes.
  static constexpr std::size_t kMostHeldLength = 0xFFFF;

  // Each position takes six bytes of its own: the fewer, the less fresh
  // memory a large batch touches.
  //
  // Its place: a held line's offset from the base of its run, or the number
  // of its copy. A copy is: varint line length, the answer line, varint
  // description length, varint tag count, one varint length per tag.
  ChunkedArray<std::uint32_t> places_;
  // Its held line's length, 0 for a copy.
  ChunkedArray<std::uint16_t> heldLengths_;
  ByteArena arena_;
  ChunkedArray<const char*> copies_;
  std::vector<Run> runs_;
  // What keeps the held lines where they stand.
  std::vector<std::shared_ptr<const void>> owners_;
  // The length of the longest line stored, held or copied.
  std::size_t longestLine_ = 0;
};

}  // namespace taskary
