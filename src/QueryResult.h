// The outcome of one performed query and its answer bytes.

#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "Decimal.h"
#include "TodoItemList.h"
#include "Types.h"

namespace taskary {

/// The index that add gave the new item.
struct Added {
  Index index;
  friend bool operator==(const Added&, const Added&) = default;
};

/// done was performed.
struct Done {
  friend bool operator==(const Done&, const Done&) = default;
};

/// The items that search returned, in its order.
struct Found {
  TodoItemList items;
  friend bool operator==(const Found&, const Found&) = default;
};

using QueryResult = std::variant<Added, Done, Found>;

/// Hands the bytes of the answer, in order and without a final line feed,
/// to `out.append(std::string_view)`: the index for Added, "done" for
/// Done, and for Found the count, " item(s) found" and one line per item.
/// Bytes of descriptions and tags are copied unchanged.
template <class Out>
void emitBytestring(Out& out, const QueryResult& result);

namespace detail {

// Hands over the digits of `value`, written in place where `out` gives
// room: digits written aside and then copied were read back before all
// their stores had landed.
template <class Out>
void emitDecimal(Out& out, std::uint64_t value) {
  if constexpr (requires { out.room(std::size_t{0}); }) {
    if (const std::span<char> room = out.room(kMaxDecimalDigits); !room.empty()) {
      out.wrote(writeDecimal(room.data(), value));
      return;
    }
  }
  char digits[kMaxDecimalDigits];
  out.append(std::string_view(digits, writeDecimal(digits, value)));
}

}  // namespace detail

/// The answer of an add query that gave `index`, as emitBytestring hands
/// it over.
template <class Out>
void emitAdded(Out& out, Index index) {
  detail::emitDecimal(out, index.getIndex());
}

template <class Out>
void emitBytestring(Out& out, const QueryResult& result) {
  if (const Added* added = std::get_if<Added>(&result)) {
    emitAdded(out, added->index);
  } else if (const Found* found = std::get_if<Found>(&result)) {
    detail::emitDecimal(out, found->items.size());
    out.append(" item(s) found");
    found->items.appendAnswerLines(out);
  } else {
    out.append("done");
  }
}

/// Appends the answer to `out`, without a final line feed.
void appendBytestring(std::string& out, const QueryResult& result);

/// The answer as one byte string, without a final line feed.
std::string toBytestring(const QueryResult& result);

// Text forms: "Added 3", "Done", "Found [...]".
void appendTextForm(std::string& out, const Added& result, int precedence);
void appendTextForm(std::string& out, const Done& result, int precedence);
void appendTextForm(std::string& out, const Found& result, int precedence);
void appendTextForm(std::string& out, const QueryResult& result, int precedence);

}  // namespace taskary
