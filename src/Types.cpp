#include "Types.h"

#include <stdexcept>

namespace taskary {

Index nextIndex(Index index) {
  if (index == greatestIndex)
    throw std::out_of_range("nextIndex: the greatest Index has no successor");
  return Index{index.getIndex() + 1};
}

Index previousIndex(Index index) {
  if (index == leastIndex)
    throw std::out_of_range("previousIndex: the least Index has no predecessor");
  return Index{index.getIndex() - 1};
}

std::vector<std::string_view> tagViews(const std::vector<Tag>& tags) {
  std::vector<std::string_view> views;
  views.reserve(tags.size());
  for (const Tag& tag : tags) views.emplace_back(tag.getTag());
  return views;
}

}  // namespace taskary
