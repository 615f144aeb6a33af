// The vocabulary shared by the whole library: item numbers, the byte-string
// value types, the records built from them, and the store interface.
//
// These are plain immutable values: construction, field access, equality
// and ordering. Byte strings are never decoded; they compare bytewise, each
// byte taken as an unsigned value.

#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace taskary {

/// The number of an item: 0, 1, 2, ... in order of addition.
class Index {
 public:
  constexpr explicit Index(std::uint64_t value) noexcept : value_(value) {}

  constexpr std::uint64_t getIndex() const noexcept { return value_; }

  friend constexpr bool operator==(Index, Index) noexcept = default;
  friend constexpr std::strong_ordering operator<=>(Index, Index) noexcept = default;

 private:
  std::uint64_t value_;
};

inline constexpr Index leastIndex{0};
inline constexpr Index greatestIndex{UINT64_MAX};

/// The index one above; throws std::out_of_range at greatestIndex.
Index nextIndex(Index index);
/// The index one below; throws std::out_of_range at leastIndex.
Index previousIndex(Index index);

namespace detail {

// Storage and comparisons shared by the one-field byte-string types; each
// derived type names its own accessor, and no two of them convert.
template <class Self>
class WrappedBytes {
 public:
  friend bool operator==(const Self& a, const Self& b) noexcept {
    return a.WrappedBytes::bytes_ == b.WrappedBytes::bytes_;
  }
  friend std::strong_ordering operator<=>(const Self& a, const Self& b) noexcept {
    return a.WrappedBytes::bytes_ <=> b.WrappedBytes::bytes_;
  }

 protected:
  explicit WrappedBytes(std::string bytes) : bytes_(std::move(bytes)) {}
  const std::string& bytes() const noexcept { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace detail

/// The free text of an item, without its enclosing double quotes.
class Description : public detail::WrappedBytes<Description> {
 public:
  explicit Description(std::string bytes) : WrappedBytes(std::move(bytes)) {}
  const std::string& getDescription() const noexcept { return bytes(); }
};

/// One tag of an item or of a search, without the leading "#".
class Tag : public detail::WrappedBytes<Tag> {
 public:
  explicit Tag(std::string bytes) : WrappedBytes(std::move(bytes)) {}
  const std::string& getTag() const noexcept { return bytes(); }
};

/// One searchable word of an item, or one word of a search request.
class SearchWord : public detail::WrappedBytes<SearchWord> {
 public:
  explicit SearchWord(std::string bytes) : WrappedBytes(std::move(bytes)) {}
  const std::string& getSearchWord() const noexcept { return bytes(); }
};

/// The parameters of one search, each list in the order of the request.
struct SearchParams {
  std::vector<SearchWord> spWords;
  std::vector<Tag> spTags;

  friend bool operator==(const SearchParams&, const SearchParams&) = default;
};

/// One item of the list, exactly as it was added.
struct TodoItem {
  Index tiIndex;
  Description tiDescription;
  std::vector<Tag> tiTags;

  friend bool operator==(const TodoItem&, const TodoItem&) = default;
  friend std::strong_ordering operator<=>(const TodoItem&, const TodoItem&) = default;
};

class TodoItemList;
class PendingSearch;

/// The store interface: the three operations a query can ask for, in this
/// order. Each call acts on the store as the previous call left it; none of
/// them can fail.
class MonadTaskary {
 public:
  virtual ~MonadTaskary() = default;

  /// Adds an item and returns its index. The store copies what it keeps, so
  /// the description and tags are only looked at.
  virtual Index add(std::string_view description, std::span<const std::string_view> tags) = 0;
  /// Adds the item of `line`, an add line whose description and tags are
  /// these and which stays put while `owner` is held, as add() would. The
  /// line is in the plain form that ItemTable::isHeldForm accepts, as the
  /// caller has checked. A store may keep the line itself, and the owner
  /// with it, instead of a copy; this one copies.
  virtual Index addHeld(const std::shared_ptr<const void>& owner, std::string_view line,
                        std::string_view description, std::span<const std::string_view> tags) {
    static_cast<void>(owner);
    static_cast<void>(line);
    return add(description, tags);
  }
  /// Marks the item with this index done.
  virtual void done(Index index) = 0;
  /// The items that match, newest first.
  virtual TodoItemList search(const SearchParams& params) = 0;
  /// The same answer, which a store may find on another thread while the
  /// caller goes on with later calls; the answer is that of the store as
  /// this call found it. This one finds it at once.
  virtual PendingSearch searchLater(const SearchParams& params);

 protected:
  MonadTaskary() = default;
  MonadTaskary(const MonadTaskary&) = default;
  MonadTaskary& operator=(const MonadTaskary&) = default;
};

/// Views of the bytes of each tag, in order; they live as long as `tags`.
std::vector<std::string_view> tagViews(const std::vector<Tag>& tags);

// Text forms (see TextForm.h). An index is its decimal digits, never in
// parentheses; the other types are records named after the type.
void appendTextForm(std::string& out, Index index, int precedence);
void appendTextForm(std::string& out, const Description& description, int precedence);
void appendTextForm(std::string& out, const Tag& tag, int precedence);
void appendTextForm(std::string& out, const SearchWord& word, int precedence);
void appendTextForm(std::string& out, const SearchParams& params, int precedence);
void appendTextForm(std::string& out, const TodoItem& item, int precedence);

}  // namespace taskary
