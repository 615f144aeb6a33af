/*
 * Checks generated workloads by reading them back as a consumer would. parseWorkload makes the
 * text, splits it into lines and turns each line into a Query through readQuery, which has its own
 * rules for bytes and line forms. The tests then compare counts, order, indexes, shares of each
 * kind and search results with what the workload promises. Queries and lines are views into text
 * that the Parsed record owns, so the record must stay alive while they are used. The workloads
 * are deterministic, so the statistical bounds give the same result on every run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "SplitMix64.h"
#include "Vocabulary.h"
#include "WorkloadGenerator.h"

namespace taskary::bench {
namespace {

// The byte classes and the line checker are written here again from the
// query language, so that a fault in the generator's own cannot hide.
bool isLetter(unsigned char b) {
  // The gaps at D7 and F7 are the multiplication and division signs, which sit among the Latin-1
  // letters.
  return (b >= 0x41 && b <= 0x5A) || (b >= 0x61 && b <= 0x7A) || b == 0xAA || b == 0xB5 ||
         b == 0xBA || (b >= 0xC0 && b <= 0xD6) || (b >= 0xD8 && b <= 0xF6) || b >= 0xF8;
}
bool isDescriptionByte(unsigned char b) {
  // Leaves out control bytes, the double quote that ends a description, 80 to 9F, and AD. The
  // bytes of a UTF-8 accent pass one by one: C3 and A9 are both in range.
  return (b >= 0x20 && b <= 0x7E && b != 0x22) || (b >= 0xA0 && b != 0xAD);
}
unsigned char folded(unsigned char b) {
  // Both letter cases lie 0x20 apart, in ASCII (41 to 61) and in Latin-1 (C9 to E9). D7 is left
  // out because adding 0x20 would turn the multiplication sign into the division sign.
  const bool upper = (b >= 0x41 && b <= 0x5A) || (b >= 0xC0 && b <= 0xDE && b != 0xD7);
  return upper ? static_cast<unsigned char>(b + 0x20) : b;
}
// Takes each letter of the term at its first possible place, which is enough to decide the match:
// "mlk" is found in "milk" by skipping the i. An empty term matches any text.
bool isSubsequence(std::string_view term, std::string_view text) {
  std::size_t at = 0;
  for (const char c : text)
    if (at < term.size() &&
        folded(static_cast<unsigned char>(term[at])) == folded(static_cast<unsigned char>(c)))
      ++at;
  return at == term.size();
}
// Empty text does not count as letters. readItems relies on this to refuse a bare "#", a doubled
// blank and a blank at the end of a line.
bool allLetters(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return isLetter(static_cast<unsigned char>(c));
  });
}

enum class Kind { add, done, search };

// One parsed line. The views point into the text that was read and own nothing; index has a
// meaning only for a done query.
struct Query {
  Kind kind;
  std::vector<std::string_view> pieces;  // of the description; the words of a search
  std::vector<std::string_view> tags;
  std::uint64_t index = 0;
};

// Splits what follows a description or the keyword "search" into blank-led
// tags and, where `words` is set, blank-led words.
bool readItems(std::string_view rest, Query& query, bool words) {
  while (!rest.empty()) {
    if (rest[0] != ' ') return false;
    rest.remove_prefix(1);
    const bool tag = !rest.empty() && rest[0] == '#';
    if (tag) rest.remove_prefix(1);
    // The last item has no blank after it, so find gives npos and the minimum cuts it to the
    // remaining length.
    const std::size_t end = std::min(rest.find(' '), rest.size());
    const std::string_view item = rest.substr(0, end);
    // After a description only tags may follow, so an item without "#" is refused unless words is
    // set.
    if (!allLetters(item) || (!tag && !words)) return false;
    (tag ? query.tags : query.pieces).push_back(item);
    rest.remove_prefix(end);
  }
  return true;
}

// The three forms the generator writes: `add "DESCRIPTION" #tag ...`,
// `done INDEX` and `search WORD ... #tag ...`, one blank between items.
std::optional<Query> readQuery(std::string_view line) {
  Query query{};
  if (line.starts_with("add \"")) {
    query.kind = Kind::add;
    line.remove_prefix(5);
    // Descriptions have no escapes, so the next quote is the closing one.
    const std::size_t close = line.find('"');
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view description = line.substr(0, close);
    if (!std::all_of(description.begin(), description.end(),
                     [](char c) { return isDescriptionByte(static_cast<unsigned char>(c)); }))
      return std::nullopt;
    std::size_t at = 0;
    // The bound includes the size itself so that an empty description or a blank at its end leads
    // to an empty piece and is refused. "milk eggs" has 9 bytes: pieces start at 0 and 5, then at
    // becomes 10 and the loop ends.
    while (at <= description.size()) {
      const std::size_t end = std::min(description.find(' ', at), description.size());
      if (end == at) return std::nullopt;  // pieces are parted by single blanks
      query.pieces.push_back(description.substr(at, end - at));
      at = end + 1;
    }
    if (!readItems(line.substr(close + 1), query, false)) return std::nullopt;
  } else if (line.starts_with("done ")) {
    query.kind = Kind::done;
    line.remove_prefix(5);
    // The index may be as large as 2^64-1, which the generator does write for an item that can
    // never exist; anything larger sets the error.
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), query.index);
    if (line.empty() || line[0] == '+' || error != std::errc() || end != line.data() + line.size())
      return std::nullopt;
  } else if (line.starts_with("search")) {
    query.kind = Kind::search;
    // The rest may be empty, as in the searches of a list workload. If not, it must start with a
    // blank, so "searching" is refused.
    if (!readItems(line.substr(6), query, true)) return std::nullopt;
  } else {
    return std::nullopt;
  }
  return query;
}

// A generated workload with its parsed form. A line that cannot be read is kept in lines but has
// no entry in queries, so the two share positions only when every line is well formed.
struct Parsed {
  // On the heap, so that the views below outlive moves of the record.
  std::unique_ptr<const std::string> text;
  // The number stated on the first line, not a count of the lines found.
  std::uint64_t count = 0;
  std::vector<Query> queries;
  std::vector<std::string_view> lines;
};

// Fails the calling test when any line is not one of the three forms.
Parsed parseWorkload(const WorkloadOptions& options) {
  Parsed parsed;
  parsed.text = std::make_unique<const std::string>(workloadText(options));
  const std::string_view text = *parsed.text;
  // The splitting below relies on this last line break: with it, each search for a line end
  // succeeds.
  EXPECT_TRUE(text.ends_with('\n'));
  const std::size_t first = text.find('\n');
  const std::string_view countLine = text.substr(0, first);
  const auto [end, error] =
      std::from_chars(countLine.data(), countLine.data() + countLine.size(), parsed.count);
  EXPECT_TRUE(error == std::errc() && end == countLine.data() + countLine.size()) << countLine;
  // For the text "0\n" the start is already the size of the text, so no query line is read.
  for (std::size_t at = first + 1; at < text.size();) {
    const std::size_t lineEnd = text.find('\n', at);
    const std::string_view line = text.substr(at, lineEnd - at);
    const auto query = readQuery(line);
    // The message gives the line number in the file: the count line is 1, so the first query, with
    // lines still empty, is 2.
    EXPECT_TRUE(query) << "line " << parsed.lines.size() + 2 << ": " << line;
    if (query) parsed.queries.push_back(*query);
    parsed.lines.push_back(line);
    at = lineEnd + 1;
  }
  return parsed;
}

std::size_t countKind(const Parsed& parsed, Kind kind) {
  return static_cast<std::size_t>(std::count_if(parsed.queries.begin(), parsed.queries.end(),
                                                [kind](const Query& q) { return q.kind == kind; }));
}

// Searches left out stay unset, so the generator applies its own default for the workload.
WorkloadOptions options(Workload workload, std::uint64_t count,
                        std::optional<std::uint64_t> searches = std::nullopt,
                        std::uint64_t seed = 7) {
  WorkloadOptions made;
  made.workload = workload;
  made.count = count;
  made.searches = searches;
  made.seed = seed;
  return made;
}

// The tests pick entries by position, so the order matters: add, search, list, mixed. The mixed
// one has 20,000 queries because a search comes only at every 10,000th.
const WorkloadOptions kSmallWorkloads[] = {
    options(Workload::add, 3000),
    options(Workload::search, 3000, 200),
    options(Workload::list, 3000, 3),
    options(Workload::mixed, 20000),
};

// Pins the generator to known outputs for seed 0. Any change to its constants or shifts would
// alter every workload.
TEST(SplitMix64, IsTheReferenceSequence) {
  SplitMix64 random(0);
  EXPECT_EQ(random.next(), 0xE220A8397B1DCDAFu);
  EXPECT_EQ(random.next(), 0x6E789E6AA1B965F4u);
  EXPECT_EQ(random.next(), 0x06C45D188009454Fu);
}

TEST(Workload, IsTheSameBytesForTheSameSeed) {
  for (const WorkloadOptions& small : kSmallWorkloads) {
    WorkloadOptions otherSeed = small;
    // A different seed must change the text, which shows that the seed reaches the output in all
    // four workloads.
    otherSeed.seed = small.seed + 1;
    const std::string text = workloadText(small);
    EXPECT_EQ(text, workloadText(small));
    EXPECT_NE(text, workloadText(otherSeed));
  }
}

TEST(Workload, CountLineIsTheNumberOfWellFormedQueryLines) {
  for (const WorkloadOptions& small : kSmallWorkloads) {
    const Parsed parsed = parseWorkload(small);
    // Three numbers must agree: the one stated in the text, the lines found there and the one
    // queryCount computes.
    EXPECT_EQ(parsed.count, parsed.lines.size());
    EXPECT_EQ(parsed.count, queryCount(small));
  }
  // No queries still gives the count line.
  EXPECT_EQ(workloadText(options(Workload::add, 0)), "0\n");
}

TEST(Workload, SearchAndListFollowTheirAddsWithDoneAndSearchQueries) {
  const Parsed search = parseWorkload(kSmallWorkloads[1]);
  // Asserted rather than expected, since the loop below judges each query by its position: adds up
  // to 2999, done queries from 3000 to 3299, searches after that.
  ASSERT_EQ(search.queries.size(), 3000u + 300u + 200u);
  std::set<std::uint64_t> done;
  for (std::size_t i = 0; i < search.queries.size(); ++i) {
    const Query& query = search.queries[i];
    EXPECT_EQ(query.kind, i < 3000 ? Kind::add : i < 3300 ? Kind::done : Kind::search) << i;
    if (query.kind == Kind::done) {
      EXPECT_LT(query.index, 3000u);
      // insert reports false for an index already present, so this catches a done shuffle that
      // picks an item twice.
      EXPECT_TRUE(done.insert(query.index).second) << "marked twice: " << query.index;
    }
    if (query.kind == Kind::search) {
      EXPECT_GE(query.pieces.size(), 1u);
      EXPECT_LE(query.pieces.size(), 3u);
      EXPECT_LE(query.tags.size(), 2u);
    }
  }
  const Parsed list = parseWorkload(kSmallWorkloads[2]);
  ASSERT_EQ(list.lines.size(), 3003u);
  // Compares the exact text, so not even a blank may follow the keyword.
  for (std::size_t i = 3000; i < 3003; ++i) EXPECT_EQ(list.lines[i], "search");
}

TEST(Workload, MixedInterleavesTheThreeKindsOnceItemsExist) {
  const Parsed mixed = parseWorkload(kSmallWorkloads[3]);
  const double total = static_cast<double>(mixed.queries.size());
  // The allowance of 0.02 is 400 of the 20,000 queries, so between 15,600 and 16,400 adds pass.
  EXPECT_NEAR(static_cast<double>(countKind(mixed, Kind::add)) / total, 0.80, 0.02);
  EXPECT_NEAR(static_cast<double>(countKind(mixed, Kind::done)) / total, 0.20, 0.02);
  EXPECT_EQ(countKind(mixed, Kind::search), mixed.queries.size() / 10000);
  std::uint64_t items = 0;
  std::size_t doneExisting = 0;
  std::size_t doneMissing = 0;
  // Items are counted in query order, so an index is compared with the items that exist at that
  // point, not with the final total.
  for (const Query& query : mixed.queries) {
    if (query.kind == Kind::add) ++items;
    if (query.kind == Kind::search) {
      EXPECT_GE(items, 100u) << "search before items exist";
    }
    if (query.kind == Kind::done) ++(query.index < items ? doneExisting : doneMissing);
  }
  // nextDoneIndex aims past the existing items in about 13 of 100 cases, a ratio near 6.7 to 1, so
  // a factor of 5 leaves some room.
  EXPECT_GT(doneExisting, 5 * doneMissing);
  EXPECT_GT(doneMissing, 0u);
}

TEST(Workload, AddsAreTheSameInEveryWorkloadOfASeed) {
  const Parsed adds = parseWorkload(options(Workload::add, 500, std::nullopt, 3));
  for (const Workload workload : {Workload::search, Workload::list, Workload::mixed}) {
    // 2000 queries are enough for the mixed workload too: about 80 in 100 are adds, far more than
    // the 500 compared.
    const Parsed other = parseWorkload(options(workload, 2000, std::nullopt, 3));
    std::vector<std::string_view> otherAdds;
    for (std::size_t i = 0; i < other.lines.size() && otherAdds.size() < 500; ++i)
      if (other.queries[i].kind == Kind::add) otherAdds.push_back(other.lines[i]);
    // Compares the text of the lines, so a change in one word, mark or tag of an add is noticed.
    EXPECT_EQ(otherAdds, adds.lines);
  }
}

TEST(Workload, DescriptionsMixSearchableAndOtherPieces) {
  const Parsed adds = parseWorkload(kSmallWorkloads[0]);
  std::set<std::size_t> pieceCounts;
  std::set<std::size_t> tagCounts;
  std::size_t pieces = 0;
  std::size_t searchable = 0;
  std::size_t withDigit = 0;
  std::size_t withMark = 0;
  std::size_t latin1 = 0;
  std::size_t utf8 = 0;
  for (const Query& add : adds.queries) {
    pieceCounts.insert(add.pieces.size());
    tagCounts.insert(add.tags.size());
    for (const std::string_view piece : add.pieces) {
      ++pieces;
      // Counts whole words made of letters alone. A word with the UTF-8 bytes C3 A9 is not among
      // them, because A9 is no letter when read as Latin-1.
      if (allLetters(piece)) ++searchable;
      if (piece.find_first_of("0123456789") != std::string_view::npos) ++withDigit;
      if (piece.find_first_of(",.!?:;()'&-+/=") != std::string_view::npos) ++withMark;
      if (piece.find("\xC3\xA9") != std::string_view::npos) ++utf8;
      // These bytes are all E4 or above, while the UTF-8 forms of the vocabulary use C3 and a byte
      // below C0, so a UTF-8 accent is not counted as Latin-1.
      if (piece.find_first_of("\xE9\xE8\xEA\xE4\xF6\xFC\xF1\xE7") != std::string_view::npos)
        ++latin1;
    }
  }
  // The piece count is 2 plus two draws from 0 to 3, so 2 to 8 are the only possible values, and
  // 3000 adds must show each of them.
  EXPECT_EQ(pieceCounts, (std::set<std::size_t>{2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(tagCounts, (std::set<std::size_t>{0, 1, 2, 3}));
  // About 85 in 100 pieces are plain words, and a few of those hold bytes that are not letters, so
  // the share must fall between 75 and 95 percent.
  EXPECT_GT(searchable, pieces * 3 / 4);
  EXPECT_LT(searchable, pieces * 19 / 20);
  EXPECT_GT(withDigit, 0u);
  EXPECT_GT(withMark, 0u);
  EXPECT_GT(latin1, 0u);
  EXPECT_GT(utf8, 0u);
}

TEST(Workload, SearchTermsComeFromTheVocabularyAndMostFindAnItem) {
  // buildVocabulary gives the same words on every call, so this is the list the generator drew
  // from.
  const Vocabulary vocabulary = buildVocabulary();
  EXPECT_GE(vocabulary.words.size(), 2000u);
  // A set drops duplicates, so equal sizes mean that no word occurs twice.
  EXPECT_EQ(std::set<std::string>(vocabulary.words.begin(), vocabulary.words.end()).size(),
            vocabulary.words.size());
  const Parsed parsed = parseWorkload(kSmallWorkloads[1]);
  std::set<std::uint64_t> done;
  for (const Query& query : parsed.queries)
    if (query.kind == Kind::done) done.insert(query.index);
  // Terms may be shortened or in upper case, so each is looked up as a subsequence with letter
  // case ignored, not as an equal word.
  const auto inVocabulary = [](std::string_view term, const std::vector<std::string>& known) {
    return std::any_of(known.begin(), known.end(),
                       [term](const std::string& word) { return isSubsequence(term, word); });
  };
  std::size_t searches = 0;
  std::size_t finding = 0;
  std::size_t flooding = 0;
  for (const Query& search : parsed.queries) {
    if (search.kind != Kind::search) continue;
    ++searches;
    for (const std::string_view word : search.pieces)
      EXPECT_TRUE(inVocabulary(word, vocabulary.words)) << word;
    for (const std::string_view tag : search.tags)
      EXPECT_TRUE(inVocabulary(tag, vocabulary.tags)) << tag;
    std::size_t found = 0;
    // The first 3000 queries are the adds, so a query's position is also the index of its item.
    for (std::uint64_t index = 0; index < 3000; ++index) {
      const Query& item = parsed.queries[index];
      // True when each term matches at least one of the texts; with no terms it is true as well,
      // so a search without tags is decided by its words. The letters flag limits the match to
      // pieces made of letters alone.
      const auto anyMatches = [](const std::vector<std::string_view>& terms,
                                 const std::vector<std::string_view>& texts, bool letters) {
        return std::all_of(terms.begin(), terms.end(), [&](std::string_view term) {
          return std::any_of(texts.begin(), texts.end(), [&](std::string_view text) {
            return (!letters || allLetters(text)) && isSubsequence(term, text);
          });
        });
      };
      if (!done.contains(index) && anyMatches(search.pieces, item.pieces, true) &&
          anyMatches(search.tags, item.tags, false))
        ++found;
    }
    if (found > 0) ++finding;
    // More than 150 of the 3000 items found counts as too broad a search.
    if (found > 3000 / 20) ++flooding;
  }
  // Searches are for things that were added, and are selective.
  EXPECT_GT(finding, searches * 6 / 10);
  // With 200 searches, more than 120 must find something and fewer than 20 may be too broad.
  EXPECT_LT(flooding, searches / 10);
}

}  // namespace
}  // namespace taskary::bench
