// The small parser-combinator layer that the query-line grammar is written
// in: the four outcomes of a piece, the pending expectations it leaves, and
// the rules that combine pieces into sequences, alternatives, optional
// pieces, repetitions and labelled pieces.
//
// A piece is any callable `(std::string_view line, std::size_t position)`
// returning an Outcome<T>. It reads only `line`, from `position` (which is
// never past the end) onwards, and keeps no state. The combinators below
// return closures, so a whole grammar inlines into one pass over the line.
//
// Nothing here allocates. Every expectation this grammar can name is one of
// a closed set of literals and labels, so an expected set or a set of hints
// is a bitset over them (HintSet), and what a failure found is a slice of
// the line (Failure). A failed line is turned into its owning TrivialError
// once, at the end (toTrivialError).

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "ByteClass.h"
#include "ByteScan.h"
#include "ParseError.h"

namespace taskary::parse {

/// Every literal and label of the query-line grammar, declared in ascending
/// ErrorItem order so that a set of them lists in the order it prints.
enum class Expected : std::uint8_t {
  DoubleQuote,  // the literal "\""
  Hash,         // the literal "#"
  Add,          // the literal "add"
  Done,         // the literal "done"
  Search,       // the literal "search"
  Digit,        // the label "digit"
  Integer,      // the label "integer"
  WhiteSpace,   // the label "white space"
};

/// Whether the expectation is a label rather than a literal.
constexpr bool isLabel(Expected item) noexcept {
  return item >= Expected::Digit;
}

/// The bytes of a literal or the text of a label.
constexpr std::string_view expectedText(Expected item) noexcept {
  switch (item) {
    case Expected::DoubleQuote:
      return "\"";
    case Expected::Hash:
      return "#";
    case Expected::Add:
      return "add";
    case Expected::Done:
      return "done";
    case Expected::Search:
      return "search";
    case Expected::Digit:
      return "digit";
    case Expected::Integer:
      return "integer";
    case Expected::WhiteSpace:
      return "white space";
  }
  return {};
}

/// The ErrorItem an expectation stands for: Tokens for a literal, Label for a label.
ErrorItem toErrorItem(Expected item);

/// A set of expectations: the hints a success leaves, or what a failure
/// expected. One machine word; adding an item already present changes nothing.
class HintSet {
 public:
  constexpr HintSet() noexcept = default;
  constexpr explicit HintSet(Expected item) noexcept : bits_(bit(item)) {}

  constexpr bool empty() const noexcept { return bits_ == 0; }
  constexpr bool contains(Expected item) const noexcept { return (bits_ & bit(item)) != 0; }

  /// The union of two sets.
  friend constexpr HintSet operator|(HintSet a, HintSet b) noexcept {
    HintSet united;
    united.bits_ = static_cast<std::uint8_t>(a.bits_ | b.bits_);
    return united;
  }
  friend constexpr bool operator==(HintSet, HintSet) noexcept = default;

 private:
  static constexpr std::uint8_t bit(Expected item) noexcept {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(item));
  }

  std::uint8_t bits_ = 0;
};

/// The items of a set as ErrorItems, in ascending order.
std::set<ErrorItem> toErrorItems(HintSet set);

/// What a failure found at its offset. Declared in ascending item order,
/// which mergeFailures relies on.
enum class FoundItem : std::uint8_t {
  Nothing,     // no item (no piece of this grammar leaves it so)
  Bytes,       // the bytes of the line from the offset on, `foundLength` of them
  EndOfInput,  // the end of the line
};

/// The compact failure record: a TrivialError whose unexpected bytes are a
/// slice of the line, starting at the failure's offset.
struct Failure {
  std::size_t offset = 0;
  FoundItem found = FoundItem::Nothing;
  std::size_t foundLength = 0;
  HintSet expected;

  friend bool operator==(const Failure&, const Failure&) = default;
};

/// A failure at `position` that found the next min(`length`, bytes left)
/// bytes there, or the end of the line when none are left.
constexpr Failure failureAt(std::string_view line, std::size_t position, std::size_t length,
                            HintSet expected) noexcept {
  const std::size_t left = line.size() - position;
  if (left == 0) return {position, FoundItem::EndOfInput, 0, expected};
  return {position, FoundItem::Bytes, length < left ? length : left, expected};
}

/// The merge of a later alternative's failure with an earlier one's, by the
/// rule of mergeErrors. Both found slices start at the same offset when the
/// offsets are equal, so one is a prefix of the other and the longer is the
/// larger item.
constexpr Failure mergeFailures(const Failure& later, const Failure& earlier) noexcept {
  if (later.offset != earlier.offset) return later.offset > earlier.offset ? later : earlier;
  Failure merged = later;
  if (earlier.found > merged.found ||
      (earlier.found == merged.found && earlier.foundLength > merged.foundLength)) {
    merged.found = earlier.found;
    merged.foundLength = earlier.foundLength;
  }
  merged.expected = later.expected | earlier.expected;
  return merged;
}

/// The owning record of a failure of a piece run on `line`.
TrivialError toTrivialError(std::string_view line, const Failure& failure);

/// The four ways a run of a piece ends.
enum class OutcomeKind : std::uint8_t { ConsumedOk, EmptyOk, ConsumedError, EmptyError };

/// Whether the outcome is a success.
constexpr bool succeeded(OutcomeKind kind) noexcept {
  return kind == OutcomeKind::ConsumedOk || kind == OutcomeKind::EmptyOk;
}
/// Whether the piece consumed input, succeeding or not.
constexpr bool consumed(OutcomeKind kind) noexcept {
  return kind == OutcomeKind::ConsumedOk || kind == OutcomeKind::ConsumedError;
}

/// The outcome of one run of a piece. On success: the value, the position
/// where the piece stopped and the hints it leaves. On failure: the failure,
/// with `position` at its offset and `value` default-constructed.
template <class T>
struct Outcome {
  using Value = T;

  OutcomeKind kind = OutcomeKind::EmptyError;
  std::size_t position = 0;
  HintSet hints;
  Failure failure;
  T value{};
};

/// A success, consuming or not, with its value, stop position and hints.
template <class T>
constexpr Outcome<T> success(bool consuming, T value, std::size_t position, HintSet hints) {
  return {consuming ? OutcomeKind::ConsumedOk : OutcomeKind::EmptyOk, position, hints, Failure{},
          std::move(value)};
}

/// A failure, consuming or not.
template <class T>
constexpr Outcome<T> failure(bool consuming, const Failure& failed) {
  return {consuming ? OutcomeKind::ConsumedError : OutcomeKind::EmptyError, failed.offset,
          HintSet{}, failed, T{}};
}

/// The value type of a piece.
template <class Piece>
using PieceValue =
    typename std::invoke_result_t<const Piece&, std::string_view, std::size_t>::Value;

namespace detail {

// The bytes from `from` up to `to`, both within the line; unlike substr,
// checks nothing.
constexpr std::string_view slice(std::string_view line, std::size_t from, std::size_t to) noexcept {
  return {line.data() + from, to - from};
}

// Whether `bytes` stand in `line` at `position`. A plain loop rather than
// memcmp: the literals are a few bytes long and known at compile time.
constexpr bool standsAt(std::string_view line, std::size_t position,
                        std::string_view bytes) noexcept {
  if (line.size() - position < bytes.size()) return false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (line[position + i] != bytes[i]) return false;
  }
  return true;
}

// Where the longest run of bytes of a class that starts at `position` ends.
// Description bytes and letters form the long runs of a line and are
// scanned a word at a time. (A plain if: the compiler folds the comparison
// of function addresses, which some sanitizer builds reject as a constant
// expression.)
template <bool (*Member)(unsigned char)>
constexpr std::size_t runEnd(std::string_view line, std::size_t position) noexcept {
  if (Member == &isDescriptionByte) return descriptionRunEnd(line, position);
  if (Member == &isLetterByte) return letterRunEnd(line, position);
  while (position < line.size() && Member(static_cast<unsigned char>(line[position]))) ++position;
  return position;
}

}  // namespace detail

/// An exact literal: consumes its bytes when the line holds them at the
/// position, and otherwise fails without consuming, having found as many
/// bytes as the literal is long (fewer where the line ends sooner). `item`
/// must be a literal. Its value is the matched bytes; it leaves no hints.
constexpr auto literal(Expected item) {
  return [item](std::string_view line, std::size_t position) {
    const std::string_view bytes = expectedText(item);
    if (detail::standsAt(line, position, bytes))
      return success(true, detail::slice(line, position, position + bytes.size()),
                     position + bytes.size(), {});
    return failure<std::string_view>(false, failureAt(line, position, bytes.size(), HintSet{item}));
  };
}

/// The longest run of bytes of a class, possibly empty; never fails. Its
/// value is the run. It leaves `labels` as hints whether or not it consumed:
/// the label of a labelled run, nothing for an unlabelled one.
template <bool (*Member)(unsigned char)>
constexpr auto byteRun(HintSet labels = {}) {
  return [labels](std::string_view line, std::size_t position) {
    const std::size_t end = detail::runEnd<Member>(line, position);
    return success(end > position, detail::slice(line, position, end), end, labels);
  };
}

/// The longest run of bytes of a class, at least one byte; fails without
/// consuming, expecting `labels`, when no such byte stands at the position.
template <bool (*Member)(unsigned char)>
constexpr auto nonEmptyByteRun(HintSet labels = {}) {
  return [labels](std::string_view line, std::size_t position) {
    const std::size_t end = detail::runEnd<Member>(line, position);
    if (end == position)
      return failure<std::string_view>(false, failureAt(line, position, 1, labels));
    return success(true, detail::slice(line, position, end), end, labels);
  };
}

/// `first`, then `second` where `first` stopped; the value is
/// `combine(first's value, second's value)`. The hints of `first` stay
/// pending until `second` consumes: they join `second`'s hints when it
/// succeeds without consuming and its expected set when it fails so. The
/// whole consumes when either part did.
template <class First, class Second, class Combine>
constexpr auto sequence(First first, Second second, Combine combine) {
  return [first, second, combine](std::string_view line, std::size_t position) {
    using Value = std::invoke_result_t<const Combine&, PieceValue<First>, PieceValue<Second>>;
    auto a = first(line, position);
    if (!succeeded(a.kind)) return failure<Value>(consumed(a.kind), a.failure);
    auto b = second(line, a.position);
    const bool aConsumed = a.kind == OutcomeKind::ConsumedOk;
    switch (b.kind) {
      case OutcomeKind::ConsumedOk:
        return success<Value>(true, combine(std::move(a.value), std::move(b.value)), b.position,
                              b.hints);
      case OutcomeKind::EmptyOk:
        return success<Value>(aConsumed, combine(std::move(a.value), std::move(b.value)),
                              b.position, a.hints | b.hints);
      case OutcomeKind::ConsumedError:
        return failure<Value>(true, b.failure);
      case OutcomeKind::EmptyError:
        break;
    }
    Failure failed = b.failure;
    failed.expected = failed.expected | a.hints;
    return failure<Value>(aConsumed, failed);
  };
}

/// Combining functions for sequence.
inline constexpr auto keepFirst = [](auto first, auto) { return first; };
inline constexpr auto keepSecond = [](auto, auto second) { return second; };
inline constexpr auto keepNeither = [](auto, auto) { return std::monostate{}; };

/// `piece` with its value passed through `transform`; kind, position and
/// hints are unchanged.
template <class Piece, class Transform>
constexpr auto mapValue(Piece piece, Transform transform) {
  return [piece, transform](std::string_view line, std::size_t position) {
    using Value = std::invoke_result_t<const Transform&, PieceValue<Piece>>;
    auto a = piece(line, position);
    if (!succeeded(a.kind)) return failure<Value>(consumed(a.kind), a.failure);
    return Outcome<Value>{a.kind, a.position, a.hints, Failure{}, transform(std::move(a.value))};
  };
}

/// `first`, or `second` at the same position when `first` failed without
/// consuming. A failure after consuming is never retried. When both fail
/// their failures merge; when `second` succeeds without consuming, the
/// expected set of `first`'s failure joins its hints if that failure lies
/// at the position.
template <class First, class Second>
constexpr auto choice(First first, Second second) {
  static_assert(std::is_same_v<PieceValue<First>, PieceValue<Second>>,
                "the alternatives of a choice yield values of one type");
  return [first, second](std::string_view line, std::size_t position) {
    auto a = first(line, position);
    if (a.kind != OutcomeKind::EmptyError) return a;
    auto b = second(line, position);
    switch (b.kind) {
      case OutcomeKind::ConsumedOk:
        break;
      case OutcomeKind::EmptyOk:
        if (a.failure.offset == position) b.hints = b.hints | a.failure.expected;
        break;
      case OutcomeKind::ConsumedError:
      case OutcomeKind::EmptyError:
        b.failure = mergeFailures(b.failure, a.failure);
        b.position = b.failure.offset;
        break;
    }
    return b;
  };
}

/// `piece`, or no value when it fails without consuming; then the failure's
/// expected set becomes the hints if the failure lies at the position.
template <class Piece>
constexpr auto optional(Piece piece) {
  return [piece](std::string_view line, std::size_t position) {
    using Value = std::optional<PieceValue<Piece>>;
    auto a = piece(line, position);
    switch (a.kind) {
      case OutcomeKind::ConsumedOk:
      case OutcomeKind::EmptyOk:
        return Outcome<Value>{a.kind, a.position, a.hints, Failure{}, Value(std::move(a.value))};
      case OutcomeKind::ConsumedError:
        return failure<Value>(true, a.failure);
      case OutcomeKind::EmptyError:
        break;
    }
    const HintSet hints = a.failure.offset == position ? a.failure.expected : HintSet{};
    return success<Value>(false, Value{}, position, hints);
  };
}

/// Zero or more `piece`, handing each value to `collect` in order; the value
/// is how many there were. Stops quietly at the first attempt that fails
/// without consuming, whose expected set then joins the hints of the last
/// attempt if it lies where the repetition stopped; fails at the first
/// attempt that fails after consuming. `piece` must consume whenever it
/// succeeds; a success without consuming ends the repetition, uncollected.
template <class Piece, class Collect>
constexpr auto many(Piece piece, Collect collect) {
  return [piece, collect](std::string_view line, std::size_t position) {
    std::size_t count = 0;
    std::size_t at = position;
    HintSet pending;
    for (;;) {
      auto a = piece(line, at);
      switch (a.kind) {
        case OutcomeKind::ConsumedOk:
          collect(std::move(a.value));
          ++count;
          at = a.position;
          pending = a.hints;
          continue;
        case OutcomeKind::ConsumedError:
          return failure<std::size_t>(true, a.failure);
        case OutcomeKind::EmptyOk:
          pending = pending | a.hints;
          break;
        case OutcomeKind::EmptyError:
          if (a.failure.offset == at) pending = pending | a.failure.expected;
          break;
      }
      return success(count > 0, count, at, pending);
    }
  };
}

/// `piece` named by `name`: a failure without consuming expects only the
/// label, whatever the piece itself expected; a success without consuming
/// that left hints leaves the label instead. Consuming outcomes are unchanged.
template <class Piece>
constexpr auto label(Expected name, Piece piece) {
  return [name, piece](std::string_view line, std::size_t position) {
    auto a = piece(line, position);
    if (a.kind == OutcomeKind::EmptyError) a.failure.expected = HintSet{name};
    if (a.kind == OutcomeKind::EmptyOk && !a.hints.empty()) a.hints = HintSet{name};
    return a;
  };
}

/// An outcome in owning form, for callers off the hot path: the value or the
/// failure as a TrivialError, and the hints as ErrorItems. On failure,
/// `position` is the failure's offset and `hints` is empty.
template <class T>
struct OwnedOutcome {
  OutcomeKind kind = OutcomeKind::EmptyError;
  std::variant<T, TrivialError> result;
  std::size_t position = 0;
  std::set<ErrorItem> hints;

  friend bool operator==(const OwnedOutcome&, const OwnedOutcome&) = default;
};

/// The owning form of an outcome of a piece run on `line`, the value passed
/// through `own`.
template <class T, class Own>
auto toOwnedOutcome(std::string_view line, const Outcome<T>& outcome, Own own)
    -> OwnedOutcome<std::invoke_result_t<const Own&, const T&>> {
  using Value = std::invoke_result_t<const Own&, const T&>;
  if (!succeeded(outcome.kind))
    return {outcome.kind, toTrivialError(line, outcome.failure), outcome.failure.offset, {}};
  return {outcome.kind,
          std::variant<Value, TrivialError>(std::in_place_index<0>, own(outcome.value)),
          outcome.position, toErrorItems(outcome.hints)};
}

}  // namespace taskary::parse
