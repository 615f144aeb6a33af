/*
 * Steps an Index within its bounds, views tags without copying their bytes, and writes the value
 * types as text, where a record's fields may be records themselves. It also supplies the
 * searchLater that a store inherits unless it overrides it.
 */
#include "Types.h"

#include <stdexcept>

#include "Decimal.h"
#include "PendingSearch.h"
#include "TextForm.h"

namespace taskary {

Index nextIndex(Index index) {
  // Tested before the addition, since unsigned arithmetic would wrap UINT64_MAX + 1 to 0, an index
  // already in range.
  if (index == greatestIndex)
    throw std::out_of_range("nextIndex: the greatest Index has no successor");
  return Index{index.getIndex() + 1};
}

Index previousIndex(Index index) {
  // Without this test 0 - 1 would wrap to UINT64_MAX, which is greatestIndex.
  if (index == leastIndex)
    throw std::out_of_range("previousIndex: the least Index has no predecessor");
  return Index{index.getIndex() - 1};
}

std::vector<std::string_view> tagViews(const std::vector<Tag>& tags) {
  std::vector<std::string_view> views;
  views.reserve(tags.size());
  // The loop binds by reference because each view points into the caller's own string; a copied
  // Tag would leave it dangling.
  for (const Tag& tag : tags) views.emplace_back(tag.getTag());
  return views;
}

void appendTextForm(std::string& out, Index index, int /*precedence*/) {
  appendDecimal(out, index.getIndex());
}

void appendTextForm(std::string& out, const Description& description, int precedence) {
  RecordForm(out, precedence, "Description")
      .field("getDescription", description.getDescription())
      .end();
}

void appendTextForm(std::string& out, const Tag& tag, int precedence) {
  RecordForm(out, precedence, "Tag").field("getTag", tag.getTag()).end();
}

void appendTextForm(std::string& out, const SearchWord& word, int precedence) {
  RecordForm(out, precedence, "SearchWord").field("getSearchWord", word.getSearchWord()).end();
}

void appendTextForm(std::string& out, const SearchParams& params, int precedence) {
  RecordForm(out, precedence, "SearchParams")
      .field("spWords", params.spWords)
      .field("spTags", params.spTags)
      .end();
}

void appendTextForm(std::string& out, const TodoItem& item, int precedence) {
  RecordForm(out, precedence, "TodoItem")
      .field("tiIndex", item.tiIndex)
      .field("tiDescription", item.tiDescription)
      .field("tiTags", item.tiTags)
      .end();
}

PendingSearch MonadTaskary::searchLater(const SearchParams& params) {
  // The virtual search call runs the derived store's search to completion before returning, so
  // later calls cannot change which items were found.
  return PendingSearch::found(search(params));
}

}  // namespace taskary
