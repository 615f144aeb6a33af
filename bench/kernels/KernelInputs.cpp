/*
 * Makes kernel inputs from a QueryMaker of seed 1. ItemInputs keeps the strings it copies and the
 * tag views into them side by side, while makeSearchWords asks for items first and searches
 * afterwards.
 */
#include "KernelInputs.h"

#include <numeric>

#include "QueryMaker.h"
#include "Vocabulary.h"

namespace taskary::bench {

ItemInputs::ItemInputs(std::size_t count) {
  QueryMaker maker(1);
  descriptions_.reserve(count);
  tags_.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const ItemText& item = maker.nextItem();
    descriptions_.push_back(item.description);
    tags_.push_back(item.tags);
  }
  // Only now that no string moves any more.
  tagViews_.reserve(count);
  for (const std::vector<std::string>& tags : tags_)
    tagViews_.emplace_back(tags.begin(), tags.end());
}

std::size_t ItemInputs::descriptionBytes() const noexcept {
  return std::accumulate(descriptions_.begin(), descriptions_.end(), std::size_t{0},
                         [](std::size_t sum, const std::string& d) { return sum + d.size(); });
}

std::vector<std::string> makeSearchWords(std::size_t items, std::size_t count) {
  QueryMaker maker(1);
  // The items themselves are dropped; making them advances the maker, so that the searches come
  // after the items ItemInputs would hold.
  for (std::size_t i = 0; i < items; ++i) maker.nextItem();
  std::vector<std::string> words;
  for (std::size_t i = 0; i < count; ++i) {
    const SearchText& search = maker.nextSearch();
    // One search can add several words, so the length of the result need not equal count.
    words.insert(words.end(), search.words.begin(), search.words.end());
  }
  return words;
}

std::vector<std::string> vocabularyWords() {
  return buildVocabulary().words;
}

}  // namespace taskary::bench
