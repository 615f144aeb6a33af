#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "AnswerWriter.h"
#include "MemoryStream.h"
#include "QueryResult.h"
#include "TextForm.h"
#include "Todo.h"

namespace taskary {
namespace {

using namespace std::string_literals;

std::vector<std::string> words(std::string_view description) {
  std::vector<std::string> out;
  for (const SearchWord& word : descriptionWords(description)) out.push_back(word.getSearchWord());
  return out;
}

Index addItem(Taskary& store, std::string_view description,
              std::vector<std::string_view> tags = {}) {
  return add(store, description, tags);
}

SearchParams params(std::vector<std::string> searchWords, std::vector<std::string> tags = {}) {
  SearchParams p;
  for (std::string& w : searchWords) p.spWords.emplace_back(std::move(w));
  for (std::string& t : tags) p.spTags.emplace_back(std::move(t));
  return p;
}

std::vector<std::uint64_t> indexes(const TodoItemList& items) {
  std::vector<std::uint64_t> out;
  for (const TodoItemRef item : items) out.push_back(item.tiIndex.getIndex());
  return out;
}

TEST(Subseq, Cases) {
  struct Case {
    std::string term, text;
    bool expected;
  };
  const Case cases[] = {
      {"", "", true},         {"", "milk", true},
      {"a", "", false},       {"MLK", "milk", true},
      {"mkl", "milk", false}, {"ll", "label", true},
      {"aa", "a", false},     {"\xC0", "\xE0", true},
      {"\xE0", "\xC0", true}, {"A", "a", true},
      {"a", "A", true},       {"\xD7", "\xF7", false},
      {"\xDF", "\xDF", true}, {"\xDF", "\xFF", false},
      {"\xFF", "\xFF", true}, {"buymilk", "buy", false},
      {"sh", "shop", true},   {"SH", "shop", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(subseq(c.term, c.text), c.expected) << c.term << " in " << c.text;
}

TEST(DescriptionWords, SplitsAtWhiteSpaceAndKeepsLetterPiecesOnly) {
  struct Case {
    std::string description;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"Buy 2kg milk, eggs and bread", {"Buy", "eggs", "and", "bread"}},
      {"a\tb", {"a", "b"}},
      {"a\xA0"
       "b",
       {"a", "b"}},
      {"  lead  and trail  ", {"lead", "and", "trail"}},
      {"a\x1C"
       "b c\x85"
       "d e",
       {"e"}},
      {"caf\xC3\xA9 caf\xE9", {"caf\xE9"}},
      {"milk milk", {"milk", "milk"}},
      {"\xAA\xB5\xBA x\xD7y", {"\xAA\xB5\xBA"}},
  };
  for (const Case& c : cases) EXPECT_EQ(words(c.description), c.expected) << c.description;
}

TEST(Store, AddNumbersItemsAndKeepsThemNewestFirst) {
  Taskary store = emptyTaskary();
  EXPECT_EQ(addItem(store, "first"), Index{0});
  EXPECT_EQ(addItem(store, "second", {"x", "x"}), Index{1});
  EXPECT_EQ(addItem(store, ""), Index{2});
  EXPECT_EQ(indexes(store.tyTodos()), (std::vector<std::uint64_t>{2, 1, 0}));
  const TodoItem second = store.tyTodos()[1].toTodoItem();
  EXPECT_EQ(second, (TodoItem{Index{1}, Description("second"), {Tag("x"), Tag("x")}}));
  EXPECT_EQ(store.tyWords().at(Index{2}), std::vector<SearchWord>{});
}

TEST(Store, KeepsEveryByteOfDescriptionsAndTags) {
  Taskary store;
  const std::string description = "nul\0 ff\xFF quote\" nl\n"s;
  const std::string tag = "#t \0"s;
  const std::string huge(1 << 20, 'h');
  addItem(store, description, {tag, ""});
  addItem(store, huge, {huge});
  const std::vector<TodoItem> items = store.tyTodos().toVector();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1], (TodoItem{Index{0}, Description(description), {Tag(tag), Tag("")}}));
  EXPECT_EQ(items[0], (TodoItem{Index{1}, Description(huge), {Tag(huge)}}));
}

TEST(Store, SearchMatchesWordsAndTagsCaseInsensitively) {
  Taskary store;
  addItem(store, "buy milk", {"shop"});                        // 0
  addItem(store, "call mom");                                  // 1
  addItem(store, "milk, eggs", {"food"});                      // 2
  addItem(store, "", {"shop"});                                // 3
  addItem(store, "Buy MILK and bread", {"Shopping", "home"});  // 4

  struct Case {
    SearchParams query;
    std::vector<std::uint64_t> expected;
  };
  const std::vector<Case> cases = {
      {params({}), {4, 3, 2, 1, 0}},
      {params({"milk"}), {4, 0}},
      {params({"MLK"}), {4, 0}},
      {params({"eggs"}), {2}},
      {params({"buymilk"}), {}},
      {params({"bu", "mi"}), {4, 0}},
      {params({"m", "m"}), {4, 1, 0}},
      {params({}, {"sh"}), {4, 3, 0}},
      {params({}, {"SH", "ho"}), {4, 3, 0}},
      {params({}, {"home", "shop"}), {4}},
      {params({"milk"}, {"food"}), {}},
      {params({"x"}), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(indexes(search(store, c.query)), c.expected);
}

TEST(Store, DoneItemsAreNotFound) {
  Taskary store;
  for (int i = 0; i < 130; ++i) addItem(store, "task");
  done(store, Index{0});
  done(store, Index{64});
  done(store, Index{129});
  done(store, Index{129});
  const TodoItemList found = search(store, params({"task"}));
  EXPECT_EQ(found.size(), 127u);
  EXPECT_EQ(found[0].tiIndex, Index{128});
  EXPECT_EQ(store.tyDone(), (std::set<Index>{Index{0}, Index{64}, Index{129}}));
}

// Marking an index that no item has must not make a later item done from
// birth: the store ignores it and the later item is found.
TEST(Store, DoneOnAMissingIndexChangesNothing) {
  Taskary store;
  addItem(store, "existing");
  const Taskary before = store;
  done(store, Index{1});
  done(store, greatestIndex);
  EXPECT_EQ(store, before);
  EXPECT_TRUE(store.tyDone().empty());
  EXPECT_EQ(addItem(store, "later"), Index{1});
  EXPECT_EQ(indexes(search(store, params({"later"}))), (std::vector<std::uint64_t>{1}));
}

TEST(Store, CopiesAreIndependentAndResultsStayValid) {
  Taskary store;
  addItem(store, "one", {"a"});
  const TodoItemList before = search(store, params({}));
  Taskary copy = store;
  addItem(copy, "two");
  done(store, Index{0});
  EXPECT_EQ(store.tyTodos().size(), 1u);
  EXPECT_EQ(copy.tyTodos().size(), 2u);
  EXPECT_NE(store, copy);
  EXPECT_EQ(before, TodoItemList({TodoItem{Index{0}, Description("one"), {Tag("a")}}}));
}

// Long answers are rendered in pieces on several threads, and a listing of
// every item keeps no list of positions: both must read as a plain answer
// of copies of the same items does, through the writer and as one string.
TEST(Store, LongAnswersReadAsTheirItemsOneByOne) {
  Taskary store;
  for (std::size_t i = 0; i < 20000; ++i) {
    const std::string description =
        (i % 5 != 4 ? "task " : "other ") + std::string(i % 97, 'x') + (i % 7 == 0 ? " Task" : "");
    const std::string tag = "t" + std::to_string(i % 11);
    addItem(store, description, {tag});
    if (i % 3 == 0) done(store, Index{i / 2});
  }
  // A long line among them, after the first round, has them written out
  // one by one instead.
  for (int round = 0; round < 2; ++round) {
    if (round == 1) addItem(store, "task " + std::string(3000, 'y'), {"t"});
    for (const SearchParams& query : {params({}), params({"task"}), params({"Task"}, {"t"})}) {
      const TodoItemList found = search(store, query);
      const TodoItemList copies(found.toVector());
      ASSERT_GT(found.size(), 8192u);
      EXPECT_EQ(found, copies);
      const std::string expected = toBytestring(Found{copies});
      EXPECT_EQ(toBytestring(Found{found}), expected);
      StringSink sink;
      AnswerWriter writer(sink, false);
      emitBytestring(writer, Found{found});
      writer.flush();
      EXPECT_TRUE(sink.written() == expected);
    }
  }
}

TEST(Store, TaskaryMRunsOperationsInOrderAndHandsTheStoreOn) {
  auto [result, next] = runTaskaryM(
      [](MonadTaskary& m) {
        const std::vector<std::string_view> tags = {"shop"};
        m.add("buy milk", tags);
        const Index second = m.add("call mom", {});
        m.done(second);
        return m.search(SearchParams{});
      },
      emptyTaskary());
  EXPECT_EQ(indexes(result), (std::vector<std::uint64_t>{0}));
  EXPECT_EQ(next.tyDone(), std::set<Index>{Index{1}});
  EXPECT_EQ(next.tyTodos().size(), 2u);

  TaskaryM m;
  EXPECT_THROW(m.fail("gave up"), FatalError);
  int runs = 0;
  runTaskary([&runs](TaskaryM& inner) {
    ++runs;
    EXPECT_EQ(inner.get(), emptyTaskary());
  });
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace taskary

namespace taskary {
namespace {

// The search rules applied literally, item by item, to check the store's
// faster search against.
std::vector<std::uint64_t> referenceSearch(const std::vector<TodoItem>& newestFirst,
                                           const std::set<Index>& doneMarks,
                                           const SearchParams& query) {
  std::vector<std::uint64_t> found;
  for (const TodoItem& item : newestFirst) {
    if (doneMarks.contains(item.tiIndex)) continue;
    const std::vector<SearchWord> itemWords = descriptionWords(item.tiDescription.getDescription());
    const bool wordsOk = std::ranges::all_of(query.spWords, [&](const SearchWord& w) {
      return std::ranges::any_of(itemWords, [&](const SearchWord& u) {
        return subseq(w.getSearchWord(), u.getSearchWord());
      });
    });
    const bool tagsOk = std::ranges::all_of(query.spTags, [&](const Tag& t) {
      return std::ranges::any_of(item.tiTags,
                                 [&](const Tag& g) { return subseq(t.getTag(), g.getTag()); });
    });
    if (wordsOk && tagsOk) found.push_back(item.tiIndex.getIndex());
  }
  return found;
}

// Short texts over a few bytes, both cases, a Latin-1 pair, separators and
// a digit, so that matches, near misses and dropped pieces are all common.
std::string randomText(std::uint64_t& state, std::size_t maxLength) {
  static constexpr std::string_view kBytes =
      "abAB \t\xC0\xE0"
      "1\xD7";
  auto next = [&state] {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return state >> 33;
  };
  std::string text(next() % (maxLength + 1), ' ');
  for (char& c : text) c = kBytes[next() % kBytes.size()];
  return text;
}

TEST(Store, SearchAgreesWithTheRulesAppliedLiterally) {
  std::uint64_t state = 12345;
  auto next = [&state] {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return state >> 33;
  };
  Taskary store;
  for (int round = 0; round < 300; ++round) {
    std::vector<std::string> tags(next() % 3);
    for (std::string& tag : tags) tag = randomText(state, 3);
    const std::vector<std::string_view> tagViews(tags.begin(), tags.end());
    add(store, randomText(state, 12), tagViews);
    if (next() % 4 == 0) done(store, Index{next() % (store.tyTodos().size() + 2)});

    SearchParams query;
    for (std::uint64_t i = next() % 3; i > 0; --i) query.spWords.emplace_back(randomText(state, 3));
    for (std::uint64_t i = next() % 2; i > 0; --i) query.spTags.emplace_back(randomText(state, 2));
    EXPECT_EQ(indexes(search(store, query)),
              referenceSearch(store.tyTodos().toVector(), store.tyDone(), query))
        << textForm(query);
  }
}

// A larger store over a skewed vocabulary: some words far more common than
// others, words past eight bytes that share long prefixes or differ only in
// case, and searches between the adds, so that the index grows, catches up
// and takes each of its ways of narrowing candidates.
TEST(Store, SearchOverASkewedVocabularyAgreesWithTheRulesAppliedLiterally) {
  std::uint64_t state = 777;
  auto next = [&state] {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return state >> 33;
  };
  std::vector<std::string> vocabulary;
  for (int i = 0; i < 1500; ++i) {
    std::string word = i % 3 == 0 ? "abcdefghij"s : ""s;
    for (std::uint64_t n = 1 + next() % 12; n > 0; --n) word += "abcdeABCDE\xE0\xC0"[next() % 12];
    vocabulary.push_back(word);
  }
  // Favours the first words, as natural text does.
  auto pick = [&] { return vocabulary[next() % (1 + next() % vocabulary.size())]; };
  Taskary store;
  for (int round = 0; round < 4000; ++round) {
    std::string description;
    for (std::uint64_t n = 1 + next() % 6; n > 0; --n)
      description += pick() + (next() % 5 ? " " : "1 ");
    std::vector<std::string> tags(next() % 2);
    for (std::string& tag : tags) tag = pick().substr(0, 4);
    const std::vector<std::string_view> tagViews(tags.begin(), tags.end());
    add(store, description, tagViews);
    if (next() % 8 == 0) done(store, Index{next() % (store.tyTodos().size() + 2)});
    if (round % 97 != 0) continue;
    for (int s = 0; s < 5; ++s) {
      SearchParams query;
      for (std::uint64_t i = 1 + next() % 3; i > 0; --i) {
        const std::string word = pick();
        query.spWords.emplace_back(word.substr(next() % word.size(), 1 + next() % 8));
      }
      if (next() % 3 == 0) query.spTags.emplace_back(pick().substr(0, 2));
      EXPECT_EQ(indexes(search(store, query)),
                referenceSearch(store.tyTodos().toVector(), store.tyDone(), query))
          << textForm(query);
    }
  }
}

// A sequence of pseudo-random numbers, the same on every run.
struct Numbers {
  std::uint64_t state;
  std::uint64_t next() {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return state >> 33;
  }
};

void expectLiteralResults(const Taskary& store, const SearchParams& query) {
  EXPECT_EQ(indexes(search(store, query)),
            referenceSearch(store.tyTodos().toVector(), store.tyDone(), query))
      << textForm(query);
}

// Long runs of adds between searches, so that the index follows the items
// in the background, a round at a time, while they are added.
TEST(Store, SearchesBetweenLongRunsOfAddsAgreeWithTheRulesAppliedLiterally) {
  Numbers numbers{4242};
  const std::string pieces[] = {"ab",
                                "cab",
                                "Abc",
                                "bca",
                                "dd",
                                "a1",
                                "\xE0"
                                "b",
                                "cabbage"};
  auto description = [&] {
    std::string text;
    for (std::uint64_t n = 1 + numbers.next() % 5; n > 0; --n)
      text += pieces[numbers.next() % 8] + " ";
    return text + std::to_string(numbers.next() % 1000);
  };
  Taskary store;
  for (int round = 0; round < 30000; ++round) {
    const std::string tag = pieces[numbers.next() % 8];
    const std::vector<std::string_view> tags = {tag};
    add(store, description(), numbers.next() % 2 ? std::span(tags) : std::span<std::string_view>());
    if (numbers.next() % 8 == 0) done(store, Index{numbers.next() % (round + 2)});
    if (round % 4999 != 0) continue;
    for (int s = 0; s < 3; ++s) {
      SearchParams query;
      for (std::uint64_t i = 1 + numbers.next() % 2; i > 0; --i)
        query.spWords.emplace_back(pieces[numbers.next() % 8]);
      if (numbers.next() % 3 == 0)
        query.spTags.emplace_back(pieces[numbers.next() % 8].substr(0, 1));
      expectLiteralResults(store, query);
    }
  }
}

// Adds `count` items of one to four of the seven `pieces`, half of them
// with a tag, marking one item in about `doneOneIn` done after an add.
void addSomeItems(Taskary& store, Numbers& numbers, const std::string (&pieces)[7], int count,
                  std::uint64_t doneOneIn) {
  for (int i = 0; i < count; ++i) {
    std::string description;
    for (std::uint64_t n = 1 + numbers.next() % 4; n > 0; --n)
      description += pieces[numbers.next() % 7] + " ";
    const std::string tag = pieces[numbers.next() % 7];
    const std::vector<std::string_view> tags = {tag};
    add(store, description, numbers.next() % 2 ? std::span(tags) : std::span<std::string_view>());
    if (numbers.next() % doneOneIn == 0)
      done(store, Index{numbers.next() % (store.tyTodos().size() + 1)});
  }
}

// Searches of words, of tags and of both, each after a run of adds of
// its own length, short or long, that the index may have taken all, some
// or none of in the background when the search comes.
TEST(Store, SearchesAfterRunsOfAddsOfEveryLengthAgreeWithTheRulesAppliedLiterally) {
  Numbers numbers{99};
  const std::string pieces[] = {"ab", "cab", "Abc", "bca", "dd", "a1", "cabbage"};
  Taskary store;
  const int runs[] = {1, 9, 40, 3000, 100, 700, 5000, 1, 2};
  for (const int run : runs) {
    addSomeItems(store, numbers, pieces, run, 8);
    for (int kind = 0; kind < 3; ++kind) {
      SearchParams query;
      if (kind != 1) query.spWords.emplace_back(pieces[numbers.next() % 7]);
      if (kind != 0) query.spTags.emplace_back(pieces[numbers.next() % 7].substr(0, 2));
      expectLiteralResults(store, query);
    }
  }
}

// Searches answered later, while the store goes on: each answer is that of
// the store when the search was asked, though by the time it is found the
// index may hold later items, some of which match, and later marks.
TEST(Store, SearchesAnsweredLaterShowTheStoreAsItWasWhenAsked) {
  Numbers numbers{31};
  const std::string pieces[] = {"ab", "cab", "Abc", "bca", "dd", "a1", "cabbage"};
  struct Asked {
    SearchParams query;
    PendingSearch answer;
    std::vector<std::uint64_t> expected;
  };
  std::vector<Asked> asked;
  Taskary store;
  const int runs[] = {1, 2000, 3, 1, 50, 1200, 7, 1, 1, 600, 2};
  for (const int run : runs) {
    addSomeItems(store, numbers, pieces, run, 6);
    for (int kind = 0; kind < 4; ++kind) {
      SearchParams query;
      if (kind % 2 == 0) query.spWords.emplace_back(pieces[numbers.next() % 7]);
      if (kind != 0) query.spTags.emplace_back(pieces[numbers.next() % 7].substr(0, 1));
      std::vector<std::uint64_t> expected =
          referenceSearch(store.tyTodos().toVector(), store.tyDone(), query);
      asked.push_back(Asked{query, searchLater(store, query), std::move(expected)});
    }
  }
  for (Asked& search : asked)
    EXPECT_EQ(indexes(search.answer.take()), search.expected) << textForm(search.query);
}

}  // namespace
}  // namespace taskary
