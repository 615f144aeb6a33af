// The outcome of one performed query and its answer bytes.

#pragma once

#include <string>
#include <variant>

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

/// Appends the answer to `out`, without a final line feed: the index for
/// Added, "done" for Done, and for Found the count, " item(s) found" and one
/// line per item. Bytes of descriptions and tags are copied unchanged.
void appendBytestring(std::string& out, const QueryResult& result);

/// The answer as one byte string, without a final line feed.
std::string toBytestring(const QueryResult& result);

// Text forms: "Added 3", "Done", "Found [...]".
void appendTextForm(std::string& out, const Added& result, int precedence);
void appendTextForm(std::string& out, const Done& result, int precedence);
void appendTextForm(std::string& out, const Found& result, int precedence);
void appendTextForm(std::string& out, const QueryResult& result, int precedence);

}  // namespace taskary
