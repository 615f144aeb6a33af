#include "SearchIndex.h"

#include <array>

#include "ByteClass.h"
#include "Todo.h"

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

}  // namespace

std::uint64_t foldedMask(std::string_view bytes) noexcept {
  std::uint64_t mask = 0;
  for (const char c : bytes) mask |= kFoldedBits[static_cast<unsigned char>(c)];
  return mask;
}

void SearchIndex::catchUp(const ItemTable& table) {
  for (std::size_t position = tagMasks_.size(); position < table.size(); ++position) {
    const TodoItemRef item = table.item(position);
    anyDescriptionWord(item.tiDescription, [&](std::string_view bytes) {
      const auto [entry, added] = wordIds_.try_emplace(bytes, words_.size());
      if (added) words_.push_back(Word{bytes, foldedMask(bytes), {}});
      std::vector<std::size_t>& positions = words_[entry->second].positions;
      // A word twice in one description lists its item once.
      if (positions.empty() || positions.back() != position) positions.push_back(position);
      return false;
    });
    std::uint64_t tags = 0;
    for (std::string_view tag : item.tiTags) tags |= foldedMask(tag);
    tagMasks_.push_back(tags);
  }
}

}  // namespace taskary
