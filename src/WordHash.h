// The summary by which the search index looks a word up: its first eight
// folded bytes, its length and a hash of all its folded bytes; and the
// mask by which it passes over words that cannot hold a term.

#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace taskary {

/// The mask of the folded bytes of `bytes`: each of the 61 folded letters
/// has a bit of its own, and other bytes share the last three (see
/// SearchIndex.h).
std::uint64_t foldedMask(std::string_view bytes) noexcept;

/// A word of a description as the index finds it: the summary of its
/// folded bytes, the word as written and the item it is in.
struct FoundWord {
  std::uint64_t prefix;
  std::uint64_t hash;
  std::string_view original;
  std::size_t position;
};

/// Builds the prefix and hash from folded bytes given one at a time, eight
/// to a chunk, so that a word being scanned and a word already stored are
/// summarised alike.
class WordHasher {
 public:
  void push(unsigned char folded) noexcept {
    chunk_ = chunk_ << 8 | folded;
    if (++length_ % 8 == 0) {
      if (length_ == 8) prefix_ = chunk_;
      hash_ = mix(hash_, chunk_);
      chunk_ = 0;
    }
  }

  /// The prefix, then the hash, of the bytes pushed so far.
  std::uint64_t prefix() const noexcept { return length_ < 8 ? chunk_ : prefix_; }
  std::uint64_t hash() const noexcept {
    return finish(length_ % 8 != 0 ? mix(hash_, chunk_) : hash_, length_);
  }

 private:
  friend struct WordSummary;

  static constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15;

  static constexpr std::uint64_t mix(std::uint64_t hash, std::uint64_t chunk) noexcept {
    return ((hash << 23 | hash >> 41) ^ chunk) * kMultiplier;
  }
  static constexpr std::uint64_t finish(std::uint64_t hash, std::size_t length) noexcept {
    const std::uint64_t mixed = (hash ^ length) * kMultiplier;
    return mixed ^ mixed >> 32;
  }

  std::uint64_t hash_ = 0;
  std::uint64_t prefix_ = 0;
  std::uint64_t chunk_ = 0;
  std::size_t length_ = 0;
};

/// The prefix and hash that a WordHasher makes of a word's folded bytes,
/// made eight bytes at a time instead of one by one. Every byte of the word
/// must be a letter other than DF, whose folded form is the byte with bit 5
/// set; `low` and `high` bound the bytes around the word that may be read.
struct WordSummary {
  std::uint64_t prefix;
  std::uint64_t hash;

  static WordSummary ofFoldableLetters(const char* word, std::size_t size, const char* low,
                                       const char* high) noexcept {
    std::uint64_t hash = 0;
    std::uint64_t prefix = 0;
    std::size_t at = 0;
    for (; at + 8 <= size; at += 8) {
      const std::uint64_t chunk = fold(bigEndian(word + at), 8);
      if (at == 0) prefix = chunk;
      hash = WordHasher::mix(hash, chunk);
    }
    if (const std::size_t rest = size - at; rest != 0) {
      const std::uint64_t chunk = fold(lastBytes(word + at, rest, low, high), rest);
      if (at == 0) prefix = chunk;
      hash = WordHasher::mix(hash, chunk);
    }
    return WordSummary{prefix, WordHasher::finish(hash, size)};
  }

 private:
  // Eight bytes, the first one highest, as a hasher's chunk holds them.
  static std::uint64_t bigEndian(const char* at) noexcept {
    std::uint64_t value;
    std::memcpy(&value, at, 8);
    if constexpr (std::endian::native == std::endian::little) value = __builtin_bswap64(value);
    return value;
  }

  // The `count` bytes (1 to 7) from `at`, the first one highest, read in one
  // load from where the bytes that may be read allow.
  static std::uint64_t lastBytes(const char* at, std::size_t count, const char* low,
                                 const char* high) noexcept {
    if (high - at >= 8) return bigEndian(at) >> (64 - 8 * count);
    if (at + count - low >= 8)
      return bigEndian(at + count - 8) & ((std::uint64_t{1} << (8 * count)) - 1);
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i) value = value << 8 | static_cast<unsigned char>(at[i]);
    return value;
  }

  static std::uint64_t fold(std::uint64_t chunk, std::size_t count) noexcept {
    return chunk | (std::uint64_t{0x2020202020202020} >> (64 - 8 * count));
  }
};

}  // namespace taskary
