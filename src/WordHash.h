// The summary by which the search index looks a word up: its first eight
// folded bytes, its length and a hash of all its folded bytes.

#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace taskary {

/// A word of a description as the index finds it: the summary of its
/// folded bytes, their mask, the word as written and the item it is in.
struct FoundWord {
  std::uint64_t prefix;
  std::uint64_t hash;
  std::uint64_t mask;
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
    const std::uint64_t hash = length_ % 8 != 0 ? mix(hash_, chunk_) : hash_;
    const std::uint64_t mixed = (hash ^ length_) * kMultiplier;
    return mixed ^ mixed >> 32;
  }

 private:
  static constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15;

  static constexpr std::uint64_t mix(std::uint64_t hash, std::uint64_t chunk) noexcept {
    return ((hash << 23 | hash >> 41) ^ chunk) * kMultiplier;
  }

  std::uint64_t hash_ = 0;
  std::uint64_t prefix_ = 0;
  std::uint64_t chunk_ = 0;
  std::size_t length_ = 0;
};

}  // namespace taskary
