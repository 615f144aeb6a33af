// Byte classes of a query line sixteen bytes at a time, for the add-line
// scan: the bytes that may end a description, and the classes that a tag
// list is read from.
//
// With SSE2 (the x86-64 baseline) a block of sixteen bytes is classified
// at once. No load reaches outside the line: a block that would run past
// its end is read as the line's last sixteen bytes instead, so the line
// must hold at least one block. Elsewhere plain loops give the same masks.

#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ByteClass.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace taskary {

/// The bytes of a block, which is also the shortest line these scans read.
inline constexpr std::size_t kWideScanBlock = 16;

/// The most bytes that tailClasses covers.
inline constexpr std::size_t kTailClassBytes = 2 * kWideScanBlock;

/// Whether a byte may end a run of description bytes: every byte that
/// does, and also the bytes from A0 up that do not, which the caller then
/// decides one at a time. An ASCII byte is flagged exactly when it ends
/// the run.
constexpr bool mayEndDescription(unsigned char b) noexcept {
  return b < 0x20 || b >= 0x7F || b == '"';
}

/// The classes of a stretch of bytes that a tag list is read from, one bit
/// each: bit i stands for the stretch's i-th byte, and bits past its end
/// are clear.
struct TailClasses {
  /// The byte 20 alone, the commonest white space.
  std::uint64_t blank = 0;
  std::uint64_t hash = 0;
  /// The ASCII letters, none of the letters from 80 up.
  std::uint64_t asciiLetter = 0;
};

#if defined(__SSE2__)

namespace detail {

inline __m128i loadBlock(const char* at) noexcept {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

inline __m128i loadBlock(std::string_view line, std::size_t position) noexcept {
  return loadBlock(line.data() + position);
}

inline std::uint32_t byteMask(__m128i flags) noexcept {
  return static_cast<std::uint32_t>(_mm_movemask_epi8(flags));
}

inline __m128i eachByte(unsigned char b) noexcept {
  return _mm_set1_epi8(static_cast<char>(b));
}

// Adding 1 moves 7F-FF and 00-1F, and nothing else, below 21 in the
// signed range.
inline std::uint32_t blockDescriptionEndCandidates(__m128i block) noexcept {
  const __m128i moved = _mm_add_epi8(block, eachByte(1));
  const __m128i outside = _mm_cmplt_epi8(moved, eachByte(0x21));
  return byteMask(_mm_or_si128(outside, _mm_cmpeq_epi8(block, eachByte('"'))));
}

// With the case bit set an ASCII letter lies in 61-7A, and adding 1F moves
// that range, and nothing else, to the bottom of the signed range.
inline __m128i asciiLetterFlags(__m128i block) noexcept {
  const __m128i folded = _mm_or_si128(block, eachByte(0x20));
  return _mm_cmplt_epi8(_mm_add_epi8(folded, eachByte(0x1F)), eachByte(0x80 + 26));
}

inline std::uint32_t blockAsciiLetters(__m128i block) noexcept {
  return byteMask(asciiLetterFlags(block));
}

inline TailClasses blockTailClasses(__m128i block) noexcept {
  return {byteMask(_mm_cmpeq_epi8(block, eachByte(' '))),
          byteMask(_mm_cmpeq_epi8(block, eachByte('#'))), blockAsciiLetters(block)};
}

inline TailClasses shiftedRight(const TailClasses& c, unsigned n) noexcept {
  return {c.blank >> n, c.hash >> n, c.asciiLetter >> n};
}

// `low`, which has `lowBytes` bytes, followed by `high`.
inline TailClasses joined(const TailClasses& low, const TailClasses& high,
                          unsigned lowBytes) noexcept {
  return {low.blank | high.blank << lowBytes, low.hash | high.hash << lowBytes,
          low.asciiLetter | high.asciiLetter << lowBytes};
}

}  // namespace detail

/// Which of the sixteen bytes from `position` on mayEndDescription flags:
/// bit i for the i-th. The block lies within the line.
inline std::uint32_t descriptionEndCandidatesAt(std::string_view line,
                                                std::size_t position) noexcept {
  return detail::blockDescriptionEndCandidates(detail::loadBlock(line, position));
}

/// The classes of the bytes from `position` to the end of the line, at
/// most kTailClassBytes of them; the line holds at least a block.
inline TailClasses tailClasses(std::string_view line, std::size_t position) noexcept {
  const std::size_t left = line.size() - position;
  const TailClasses last =
      detail::blockTailClasses(detail::loadBlock(line, line.size() - kWideScanBlock));
  if (left <= kWideScanBlock)
    return detail::shiftedRight(last, static_cast<unsigned>(kWideScanBlock - left));
  // The block at `position`, then what the last block adds to it.
  const TailClasses first = detail::blockTailClasses(detail::loadBlock(line, position));
  return detail::joined(first,
                        detail::shiftedRight(last, static_cast<unsigned>(kTailClassBytes - left)),
                        kWideScanBlock);
}

#else

/// Which of the sixteen bytes from `position` on mayEndDescription flags:
/// bit i for the i-th. The block lies within the line.
inline std::uint32_t descriptionEndCandidatesAt(std::string_view line,
                                                std::size_t position) noexcept {
  std::uint32_t candidates = 0;
  for (std::size_t i = 0; i < kWideScanBlock; ++i)
    if (mayEndDescription(static_cast<unsigned char>(line[position + i])))
      candidates |= std::uint32_t{1} << i;
  return candidates;
}

/// The classes of the bytes from `position` to the end of the line, at
/// most kTailClassBytes of them; the line holds at least a block.
inline TailClasses tailClasses(std::string_view line, std::size_t position) noexcept {
  TailClasses classes;
  for (std::size_t i = position; i < line.size(); ++i) {
    const auto b = static_cast<unsigned char>(line[i]);
    const std::uint64_t bit = std::uint64_t{1} << (i - position);
    if (b == ' ') classes.blank |= bit;
    if (b == '#') classes.hash |= bit;
    if (b < 0x80 && isLetterByte(b)) classes.asciiLetter |= bit;
  }
  return classes;
}

#endif

}  // namespace taskary
