/*
 * Parses the decoded count line into a signed 64-bit number. CountReader walks the text once:
 * read() handles spaces, parentheses and sign, number() gathers the digits into a Magnitude, and
 * clamp() applies the sign and range last. Malformed text gives nothing, while a number that is
 * too large still gives a value.
 */
#include "CountLine.h"

#include <limits>

namespace taskary {

namespace {

// A magnitude that sticks at its largest value instead of wrapping.
struct Magnitude {
  std::uint64_t value = 0;
  // Never reset: a later, smaller digit may still fit the stuck value, so clamp() must look at
  // this flag too.
  bool overflowed = false;

  void push(unsigned base, unsigned digit) noexcept {
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / base) {
      overflowed = true;
    } else {
      value = value * base + digit;
    }
  }
};

// The value of `c` as a digit of `base`, or -1.
int digitValue(char32_t c, unsigned base) noexcept {
  // Letters count as 10 to 15 first and are then rejected if the base is too small; "9" in octal
  // gives -1.
  int value = -1;
  if (c >= U'0' && c <= U'9') value = static_cast<int>(c - U'0');
  if (c >= U'a' && c <= U'f') value = static_cast<int>(c - U'a' + 10);
  if (c >= U'A' && c <= U'F') value = static_cast<int>(c - U'A' + 10);
  return value >= 0 && static_cast<unsigned>(value) < base ? value : -1;
}

class CountReader {
 public:
  explicit CountReader(std::u32string_view text) noexcept : text_(text) {}

  // " ( -5 ) " reads as -5. "(5" fails for want of a closing parenthesis, "5)" for the text left
  // over, and "-(5)" because digits must follow the minus.
  std::optional<std::int64_t> read() noexcept {
    skipSpace();
    std::size_t depth = 0;
    while (take(U'(')) {
      ++depth;
      skipSpace();
    }
    const bool negative = take(U'-');
    if (negative) skipSpace();
    const std::optional<Magnitude> magnitude = number();
    if (!magnitude) return std::nullopt;
    for (; depth > 0; --depth) {
      skipSpace();
      if (!take(U')')) return std::nullopt;
    }
    skipSpace();
    if (at_ != text_.size()) return std::nullopt;
    return clamp(*magnitude, negative);
  }

 private:
  std::optional<Magnitude> number() noexcept {
    unsigned base = 10;
    // A lone "0" has no marker after it and stays decimal, as does "010", which is ten; "0x1F" is
    // 31.
    if (at_ + 1 < text_.size() && text_[at_] == U'0') {
      const char32_t marker = text_[at_ + 1];
      if (marker == U'x' || marker == U'X') base = 16;
      if (marker == U'o' || marker == U'O') base = 8;
      if (base != 10) at_ += 2;
    }
    Magnitude magnitude;
    const std::size_t start = at_;
    for (int digit; at_ < text_.size() && (digit = digitValue(text_[at_], base)) >= 0; ++at_)
      magnitude.push(base, static_cast<unsigned>(digit));
    // Measured after the prefix, so "0x" alone is not a number.
    if (at_ == start) return std::nullopt;
    return magnitude;
  }

  static std::int64_t clamp(const Magnitude& magnitude, bool negative) noexcept {
    constexpr std::uint64_t kLargest = std::numeric_limits<std::int64_t>::max();
    if (!negative) {
      return magnitude.overflowed || magnitude.value > kLargest
                 ? std::numeric_limits<std::int64_t>::max()
                 : static_cast<std::int64_t>(magnitude.value);
    }
    // A magnitude of 9223372036854775808 also lands here. The minimum is its exact negative, and
    // the cast below could not hold it.
    if (magnitude.overflowed || magnitude.value > kLargest)
      return std::numeric_limits<std::int64_t>::min();
    return -static_cast<std::int64_t>(magnitude.value);
  }

  bool take(char32_t c) noexcept {
    if (at_ == text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }

  void skipSpace() noexcept {
    while (at_ < text_.size() && isCountSpace(text_[at_])) ++at_;
  }

  std::u32string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

bool isCountSpace(char32_t c) noexcept {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::optional<std::int64_t> readCount(std::u32string_view text) noexcept {
  return CountReader(text).read();
}

}  // namespace taskary
