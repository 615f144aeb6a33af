#include <gtest/gtest.h>

#include <random>
#include <string>

#include "ByteClass.h"
#include "WordHash.h"

namespace taskary {
namespace {

WordSummary byteByByte(std::string_view word) {
  WordHasher hasher;
  for (const char c : word) hasher.push(lowerByte(static_cast<unsigned char>(c)));
  return WordSummary{hasher.prefix(), hasher.hash()};
}

// A word summarised eight bytes at a time has the prefix and hash that a
// hasher given its folded bytes one by one gives it, whatever its length
// and wherever it stands among the bytes that may be read: the index finds
// a stored word again by the hasher's values.
TEST(WordSummary, IsTheHashersSummaryOfTheFoldedBytes) {
  std::string foldable;
  for (unsigned b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    if (isLetterByte(byte) && byte != 0xDF) foldable += static_cast<char>(byte);
  }
  std::mt19937 random(7);
  for (std::size_t size = 1; size <= 40; ++size) {
    for (int trial = 0; trial < 20; ++trial) {
      std::string word;
      for (std::size_t i = 0; i < size; ++i) word += foldable[random() % foldable.size()];
      // Bytes before and after that may be read: none, a few, many.
      for (const std::size_t around : {std::size_t{0}, std::size_t{3}, std::size_t{16}}) {
        const std::string bytes = std::string(around, ' ') + word + std::string(around, ' ');
        const char* const at = bytes.data() + around;
        const WordSummary summary =
            WordSummary::ofFoldableLetters(at, size, bytes.data(), bytes.data() + bytes.size());
        const WordSummary expected = byteByByte(word);
        ASSERT_EQ(summary.prefix, expected.prefix) << word << " " << around;
        ASSERT_EQ(summary.hash, expected.hash) << word << " " << around;
      }
    }
  }
}

}  // namespace
}  // namespace taskary
