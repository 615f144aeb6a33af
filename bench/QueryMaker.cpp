#include "QueryMaker.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "Latin1.h"

namespace taskary::bench {

namespace {

// Pieces that are not searchable: a word with a mark, a quantity, a symbol.
constexpr std::array<std::string_view, 8> kSuffixMarks = {",", ".", "!", "?", ":", ";", ")", "'s"};
constexpr std::array<std::string_view, 6> kSymbols = {"&", "-", "+", "/", "=", "..."};

// Nobody searches for "the" or "a": the most frequent words, and the very
// short ones, are never search words.
constexpr std::size_t kUnsearchedRanks = 8;
// The rarest word of a search has at least this rank...
constexpr std::size_t kTellingRanks = 256;
// ...and one of at least this rank is in few enough items to search by alone.
constexpr std::size_t kRareRanks = 2048;

void appendNumber(std::string& out, std::uint64_t value) {
  std::array<char, 20> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  out.append(digits.data(), end);
}

void appendQuantity(std::string& out, SplitMix64& random) {
  switch (random.below(8)) {
    case 0:
      appendNumber(out, 1 + random.below(10));
      out += "kg";
      break;
    case 1:
      appendNumber(out, 50 * (1 + random.below(10)));
      out += 'g';
      break;
    case 2:
      appendNumber(out, 2 + random.below(5));
      out += 'x';
      break;
    case 3:
      out += 'v';
      appendNumber(out, 1 + random.below(9));
      break;
    case 4:
      appendNumber(out, random.below(100));
      break;
    case 5:
      appendNumber(out, 7 + random.below(12));
      out += ':';
      out += random.chance(50) ? "00" : "30";
      break;
    case 6:
      out += '\xA3';  // the pound sign, a Latin-1 byte that is not a letter
      appendNumber(out, 1 + random.below(200));
      break;
    default:
      appendNumber(out, 5 * random.below(21));
      out += '%';
      break;
  }
}

// The letters of `word` a user may type to find it: the whole word, a
// prefix, or the word with some letters left out, keeping at least
// `shortest` of them and two thirds of the word; in lower case mostly.
std::string abbreviate(std::string_view word, std::size_t shortest, SplitMix64& random) {
  std::string letters;
  for (const char c : word)
    if (isLetterByte(static_cast<unsigned char>(c))) letters += c;
  const std::size_t kept = std::max(shortest, (2 * letters.size() + 2) / 3);
  std::string term;
  const std::uint64_t how = random.below(10);
  if (how < 6 || letters.size() <= kept) {
    term = letters;
  } else if (how < 9) {
    term = letters.substr(0, kept + random.below(letters.size() - kept + 1));
  } else {
    term = letters.substr(0, 1);
    for (std::size_t at = 1; at < letters.size(); ++at)
      if (!random.chance(30)) term += letters[at];
    if (term.size() < kept) term = letters;
  }
  const std::uint64_t caseRoll = random.below(100);
  if (caseRoll < 8) {
    std::transform(term.begin(), term.end(), term.begin(), upperByte);
  } else if (caseRoll < 20 && !term.empty()) {
    term[0] = upperByte(term[0]);
  }
  return term;
}

std::uint64_t countFrom(SplitMix64& random, std::initializer_list<unsigned> percents) {
  std::uint64_t roll = random.below(100);
  std::uint64_t count = 0;
  for (const unsigned percent : percents) {
    if (roll < percent) return count;
    roll -= percent;
    ++count;
  }
  return count;
}

}  // namespace

QueryMaker::QueryMaker(std::uint64_t seed)
    : vocabulary_(buildVocabulary()),
      wordRanks_(vocabulary_.words.size()),
      tagRanks_(vocabulary_.tags.size()),
      itemRandom_(0),
      searchRandom_(0),
      doneRandom_(0) {
  SplitMix64 seeds(seed);
  itemRandom_ = SplitMix64(seeds.next());
  searchRandom_ = SplitMix64(seeds.next());
  doneRandom_ = SplitMix64(seeds.next());
}

const ItemText& QueryMaker::nextItem() {
  SplitMix64& random = itemRandom_;
  ItemTerms terms;
  item_.description.clear();
  const std::uint64_t pieces = 2 + random.below(4) + random.below(4);
  for (std::uint64_t piece = 0; piece < pieces; ++piece) {
    if (piece != 0) item_.description += ' ';
    appendPiece(piece == 0, terms);
  }
  item_.tags.resize(countFrom(random, {30, 40, 20, 10}));
  for (std::string& tag : item_.tags) {
    const std::size_t rank = tagRanks_.sample(random);
    tag = vocabulary_.tags[rank];
    terms.tags[terms.tagCount++] = static_cast<std::uint8_t>(rank);
  }
  made_.push_back(terms);
  return item_;
}

void QueryMaker::appendPiece(bool first, ItemTerms& terms) {
  SplitMix64& random = itemRandom_;
  std::string& out = item_.description;
  const std::uint64_t kind = random.below(100);
  if (kind >= 97) {
    out += kSymbols[random.below(kSymbols.size())];
    return;
  }
  if (kind >= 91) {
    appendQuantity(out, random);
    return;
  }
  const std::size_t rank = wordRanks_.sample(random);
  const std::string& word = vocabulary_.words[rank];
  if (kind >= 85) {
    if (random.chance(15)) {
      out += '(';
      out += word;
    } else {
      out += word;
      out += kSuffixMarks[random.below(kSuffixMarks.size())];
    }
    return;
  }
  const std::size_t start = out.size();
  out += word;
  if (first && random.chance(25)) out[start] = upperByte(out[start]);
  if (isAllLetters(word)) terms.words[terms.wordCount++] = static_cast<std::uint16_t>(rank);
}

bool QueryMaker::isSearchedFor(std::size_t rank) const {
  return rank >= kUnsearchedRanks && vocabulary_.words[rank].size() >= 3;
}

const SearchText& QueryMaker::nextSearch() {
  search_.words.clear();
  search_.tags.clear();
  if (!made_.empty() && !searchRandom_.chance(15)) {
    // An item that only common words describe is hard to find; users look
    // for the ones they can name.
    for (int tries = 0; tries < 4; ++tries)
      if (searchForItem(made_[searchRandom_.below(made_.size())])) return search_;
  }
  searchAnything();
  return search_;
}

bool QueryMaker::searchForItem(const ItemTerms& item) {
  SplitMix64& random = searchRandom_;
  std::vector<std::uint16_t> ranks;
  for (std::size_t i = 0; i < item.wordCount; ++i) {
    const std::uint16_t rank = item.words[i];
    if (isSearchedFor(rank) && std::find(ranks.begin(), ranks.end(), rank) == ranks.end())
      ranks.push_back(rank);
  }
  if (ranks.empty()) return false;
  // The rarest word tells the item apart best; a user types it first, and
  // names the item well enough to find it among many: by a word that is not
  // common and another word, or by one rare word.
  std::iter_swap(ranks.begin(), std::max_element(ranks.begin(), ranks.end()));
  const std::size_t distinct = ranks.size();
  if (ranks[0] < kTellingRanks) return false;
  const bool rare = ranks[0] >= kRareRanks;
  if (distinct == 1 && !rare) return false;
  std::size_t words = std::min<std::size_t>(distinct, 1 + countFrom(random, {10, 50, 40}));
  if (words == 1 && !rare) words = 2;
  const std::uint64_t tags = item.tagCount != 0 ? countFrom(random, {50, 35, 15}) : 0;
  for (std::size_t i = 0; i < words; ++i) {
    // The others are any of the item's remaining words.
    if (i != 0) std::swap(ranks[i], ranks[i + random.below(distinct - i)]);
    search_.words.push_back(abbreviate(vocabulary_.words[ranks[i]], 4, random));
  }
  for (std::uint64_t i = 0; i < tags; ++i) {
    const std::size_t rank = item.tags[random.below(item.tagCount)];
    search_.tags.push_back(abbreviate(vocabulary_.tags[rank], 2, random));
  }
  return true;
}

void QueryMaker::searchAnything() {
  SplitMix64& random = searchRandom_;
  const std::uint64_t words = 1 + countFrom(random, {20, 50, 30});
  while (search_.words.size() < words) {
    const std::size_t rank = random.below(vocabulary_.words.size());
    if (isSearchedFor(rank))
      search_.words.push_back(abbreviate(vocabulary_.words[rank], 4, random));
  }
  // A single word alone would list a good part of a large store.
  if (words == 1 || random.chance(20))
    search_.tags.push_back(abbreviate(vocabulary_.tags[tagRanks_.sample(random)], 2, random));
}

std::uint64_t QueryMaker::nextDoneIndex() {
  SplitMix64& random = doneRandom_;
  const std::uint64_t count = made_.size();
  const std::uint64_t kind = random.below(100);
  if (count == 0 || kind < 10) return count + random.below(64);
  if (kind < 12) return (std::uint64_t{1} << 40) + random.below(std::uint64_t{1} << 40);
  if (kind < 13) return UINT64_MAX;
  return random.below(count);
}

}  // namespace taskary::bench
