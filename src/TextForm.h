// The debug text form of values: a one-line rendering that reads like the
// construction of the value, made of constructor names, record field names
// and literals.
//
// Every type with a text form provides
//
//   void appendTextForm(std::string& out, const T& value, int precedence);
//
// found by overload resolution or argument-dependent lookup. The precedence
// (0 to 11) says how tightly the surrounding text binds and so whether the
// value is put in parentheses: 0 at the top, for record fields, list
// elements and pair components; 6 for the operands of " :| "; 11 for the
// fields of a constructor application. Every character of a text form lies
// in 20 to 7E: whatever else appears inside a literal is escaped.

#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace taskary {

inline constexpr int kTopPrecedence = 0;
/// The precedence of the operands of the non-empty-list separator " :| ".
inline constexpr int kNonEmptyOperandPrecedence = 6;
/// The precedence of a field of a constructor application.
inline constexpr int kApplicationPrecedence = 11;

/// A list that cannot be empty: a first element and the further ones.
template <class T>
struct NonEmpty {
  T head;
  std::vector<T> tail;

  friend bool operator==(const NonEmpty&, const NonEmpty&) = default;
};

/// A character string or a byte string as a string literal: in double
/// quotes, each byte the character of the same code, escaped where needed.
void appendTextForm(std::string& out, std::string_view chars, int precedence);
/// A character literal, in single quotes.
void appendTextForm(std::string& out, char c, int precedence);
/// Decimal digits.
void appendTextForm(std::string& out, std::uint64_t n, int precedence);
/// Decimal digits with a leading "-" when negative; a negative number is
/// put in parentheses at precedence 7 or more.
void appendTextForm(std::string& out, std::int64_t n, int precedence);
/// A byte value, as the signed integer of the same value.
void appendTextForm(std::string& out, std::uint8_t byte, int precedence);

template <class T>
void appendTextForm(std::string& out, const std::vector<T>& list, int precedence);
template <class T>
void appendTextForm(std::string& out, const NonEmpty<T>& list, int precedence);
template <class T>
void appendTextForm(std::string& out, const std::optional<T>& value, int precedence);
template <class T, class Compare>
void appendTextForm(std::string& out, const std::set<T, Compare>& set, int precedence);
template <class K, class V, class Compare>
void appendTextForm(std::string& out, const std::map<K, V, Compare>& map, int precedence);
template <class A, class B>
void appendTextForm(std::string& out, const std::pair<A, B>& pair, int precedence);

/// Writes a constructor application: its name, then a blank and each field
/// at precedence 11; the whole in parentheses at precedence 11 or more,
/// unless the constructor has no fields, which never takes them.
///
///   ConstructorForm(out, precedence, "Add").field(description).field(tags).end();
class ConstructorForm {
 public:
  ConstructorForm(std::string& out, int precedence, std::string_view name)
      : out_(out), name_(name), parenthesised_(precedence >= kApplicationPrecedence) {}

  template <class T>
  ConstructorForm& field(const T& value) {
    if (!started_) start();
    out_ += ' ';
    appendTextForm(out_, value, kApplicationPrecedence);
    return *this;
  }

  void end() {
    if (!started_) {
      out_ += name_;
    } else if (parenthesised_) {
      out_ += ')';
    }
  }

 private:
  void start() {
    started_ = true;
    if (parenthesised_) out_ += '(';
    out_ += name_;
  }

  std::string& out_;
  std::string_view name_;
  bool parenthesised_;
  bool started_ = false;
};

/// Writes a record: its name, " {", each field as name " = " value at
/// precedence 0, separated by ", ", then "}"; the whole in parentheses at
/// precedence 11 or more.
///
///   RecordForm(out, precedence, "Tag").field("getTag", bytes).end();
class RecordForm {
 public:
  RecordForm(std::string& out, int precedence, std::string_view name)
      : out_(out), parenthesised_(precedence >= kApplicationPrecedence) {
    if (parenthesised_) out_ += '(';
    out_ += name;
    out_ += " {";
  }

  template <class T>
  RecordForm& field(std::string_view name, const T& value) {
    if (!first_) out_ += ", ";
    first_ = false;
    out_ += name;
    out_ += " = ";
    appendTextForm(out_, value, kTopPrecedence);
    return *this;
  }

  void end() {
    out_ += '}';
    if (parenthesised_) out_ += ')';
  }

 private:
  std::string& out_;
  bool parenthesised_;
  bool first_ = true;
};

/// Appends "[", the elements at precedence 0 separated by ",", and "]".
template <class Range>
void appendListForm(std::string& out, const Range& elements) {
  out += '[';
  bool first = true;
  for (const auto& element : elements) {
    if (!first) out += ',';
    first = false;
    appendTextForm(out, element, kTopPrecedence);
  }
  out += ']';
}

// A sequence of characters is a string literal; any other sequence takes
// the list form.
template <class T>
void appendTextForm(std::string& out, const std::vector<T>& list, int precedence) {
  if constexpr (std::is_same_v<T, char>) {
    appendTextForm(out, std::string_view(list.data(), list.size()), precedence);
  } else {
    appendListForm(out, list);
  }
}

template <class T>
void appendTextForm(std::string& out, const NonEmpty<T>& list, int precedence) {
  const bool parenthesised = precedence >= kNonEmptyOperandPrecedence;
  if (parenthesised) out += '(';
  appendTextForm(out, list.head, kNonEmptyOperandPrecedence);
  out += " :| ";
  appendTextForm(out, list.tail, kTopPrecedence);
  if (parenthesised) out += ')';
}

template <class T>
void appendTextForm(std::string& out, const std::optional<T>& value, int precedence) {
  if (!value) {
    out += "Nothing";
    return;
  }
  ConstructorForm(out, precedence, "Just").field(*value).end();
}

/// Appends an ordered collection as "fromList " and the list form of its
/// elements in ascending order; in parentheses at precedence 11 or more.
template <class Range>
void appendFromListForm(std::string& out, const Range& ascending, int precedence) {
  const bool parenthesised = precedence >= kApplicationPrecedence;
  if (parenthesised) out += '(';
  out += "fromList ";
  appendListForm(out, ascending);
  if (parenthesised) out += ')';
}

template <class T, class Compare>
void appendTextForm(std::string& out, const std::set<T, Compare>& set, int precedence) {
  appendFromListForm(out, set, precedence);
}

// Each entry shows as the pair of its key and its value.
template <class K, class V, class Compare>
void appendTextForm(std::string& out, const std::map<K, V, Compare>& map, int precedence) {
  appendFromListForm(out, map, precedence);
}

template <class A, class B>
void appendTextForm(std::string& out, const std::pair<A, B>& pair, int /*precedence*/) {
  out += '(';
  appendTextForm(out, pair.first, kTopPrecedence);
  out += ',';
  appendTextForm(out, pair.second, kTopPrecedence);
  out += ')';
}

/// The text form of `value` at `precedence`.
template <class T>
std::string textFormPrec(int precedence, const T& value) {
  std::string out;
  appendTextForm(out, value, precedence);
  return out;
}

/// The text form of `value` at the top precedence.
template <class T>
std::string textForm(const T& value) {
  return textFormPrec(kTopPrecedence, value);
}

/// The text form of a sequence: the list form, or a string literal for
/// characters.
template <class T>
std::string textFormList(const std::vector<T>& values) {
  return textFormPrec(kTopPrecedence, values);
}

}  // namespace taskary
