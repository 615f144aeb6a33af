#include "AddLineScan.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

#include "ByteClass.h"
#include "ByteScan.h"
#include "WideByteScan.h"

namespace taskary {

namespace {

constexpr std::string_view kKeyword = "add";
// The usual opening, which the block reading takes.
constexpr std::string_view kOpening = "add \"";

std::size_t spaceRunEnd(std::string_view line, std::size_t position) noexcept {
  while (position < line.size() && isSpaceByte(static_cast<unsigned char>(line[position])))
    ++position;
  return position;
}

bool byteAt(std::string_view line, std::size_t position, char byte) noexcept {
  return position < line.size() && line[position] == byte;
}

// Unlike substr, checks nothing: both ends are known to lie in the line.
std::string_view slice(std::string_view line, std::size_t from, std::size_t to) noexcept {
  return {line.data() + from, to - from};
}

// The reading byte by byte serves the lines that the block reading does not
// take, and is kept out of line so as not to weigh on the block reading.

// Appends the tags of the tag list that starts at `position`; false where
// a "#" has no letter after it, which fails the line.
[[gnu::cold]] bool appendTagsByBytes(std::string_view line, std::size_t position,
                                     std::vector<std::string_view>& tags) {
  position = spaceRunEnd(line, position);
  while (byteAt(line, position, '#')) {
    const std::size_t tagStart = position + 1;
    const std::size_t tagEnd = letterRunEnd(line, tagStart);
    if (tagEnd == tagStart) return false;
    tags.push_back(slice(line, tagStart, tagEnd));
    position = spaceRunEnd(line, tagEnd);
  }
  return true;
}

// Any line that opens with the keyword.
[[gnu::cold]] std::optional<AddView> scanByBytes(std::string_view line,
                                                 std::vector<std::string_view>& tags) {
  const std::size_t quote = spaceRunEnd(line, kKeyword.size());
  if (!byteAt(line, quote, '"')) return std::nullopt;
  const std::size_t descriptionEnd = descriptionRunEnd(line, quote + 1);
  if (!byteAt(line, descriptionEnd, '"')) return std::nullopt;
  const std::size_t base = tags.size();
  if (!appendTagsByBytes(line, descriptionEnd + 1, tags)) return std::nullopt;
  return AddView{slice(line, quote + 1, descriptionEnd), std::span(tags).subspan(base)};
}

// The first byte from `position` on that mayEndDescription flags, or the
// end of the line; the line holds at least a block.
std::size_t nextDescriptionEndCandidate(std::string_view line, std::size_t position) noexcept {
  // Whole blocks up to the last one, which holds whatever is left.
  const std::size_t lastBlock = line.size() - kWideScanBlock;
  for (; position < lastBlock; position += kWideScanBlock) {
    const std::uint32_t candidates = descriptionEndCandidatesAt(line, position);
    if (candidates != 0) return position + static_cast<std::size_t>(std::countr_zero(candidates));
  }
  // The bit past the last block stands for the end of the line; the top
  // bit, never reached, spares a test for zero.
  const std::uint32_t candidates =
      (descriptionEndCandidatesAt(line, lastBlock) | 1u << kWideScanBlock) >>
      (position - lastBlock);
  return position + static_cast<std::size_t>(std::countr_zero(candidates | 1u << 31));
}

// Where the description that starts at `position` is closed by a double
// quote; the end of the line where it is not closed.
std::size_t closingQuoteByBlocks(std::string_view line, std::size_t position) noexcept {
  for (;;) {
    position = nextDescriptionEndCandidate(line, position);
    if (position == line.size()) return position;
    const auto b = static_cast<unsigned char>(line[position]);
    if (b == '"') return position;
    if (!isDescriptionByte(b)) return line.size();
    ++position;
  }
}

// The tags of a tag list that ends the line within kTailClassBytes, when
// the list has the usual shape: each of its bytes a blank, a "#" or an
// ASCII letter, and every run of letters right after a "#". Such a list
// runs to the end of the line, and its tags are its runs of letters. False,
// having appended nothing, for any other list.
bool appendUsualTags(std::string_view line, std::size_t position,
                     std::vector<std::string_view>& tags) {
  const TailClasses classes = tailClasses(line, position);
  const std::uint64_t letters = classes.asciiLetter;
  const std::uint64_t everyByte = (std::uint64_t{1} << (line.size() - position)) - 1;
  std::uint64_t starts = letters & ~(letters << 1);
  if ((classes.blank | classes.hash | letters) != everyByte || starts != classes.hash << 1)
    return false;
  // The last letters pair off with the first ones in order.
  for (std::uint64_t lasts = letters & ~(letters >> 1); starts != 0;
       starts &= starts - 1, lasts &= lasts - 1) {
    const auto start = static_cast<std::size_t>(std::countr_zero(starts));
    const auto end = static_cast<std::size_t>(std::countr_zero(lasts)) + 1;
    tags.push_back(slice(line, position + start, position + end));
  }
  return true;
}

// A line of a block or more that opens with kOpening.
std::optional<AddView> scanByBlocks(std::string_view line, std::vector<std::string_view>& tags) {
  const std::size_t descriptionEnd = closingQuoteByBlocks(line, kOpening.size());
  if (descriptionEnd == line.size()) return std::nullopt;
  const std::string_view description = slice(line, kOpening.size(), descriptionEnd);

  const std::size_t listStart = descriptionEnd + 1;
  const std::size_t base = tags.size();
  const bool usual = listStart == line.size() || (line.size() - listStart <= kTailClassBytes &&
                                                  appendUsualTags(line, listStart, tags));
  if (!usual && !appendTagsByBytes(line, listStart, tags)) return std::nullopt;
  return AddView{description, std::span(tags).subspan(base)};
}

}  // namespace

// Gives up wherever the grammar's add branch fails. Once "add" has matched
// that branch never gives way to another, so the grammar then fails too.
std::optional<AddView> scanAddLineOnto(std::string_view line,
                                       std::vector<std::string_view>& tags) {
  if (line.size() >= kWideScanBlock && line.starts_with(kOpening)) return scanByBlocks(line, tags);
  if (!line.starts_with(kKeyword)) return std::nullopt;
  return scanByBytes(line, tags);
}

std::optional<AddView> scanAddLine(std::string_view line, std::vector<std::string_view>& tags) {
  tags.clear();
  return scanAddLineOnto(line, tags);
}

}  // namespace taskary
