#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "SearchIndex.h"

namespace taskary {
namespace {

std::vector<std::size_t> positions(const Postings& postings) {
  std::vector<std::size_t> out;
  postings.forEach([&out](std::size_t position) { out.push_back(position); });
  return out;
}

TEST(Postings, KeepsAscendingPositionsAcrossWideGapsAndIgnoresARepeat) {
  Postings postings;
  const std::vector<std::size_t> added = {0, 0, 1, 127, 128, 300, 300, 70000, 1ULL << 40};
  for (std::size_t position : added) postings.add(position);
  const std::vector<std::size_t> expected = {0, 1, 127, 128, 300, 70000, 1ULL << 40};
  EXPECT_EQ(positions(postings), expected);
  EXPECT_EQ(postings.size(), expected.size());
}

// The distinct words of the index, each as "folded bytes: positions".
std::vector<std::string> dictionary(const SearchIndex& index) {
  std::vector<std::string> out;
  for (std::size_t id = 0; id < index.wordCount(); ++id) {
    std::string entry = index.word(id).bytes + ":";
    for (std::size_t position : positions(index.postings(id)))
      entry += " " + std::to_string(position);
    out.push_back(entry);
  }
  return out;
}

TEST(SearchIndex, FoldsCaseListsEachItemOnceAndSkipsPiecesWithOtherBytes) {
  ItemTable table;
  table.append(Index{0}, "The the THE x1 a-b \xC0t\xE0", {});
  table.append(Index{1}, "abcdefghij ABCDEFGHIK abcdefgh", {});
  table.append(Index{2}, "\t abcdefghijabcdefghij abcdefghijabcdefghik ", {});
  SearchIndex index;
  index.catchUp(table);
  const std::vector<std::string> expected = {
      "the: 0",
      "\xE0t\xE0: 0",
      "abcdefghij: 1",
      "abcdefghik: 1",
      "abcdefgh: 1",
      "abcdefghijabcdefghij: 2",
      "abcdefghijabcdefghik: 2",
  };
  EXPECT_EQ(dictionary(index), expected);
}

TEST(SearchIndex, FindsEveryWordAgainAfterGrowingAndCatchingUpInSteps) {
  ItemTable table;
  SearchIndex index;
  std::vector<std::string> words;
  for (int i = 0; i < 3000; ++i) {
    std::string word;
    for (int n = i + 1; n > 0; n /= 26) word += static_cast<char>('a' + n % 26);
    if (i % 2 == 1) word += "suffixpastwordsize";
    words.push_back(word);
    const std::string description = word + " " + words[static_cast<std::size_t>(i) / 2];
    table.append(Index{static_cast<std::uint64_t>(i)}, description, {});
    if (i % 1000 == 0) index.catchUp(table);
  }
  index.catchUp(table);
  ASSERT_EQ(index.wordCount(), words.size());
  for (std::size_t id = 0; id < words.size(); ++id) {
    ASSERT_EQ(index.word(id).bytes, words[id]);
    std::vector<std::size_t> expected = {id};
    if (2 * id + 1 < words.size() && id != 0) expected = {id, 2 * id, 2 * id + 1};
    if (id == 0) expected = {0, 1};
    EXPECT_EQ(positions(index.postings(id)), expected) << words[id];
  }
}

TEST(SearchIndex, SummarisesTags) {
  ItemTable table;
  const std::vector<std::string_view> tags = {"ab", "C"};
  table.append(Index{0}, "x", tags);
  table.append(Index{1}, "x", {});
  SearchIndex index;
  index.catchUp(table);
  EXPECT_EQ(index.tagMask(0), foldedMask("abc"));
  EXPECT_EQ(index.tagMask(1), 0U);
}

}  // namespace
}  // namespace taskary
