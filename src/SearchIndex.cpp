#include "SearchIndex.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>

#include "ByteClass.h"

namespace taskary {

namespace {

constexpr std::array<std::uint64_t, 256> makeFoldedBits() {
  std::array<std::uint64_t, 256> bits{};
  unsigned nextLetterBit = 0;
  for (unsigned b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    if (isLetterByte(byte) && lowerByte(byte) == byte)
      bits[b] = std::uint64_t{1} << nextLetterBit++;
  }
  for (unsigned b = 0; b < 256; ++b) {
    const unsigned char folded = lowerByte(static_cast<unsigned char>(b));
    bits[b] = isLetterByte(folded) ? bits[folded] : std::uint64_t{1} << (61 + b % 3);
  }
  return bits;
}

// Each folded letter has a bit of its own: 61 of them fit below bit 61.
constexpr std::array<std::uint64_t, 256> kFoldedBits = makeFoldedBits();

// A word's hash is made from its folded bytes eight at a time, the first
// byte lowest, so that the scan of a description and a rebuild of the
// dictionary from stored words agree.
constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15;

constexpr std::uint64_t mixChunk(std::uint64_t hash, std::uint64_t chunk) noexcept {
  return ((hash << 23 | hash >> 41) ^ chunk) * kMultiplier;
}

constexpr std::uint64_t finishHash(std::uint64_t hash, std::size_t length) noexcept {
  hash = (hash ^ length) * kMultiplier;
  return hash ^ hash >> 32;
}

std::uint32_t saturatedLength(std::size_t length) noexcept {
  return static_cast<std::uint32_t>(
      std::min<std::size_t>(length, std::numeric_limits<std::uint32_t>::max()));
}

bool equalsFolded(std::string_view folded, std::string_view original) noexcept {
  return folded.size() == original.size() &&
         std::equal(folded.begin(), folded.end(), original.begin(), [](char f, char o) {
           return static_cast<unsigned char>(f) == lowerByte(static_cast<unsigned char>(o));
         });
}

std::string foldedCopy(std::string_view original) {
  std::string folded(original);
  for (char& c : folded) c = static_cast<char>(lowerByte(static_cast<unsigned char>(c)));
  return folded;
}

}  // namespace

// A word found in a description, summarised as the dictionary needs it.
struct SearchIndex::Found {
  std::uint64_t prefix;
  std::uint64_t hash;
  std::uint64_t mask;
  std::size_t length;
};

struct SearchIndex::FoundWord {
  Found found;
  std::string_view original;
  std::size_t position;
  std::size_t id;
};

namespace {

// Builds a word's prefix and hash from its folded bytes, eight at a time,
// the same way for a word being scanned and for a word already stored.
class WordHasher {
 public:
  void push(unsigned char folded) noexcept {
    chunk_ = chunk_ << 8 | folded;
    if (++length_ % 8 == 0) {
      if (length_ == 8) prefix_ = chunk_;
      hash_ = mixChunk(hash_, chunk_);
      chunk_ = 0;
    }
  }

  template <class Found>
  Found finish(std::uint64_t mask) const noexcept {
    std::uint64_t hash = hash_;
    std::uint64_t prefix = prefix_;
    if (length_ % 8 != 0) {
      if (length_ < 8) prefix = chunk_;
      hash = mixChunk(hash, chunk_);
    }
    return Found{prefix, finishHash(hash, length_), mask, length_};
  }

 private:
  std::uint64_t hash_ = 0;
  std::uint64_t prefix_ = 0;
  std::uint64_t chunk_ = 0;
  std::size_t length_ = 0;
};

}  // namespace

std::uint64_t foldedMask(std::string_view bytes) noexcept {
  std::uint64_t mask = 0;
  for (const char c : bytes) mask |= kFoldedBits[static_cast<unsigned char>(c)];
  return mask;
}

namespace {

// What the scan of a description needs of a byte, in one load: its folded
// form (low eight bits), its mask bit (next six bits) and its class.
constexpr std::uint32_t kScanSpace = 1U << 14;
constexpr std::uint32_t kScanLetter = 1U << 15;

constexpr std::array<std::uint32_t, 256> makeScanInfo() {
  std::array<std::uint32_t, 256> info{};
  for (unsigned b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    const auto bit = static_cast<std::uint32_t>(std::countr_zero(kFoldedBits[b]));
    info[b] = lowerByte(byte) | bit << 8 | (isSpaceByte(byte) ? kScanSpace : 0) |
              (isLetterByte(byte) ? kScanLetter : 0);
  }
  return info;
}

constexpr std::array<std::uint32_t, 256> kScanInfo = makeScanInfo();

}  // namespace

// Items are indexed a group at a time: their words are found first, then
// looked up, then their postings extended, each step over the whole group
// with the memory of the next step fetched ahead. The words of a group
// then wait for memory together instead of one after another.
void SearchIndex::catchUp(const ItemTable& table) {
  constexpr std::size_t kGroup = 32;
  std::vector<FoundWord> words;
  while (tagMasks_.size() < table.size()) {
    const std::size_t first = tagMasks_.size();
    const std::size_t end = std::min(table.size(), first + kGroup);
    words.clear();
    for (std::size_t position = first; position < end; ++position)
      findWords(table.item(position).tiDescription, position, words);
    for (FoundWord& word : words) {
      word.id = wordId(word.found, word.original);
      __builtin_prefetch(&postings_[word.id]);
    }
    for (const FoundWord& word : words) postings_[word.id].prefetchEnd();
    for (const FoundWord& word : words) postings_[word.id].add(word.position);
    // Last, so that a group whose indexing was cut short is indexed again;
    // postings ignore positions that they already reach.
    for (std::size_t position = first; position < end; ++position) {
      std::uint64_t tags = 0;
      for (std::string_view tag : table.item(position).tiTags) tags |= foldedMask(tag);
      tagMasks_.push_back(tags);
    }
  }
}

// Folds, hashes and masks each word in the one pass that finds it.
void SearchIndex::findWords(std::string_view description, std::size_t position,
                            std::vector<FoundWord>& words) const {
  const auto* const bytes = reinterpret_cast<const unsigned char*>(description.data());
  const std::size_t size = description.size();
  std::size_t at = 0;
  while (at < size) {
    std::uint32_t info = kScanInfo[bytes[at]];
    if ((info & kScanSpace) != 0) {
      ++at;
      continue;
    }
    const std::size_t start = at;
    std::uint32_t letters = kScanLetter;
    std::uint64_t mask = 0;
    WordHasher hasher;
    for (;;) {
      letters &= info;
      mask |= std::uint64_t{1} << (info >> 8 & 63);
      hasher.push(static_cast<unsigned char>(info));
      if (++at == size) break;
      info = kScanInfo[bytes[at]];
      if ((info & kScanSpace) != 0) break;
    }
    if (letters == 0) continue;
    const Found found = hasher.finish<Found>(mask);
    if (!slots_.empty()) __builtin_prefetch(&slots_[found.hash & (slots_.size() - 1)]);
    words.push_back(FoundWord{found, description.substr(start, at - start), position, 0});
  }
}

std::size_t SearchIndex::wordId(const Found& found, std::string_view original) {
  if ((words_.size() + 1) * 2 > slots_.size()) grow();
  const std::size_t last = slots_.size() - 1;
  const std::uint32_t length = saturatedLength(found.length);
  for (std::size_t at = found.hash & last;; at = (at + 1) & last) {
    Slot& slot = slots_[at];
    if (slot.idPlusOne == 0) {
      words_.push_back(Word{foldedCopy(original), found.mask});
      postings_.emplace_back();
      slot = Slot{found.prefix, words_.size(), length};
      return words_.size() - 1;
    }
    if (slot.prefix == found.prefix && slot.length == length &&
        (found.length <= 8 || equalsFolded(words_[slot.idPlusOne - 1].bytes, original)))
      return slot.idPlusOne - 1;
  }
}

// Doubles the dictionary's places, so that at most half are ever taken.
void SearchIndex::grow() {
  std::vector<Slot> slots(std::max<std::size_t>(1024, slots_.size() * 2));
  const std::size_t last = slots.size() - 1;
  for (std::size_t id = 0; id < words_.size(); ++id) {
    WordHasher hasher;
    for (const char c : words_[id].bytes) hasher.push(static_cast<unsigned char>(c));
    const Found found = hasher.finish<Found>(words_[id].mask);
    std::size_t at = found.hash & last;
    while (slots[at].idPlusOne != 0) at = (at + 1) & last;
    slots[at] = Slot{found.prefix, id + 1, saturatedLength(found.length)};
  }
  slots_ = std::move(slots);
}

}  // namespace taskary
