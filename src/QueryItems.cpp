/*
 * Reads search items one by one and copies each into the word or tag list, so the result outlives
 * the line.
 */
#include "QueryItems.h"

#include <string>
#include <utility>

namespace taskary::parse {

Outcome<SearchParams> searchItemListParser(std::string_view line, std::size_t position) {
  SearchParams params;
  const auto items = many(followedByWhiteSpace(searchItemParser), [&params](SearchItem item) {
    if (item.kind == SearchItem::Kind::Word) {
      params.spWords.emplace_back(std::string(item.bytes));
    } else {
      params.spTags.emplace_back(std::string(item.bytes));
    }
  });
  const Outcome<std::size_t> read = items(line, position);
  // Words gathered before a bare "#" are dropped with `params`; whether input was consumed carries
  // over.
  if (!succeeded(read.kind)) return failure<SearchParams>(consumed(read.kind), read.failure);
  return {read.kind, read.position, read.hints, Failure{}, std::move(params)};
}

}  // namespace taskary::parse
