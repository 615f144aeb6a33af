// One parsed query line, and the parser that turns a line into one.
//
// A line is an add query (keyword "add", a quoted description, tags), a
// done query ("done" and an item number) or a search query ("search",
// words and tags). The keyword must open the line; whatever follows a
// complete query is ignored. There is one grammar: it yields views into the
// line (parseQueryView, for the query loop), and the owning queryParser
// runs the same grammar and copies the result out.

#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ParseError.h"
#include "Parser.h"
#include "Types.h"

namespace taskary {

/// Add an item with these description bytes and these tags.
struct Add {
  Description description;
  std::vector<Tag> tags;

  friend bool operator==(const Add&, const Add&) = default;
};

/// Mark the item with this index done.
struct MakeDone {
  Index index;

  friend bool operator==(const MakeDone&, const MakeDone&) = default;
};

/// List the items that match these words and tags.
struct Search {
  SearchParams params;

  friend bool operator==(const Search&, const Search&) = default;
};

using Query = std::variant<Add, MakeDone, Search>;

/// An add query as views: the description into the line, the tags into the
/// caller's tag list.
struct AddView {
  std::string_view description;
  std::span<const std::string_view> tags;
};

using QueryView = std::variant<AddView, MakeDone, Search>;

/// Parses one query line (without its line feed) from offset 0. On success
/// the views point into `line` and into `tagScratch`, which is cleared and
/// reused so that a run allocates nothing per add line. Fails with the
/// record of the first place where the line cannot go on.
std::variant<QueryView, TrivialError> parseQueryView(std::string_view line,
                                                     std::vector<std::string_view>& tagScratch);

/// The same grammar in owning form, run on the whole line from offset 0:
/// the outcome kind, the Query or the failure, the position reached and the
/// hints left. Never ends EmptyOk.
parse::OwnedOutcome<Query> queryParser(std::string_view line);

/// The owning Query of a view.
Query toQuery(const QueryView& view);

/// "Add (Description {...}) [Tag {...},...]".
void appendTextForm(std::string& out, const Add& query, int precedence);
/// "MakeDone 5".
void appendTextForm(std::string& out, const MakeDone& query, int precedence);
/// "Search (SearchParams {...})".
void appendTextForm(std::string& out, const Search& query, int precedence);
/// The text form of whichever query it holds.
void appendTextForm(std::string& out, const Query& query, int precedence);

}  // namespace taskary
