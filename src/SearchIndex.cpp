#include "SearchIndex.h"

#include <algorithm>
#include <array>
#include <bit>

#include "ByteClass.h"
#include "Todo.h"
#include "WorkerPool.h"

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

// What finding, hashing and masking a word need of a byte, in one load:
// its folded form (low eight bits), its mask bit (the six above), whether
// it is white space and whether it is a letter.
constexpr std::uint16_t kSpaceInfo = 1 << 14;
constexpr std::uint16_t kLetterInfo = 1 << 15;

constexpr std::array<std::uint16_t, 256> makeWordByteInfo() {
  std::array<std::uint16_t, 256> info{};
  for (unsigned b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    const auto bit = static_cast<unsigned>(std::countr_zero(kFoldedBits[b]));
    info[b] = static_cast<std::uint16_t>(lowerByte(byte) | bit << 8 |
                                         (isSpaceByte(byte) ? kSpaceInfo : 0) |
                                         (isLetterByte(byte) ? kLetterInfo : 0));
  }
  return info;
}

constexpr std::array<std::uint16_t, 256> kWordByteInfo = makeWordByteInfo();

// The shard of a word: the top bits of its hash, which its place within
// the shard does not use.
template <std::size_t Shards>
std::size_t shardOf(const FoundWord& word) noexcept {
  static_assert(std::has_single_bit(Shards));
  return static_cast<std::size_t>(word.hash >> (64 - std::countr_zero(Shards)));
}

// Finds each searchable word of a description, as anyDescriptionWord
// finds them, with its folded bytes hashed and masked. The rule is that
// one's, read here in the same pass as the hash: catching up walks every
// byte of every new item, and a second pass over each word cost a fifth
// of it.
template <class Found>
void findWords(std::string_view description, std::size_t position, Found found) {
  const auto* at = reinterpret_cast<const unsigned char*>(description.data());
  const auto* const end = at + description.size();
  while (at != end) {
    std::uint16_t info = kWordByteInfo[*at];
    if ((info & kSpaceInfo) != 0) {
      ++at;
      continue;
    }
    const auto* const start = at;
    std::uint64_t mask = 0;
    std::uint16_t letters = kLetterInfo;
    WordHasher hasher;
    for (;;) {
      letters &= info;
      mask |= std::uint64_t{1} << (info >> 8 & 63);
      hasher.push(static_cast<unsigned char>(info));
      if (++at == end) break;
      info = kWordByteInfo[*at];
      if ((info & kSpaceInfo) != 0) break;
    }
    if (letters != 0) {
      const std::string_view word(reinterpret_cast<const char*>(start),
                                  static_cast<std::size_t>(at - start));
      found(FoundWord{hasher.prefix(), hasher.hash(), mask, word, position});
    }
  }
}

// Fewer items than this are indexed on the calling thread alone, where
// threads would cost more than they save.
constexpr std::size_t kItemsPerPart = 1024;
// Items indexed in one go: their words are held until they are added.
constexpr std::size_t kItemsPerRound = std::size_t{1} << 16;
// The most items whose catch-up keeps its scratch memory for the next.
constexpr std::size_t kItemsKeptFor = std::size_t{1} << 14;

}  // namespace

std::uint64_t foldedMask(std::string_view bytes) noexcept {
  std::uint64_t mask = 0;
  for (const char c : bytes) mask |= kFoldedBits[static_cast<unsigned char>(c)];
  return mask;
}

void SearchIndex::catchUp(const ItemTable& table, std::size_t end) {
  const std::size_t from = tagMasks_.size();
  for (std::size_t first = from; first < end; first = tagMasks_.size())
    catchUpRange(table, first, std::min(end, first + kItemsPerRound));
  // The scratch of a catch-up as small as those between searches is kept;
  // that of a large one would hold much memory for nothing.
  if (end > from && end - from > kItemsKeptFor) found_ = {};
}

void SearchIndex::catchUpRange(const ItemTable& table, std::size_t first, std::size_t end) {
  const std::size_t parts =
      usefulParts(std::min(kShards, (end - first + kItemsPerPart - 1) / kItemsPerPart));
  // found[part][shard]: the words that part found for that shard, in
  // item order; the parts take the items in order too. Kept from one
  // catch-up to the next, so that their memory is not fresh each time.
  std::vector<std::array<std::vector<FoundWord>, kShards>>& found = found_;
  if (found.size() < parts) found.resize(parts);
  for (auto& shards : found)
    for (std::vector<FoundWord>& words : shards) words.clear();
  std::vector<std::uint64_t> tags(end - first);
  // A pool starts no thread for a job of one part.
  if (!workers_) workers_ = std::make_unique<WorkerPool>();
  workers_->run(parts, [&](std::size_t part) {
    const std::size_t from = first + (end - first) * part / parts;
    const std::size_t to = first + (end - first) * (part + 1) / parts;
    for (std::size_t position = from; position < to; ++position) {
      const TodoItemRef item = table.item(position);
      findWords(item.tiDescription, position, [&](const FoundWord& word) {
        found[part][shardOf<kShards>(word)].push_back(word);
      });
      std::uint64_t mask = 0;
      for (std::string_view tag : item.tiTags) mask |= foldedMask(tag);
      tags[position - first] = mask;
    }
  });
  workers_->run(parts, [&](std::size_t part) {
    for (std::size_t shard = part; shard < kShards; shard += parts) {
      for (std::size_t from = 0; from < parts; ++from) shards_[shard].addAll(found[from][shard]);
    }
  });
  // Last, so that a range whose indexing was cut short is indexed again;
  // postings ignore positions that they already reach.
  tagMasks_.insert(tagMasks_.end(), tags.begin(), tags.end());
}

}  // namespace taskary
