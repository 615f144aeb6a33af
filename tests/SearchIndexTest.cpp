#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "SearchIndex.h"
#include "Todo.h"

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

// The distinct words of the index, each as "folded bytes: positions",
// sorted: the index keeps them in no particular order.
std::vector<std::string> dictionary(const SearchIndex& index) {
  std::vector<std::string> out;
  index.forEachWord([&out](const SearchIndex::Word& word, const Postings& postings) {
    std::string entry = word.bytes + ":";
    for (std::size_t position : positions(postings)) entry += " " + std::to_string(position);
    out.push_back(entry);
  });
  std::sort(out.begin(), out.end());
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
      "abcdefgh: 1",
      "abcdefghij: 1",
      "abcdefghijabcdefghij: 2",
      "abcdefghijabcdefghik: 2",
      "abcdefghik: 1",
      "the: 0",
      "\xE0t\xE0: 0",
  };
  EXPECT_EQ(dictionary(index), expected);
}

// The index reads the same words as a search does: pieces between white
// space (A0 and 09 to 0D too) made of letters only (not D7 or F7).
TEST(SearchIndex, ReadsTheWordsThatASearchReads) {
  const std::vector<std::string> descriptions = {
      "a\xA0" "b\tc\nd\x0B" "e\x0C" "f\rg  h",
      "x\xD7y p\xF7q \xD8\xF6\xF8\xFF \xAA\xB5\xBA",
      "ab1 1ab a1b ab cd! !cd \x80z z\xA1",
      "  ", "", "\xC0\xDE\xDF MiXeD",
  };
  ItemTable table;
  std::vector<std::string> expected;
  for (std::size_t position = 0; position < descriptions.size(); ++position) {
    table.append(Index{position}, descriptions[position], {});
    std::vector<std::string> words;
    anyDescriptionWord(descriptions[position], [&words](std::string_view word) {
      std::string folded;
      for (const char c : word) folded += static_cast<char>(lowerByte(static_cast<unsigned char>(c)));
      words.push_back(folded);
      return false;
    });
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    for (const std::string& word : words) expected.push_back(word + ": " + std::to_string(position));
  }
  std::sort(expected.begin(), expected.end());
  SearchIndex index;
  index.catchUp(table);
  EXPECT_EQ(dictionary(index), expected);
}

// Item i holds word i and word i / 2, so word k is in items k, 2k and
// 2k + 1. Indexed in one go, many items are shared among threads; indexed
// in steps, the dictionary grows between them. Both give every word its
// items.
TEST(SearchIndex, FindsEveryWordWhetherIndexedInOneGoOrInSteps) {
  ItemTable table;
  SearchIndex inSteps;
  std::vector<std::string> words;
  constexpr int kItems = 60000;
  for (int i = 0; i < kItems; ++i) {
    std::string word;
    for (int n = i + 1; n > 0; n /= 26) word += static_cast<char>('a' + n % 26);
    if (i % 2 == 1) word += "suffixpastwordsize";
    words.push_back(word);
    const std::string description = word + " " + words[static_cast<std::size_t>(i) / 2];
    table.append(Index{static_cast<std::uint64_t>(i)}, description, {});
    if (i % 1000 == 0) inSteps.catchUp(table);
  }
  inSteps.catchUp(table);
  SearchIndex inOneGo;
  inOneGo.catchUp(table);

  std::vector<std::string> expected;
  for (std::size_t k = 0; k < words.size(); ++k) {
    std::string entry = words[k] + ": " + std::to_string(k);
    if (k == 0) entry += " 1";
    if (k != 0 && 2 * k + 1 < words.size())
      entry += " " + std::to_string(2 * k) + " " + std::to_string(2 * k + 1);
    expected.push_back(entry);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_TRUE(dictionary(inSteps) == expected);
  EXPECT_TRUE(dictionary(inOneGo) == expected);
}

// Descriptions of every length up to past the longest read from masks,
// their words at every place and of every length, so that words that run
// across the blocks of sixteen bytes, or to the end, are found whole.
TEST(SearchIndex, FindsWordsOfDescriptionsOfEveryLength) {
  const std::string pieces[] = {"ab", "Q", "xyzzyXYZZYxyzzy", "c\xDF", "\xC9t\xE9", "1a", "\xF7"};
  ItemTable table;
  std::vector<std::string> expected;
  std::uint64_t position = 0;
  for (std::size_t size = 0; size <= 80; ++size) {
    for (std::size_t shift = 0; shift < 7; ++shift) {
      std::string description;
      for (std::size_t i = shift; description.size() < size; ++i) {
        description += pieces[i % 7];
        description += (i % 3 == 0) ? "\t" : " ";
      }
      description.resize(size);
      table.append(Index{position}, description, {});
      std::vector<std::string> words;
      anyDescriptionWord(description, [&words](std::string_view word) {
        std::string folded;
        for (const char c : word)
          folded += static_cast<char>(lowerByte(static_cast<unsigned char>(c)));
        words.push_back(folded);
        return false;
      });
      std::sort(words.begin(), words.end());
      words.erase(std::unique(words.begin(), words.end()), words.end());
      for (const std::string& word : words)
        expected.push_back(word + ": " + std::to_string(position));
      ++position;
    }
  }
  // Each word once, with its positions ascending.
  std::map<std::string, std::string> byWord;
  for (const std::string& entry : expected) {
    const std::size_t colon = entry.find(':');
    std::string& positions = byWord[entry.substr(0, colon)];
    positions += entry.substr(colon + 1);
  }
  std::vector<std::string> merged;
  for (const auto& [word, positions] : byWord) merged.push_back(word + ":" + positions);
  SearchIndex index;
  index.catchUp(table);
  EXPECT_EQ(dictionary(index), merged);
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

// Enough items for the tag masks to be found on several threads at once,
// most masks met before and some new, in steps and in one go.
TEST(SearchIndex, SummarisesTheTagsOfEveryItemWhetherIndexedInOneGoOrInSteps) {
  const std::string names[] = {"home", "Work", "shop", "x", "\xC9t\xE9", "urgent", "q1"};
  ItemTable table;
  std::vector<std::uint64_t> expected;
  SearchIndex inSteps;
  for (std::uint64_t i = 0; i < 40000; ++i) {
    std::vector<std::string> owned;
    for (std::uint64_t n = i % 97; n != 0; n /= 7) owned.push_back(names[n % 7]);
    // A mask of its own for some items, so that masks stay new to the end.
    if (i % 1000 == 999)
      owned.push_back(std::string(1, static_cast<char>('a' + i / 1000 % 26)) + "zz");
    const std::vector<std::string_view> tags(owned.begin(), owned.end());
    std::uint64_t mask = 0;
    for (const std::string_view tag : tags) mask |= foldedMask(tag);
    expected.push_back(mask);
    table.append(Index{i}, "x", tags);
    if (i % 7000 == 0) inSteps.catchUp(table);
  }
  inSteps.catchUp(table);
  SearchIndex inOneGo;
  inOneGo.catchUp(table);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(inSteps.tagMask(i), expected[i]) << i;
    ASSERT_EQ(inOneGo.tagMask(i), expected[i]) << i;
  }
}

// An item of words that repeat across items, some new, with a tag now and
// then, so that rounds of following meet known words, new words and tag
// masks alike.
void appendWordyItem(ItemTable& table, std::uint64_t i) {
  std::string description = "Word" + std::to_string(i % 7) + " common x" + std::to_string(i % 501);
  for (std::uint64_t n = i; n > 0; n /= 26) description += static_cast<char>('a' + n % 26);
  const std::string tag = "t" + std::string(1, static_cast<char>('a' + i % 13));
  const std::vector<std::string_view> tags = {tag};
  table.append(Index{i}, description, i % 3 == 0 ? std::span(tags) : std::span<std::string_view>());
}

void expectSameIndex(const SearchIndex& index, const ItemTable& table) {
  SearchIndex inOneGo;
  inOneGo.catchUp(table);
  EXPECT_EQ(dictionary(index), dictionary(inOneGo));
  for (std::size_t i = 0; i < table.size(); ++i)
    ASSERT_EQ(index.tagMask(i), inOneGo.tagMask(i)) << i;
}

// Following a table while items are added, with catch-ups now and then,
// indexes what an index built in one go does; before the first catch-up
// it indexes nothing.
TEST(SearchIndex, FollowsAGrowingTableOnceSearched) {
  const auto table = std::make_shared<ItemTable>();
  SearchIndex index;
  for (std::uint64_t i = 0; i < 5000; ++i) {
    appendWordyItem(*table, i);
    index.follow(table);
  }
  EXPECT_TRUE(dictionary(index).empty());
  for (std::uint64_t i = 5000; i < 60000; ++i) {
    if (i % 20000 == 0) {
      index.catchUp(*table);
      expectSameIndex(index, *table);
    }
    appendWordyItem(*table, i);
    index.follow(table);
  }
  index.catchUp(*table);
  expectSameIndex(index, *table);
}

// An index that moves, or goes, while it follows its table first lets the
// round that runs end; the round keeps the items it reads, whatever
// becomes of the store's own hold on them.
TEST(SearchIndex, MovesAndGoesWhileFollowing) {
  auto table = std::make_shared<ItemTable>();
  SearchIndex index;
  index.catchUp(*table);
  for (std::uint64_t i = 0; i < 30000; ++i) appendWordyItem(*table, i);
  index.follow(table);
  SearchIndex moved(std::move(index));
  for (std::uint64_t i = 30000; i < 40000; ++i) appendWordyItem(*table, i);
  moved.follow(table);
  SearchIndex assigned;
  assigned = std::move(moved);
  assigned.catchUp(*table);
  expectSameIndex(assigned, *table);

  for (std::uint64_t i = 40000; i < 70000; ++i) appendWordyItem(*table, i);
  assigned.follow(table);
  table.reset();
}

// An index moved from, by construction or assignment, holds nothing, and
// indexes a table afresh when next asked to.
TEST(SearchIndex, AnIndexMovedFromStartsAfresh) {
  auto table = std::make_shared<ItemTable>();
  for (std::uint64_t i = 0; i < 3000; ++i) appendWordyItem(*table, i);
  SearchIndex index;
  index.catchUp(*table);
  SearchIndex moved(std::move(index));
  EXPECT_TRUE(dictionary(index).empty());  // NOLINT(bugprone-use-after-move): it starts afresh
  index.catchUp(*table);
  expectSameIndex(index, *table);

  SearchIndex assigned;
  assigned = std::move(moved);
  EXPECT_TRUE(dictionary(moved).empty());  // NOLINT(bugprone-use-after-move): it starts afresh
  auto other = std::make_shared<ItemTable>();
  for (std::uint64_t i = 0; i < 10; ++i) appendWordyItem(*other, i + 5000);
  moved.catchUp(*other);
  expectSameIndex(moved, *other);
  expectSameIndex(assigned, *table);
}

}  // namespace
}  // namespace taskary
