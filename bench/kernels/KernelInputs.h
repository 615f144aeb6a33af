// Realistic inputs shared by the kernels: the items and searches that the
// workloads are made of, built once per run.

#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace taskary::bench {

/// The items that an add workload of seed 1 begins with, as add takes them.
class ItemInputs {
 public:
  explicit ItemInputs(std::size_t count);
  // The tag views point into this object.
  ItemInputs(const ItemInputs&) = delete;
  ItemInputs& operator=(const ItemInputs&) = delete;

  std::size_t size() const noexcept { return descriptions_.size(); }
  std::string_view description(std::size_t i) const noexcept { return descriptions_[i]; }
  std::span<const std::string_view> tags(std::size_t i) const noexcept { return tagViews_[i]; }
  /// Bytes of all descriptions together.
  std::size_t descriptionBytes() const noexcept;

 private:
  std::vector<std::string> descriptions_;
  std::vector<std::vector<std::string>> tags_;
  std::vector<std::vector<std::string_view>> tagViews_;
};

/// The words of `count` searches made over `items` items.
std::vector<std::string> makeSearchWords(std::size_t items, std::size_t count);

/// The vocabulary's words, most frequent first.
std::vector<std::string> vocabularyWords();

}  // namespace taskary::bench
