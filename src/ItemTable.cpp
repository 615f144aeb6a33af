#include "ItemTable.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "Decimal.h"
#include "ItemLine.h"

namespace taskary {

namespace {

// Where each part of a piece starts, found by reading its lengths.
struct PieceLayout {
  std::string_view line;
  std::size_t descriptionLength;
  std::size_t tagCount;
  const char* tagLengths;
};

PieceLayout readPiece(const char* piece) noexcept {
  PieceLayout layout{};
  const std::size_t lineLength = readVarint(piece);
  layout.line = {piece, lineLength};
  const char* rest = piece + lineLength;
  layout.descriptionLength = readVarint(rest);
  layout.tagCount = readVarint(rest);
  layout.tagLengths = rest;
  return layout;
}

std::size_t pieceSize(const char* piece) noexcept {
  PieceLayout layout = readPiece(piece);
  const char* end = layout.tagLengths;
  for (std::size_t i = 0; i < layout.tagCount; ++i) readVarint(end);
  return static_cast<std::size_t>(end - piece);
}

}  // namespace

TodoItem TodoItemRef::toTodoItem() const {
  std::vector<Tag> tags;
  tags.reserve(tiTags.size());
  for (std::string_view tag : tiTags) tags.emplace_back(std::string(tag));
  return TodoItem{tiIndex, Description(std::string(tiDescription)), std::move(tags)};
}

bool operator==(const TodoItemRef& a, const TodoItemRef& b) {
  return a.tiIndex == b.tiIndex && a.tiDescription == b.tiDescription &&
         std::ranges::equal(a.tiTags, b.tiTags);
}

void appendTextForm(std::string& out, const TodoItemRef& item, int precedence) {
  appendTextForm(out, item.toTodoItem(), precedence);
}

ItemTable::ItemTable(const ItemTable& other)
    : runs_(other.runs_), owners_(other.owners_), longestLine_(other.longestLine_) {
  for (std::size_t position = 0; position < other.size(); ++position) {
    const std::uint16_t heldLength = other.heldLengths_[position];
    // A held line stays where it stands: the copy holds its owner too.
    if (heldLength != 0) {
      push(other.places_[position], heldLength);
      continue;
    }
    const char* const original = other.copies_[other.places_[position]];
    const std::size_t size = pieceSize(original);
    char* piece = arena_.allocate(size);
    std::copy_n(original, size, piece);
    pushCopy(piece);
  }
}

ItemTable& ItemTable::operator=(const ItemTable& other) {
  if (this != &other) *this = ItemTable(other);
  return *this;
}

void ItemTable::append(Index index, std::string_view description,
                       std::span<const std::string_view> tags) {
  std::size_t tagBytes = 0;
  for (std::string_view tag : tags) tagBytes += tag.size();
  const std::size_t lineLength =
      itemLineLength(decimalLength(index.getIndex()), description.size(), tags.size(), tagBytes);
  longestLine_ = std::max(longestLine_, lineLength);
  if (lineLength < 0x80) {
    // The common item: then every length is below 0x80 and takes one byte.
    char* const piece = arena_.allocate(1 + lineLength + 2 + tags.size());
    piece[0] = static_cast<char>(lineLength);
    char* out = writeItemLine(piece + 1, index, description, tags);
    *out++ = static_cast<char>(description.size());
    *out++ = static_cast<char>(tags.size());
    for (std::string_view tag : tags) *out++ = static_cast<char>(tag.size());
    pushCopy(piece);
    return;
  }
  std::size_t tagLengthBytes = 0;
  for (std::string_view tag : tags) tagLengthBytes += varintLength(tag.size());
  const std::size_t size = varintLength(lineLength) + lineLength +
                           varintLength(description.size()) + varintLength(tags.size()) +
                           tagLengthBytes;

  char* const piece = arena_.allocate(size);
  char* out = writeVarint(piece, lineLength);
  out = writeItemLine(out, index, description, tags);
  out = writeVarint(out, description.size());
  out = writeVarint(out, tags.size());
  for (std::string_view tag : tags) out = writeVarint(out, tag.size());
  pushCopy(piece);
}

bool ItemTable::isPlainAddLine(std::string_view line, std::string_view description,
                               std::span<const std::string_view> tags) noexcept {
  // The description starts five bytes in, after "add" and a blank and a
  // double quote: compared in place, as a call to compare five bytes
  // would cost more than the rest of the check.
  if (description.data() != line.data() + 5 || line[0] != 'a' || line[1] != 'd' ||
      line[2] != 'd' || line[3] != ' ' || line[4] != '"')
    return false;
  const char* at = description.data() + description.size();
  const char* const end = line.data() + line.size();
  if (at == end || *at != '"') return false;
  ++at;
  for (const std::string_view tag : tags) {
    if (end - at < 2 || at[0] != ' ' || at[1] != '#' || tag.data() != at + 2) return false;
    at = tag.data() + tag.size();
  }
  return at == end;
}

void ItemTable::appendHeld(const std::shared_ptr<const void>& owner, std::string_view line,
                           std::string_view description, std::span<const std::string_view> tags) {
  if (!isHeldForm(line, description, tags)) return append(Index{size()}, description, tags);
  appendHeldForm(owner, line);
}

void ItemTable::appendHeldForm(const std::shared_ptr<const void>& owner, std::string_view line) {
  // The shortest held line is add "", whose answer skips its first four.
  if (line.size() < 6 || line.size() > kMostHeldLength)
    throw std::invalid_argument("not an add line that a table can hold");
  assert(line.starts_with("add \""));
  if (owners_.empty() || owners_.back() != owner) owners_.push_back(owner);
  const auto address = reinterpret_cast<std::uintptr_t>(line.data());
  if (runs_.empty() || address < reinterpret_cast<std::uintptr_t>(runs_.back().base) ||
      address - reinterpret_cast<std::uintptr_t>(runs_.back().base) > UINT32_MAX)
    runs_.push_back(Run{size(), line.data()});
  const auto offset = address - reinterpret_cast<std::uintptr_t>(runs_.back().base);
  push(static_cast<std::uint32_t>(offset), static_cast<std::uint16_t>(line.size()));
  longestLine_ = std::max(longestLine_, line.size());
}

void ItemTable::pushCopy(const char* piece) {
  if (copies_.size() > UINT32_MAX) throw std::length_error("too many items");
  copies_.push_back(piece);
  push(static_cast<std::uint32_t>(copies_.size() - 1), 0);
}

void ItemTable::push(std::uint32_t place, std::uint16_t heldLength) {
  places_.push_back(place);
  // Both or neither: a place without its length would misread the table.
  try {
    heldLengths_.push_back(heldLength);
  } catch (...) {
    places_.pop_back();
    throw;
  }
}

namespace {

// The item whose held line, of `heldLength` bytes, or whose copy, if that
// is 0, starts at `piece`.
TodoItemRef itemOfPiece(std::size_t position, std::size_t heldLength, const char* piece) noexcept {
  if (heldLength != 0) {
    // The line is: "add", a blank, quote, description, quote, tags.
    const char* const description = piece + 5;
    const char* const end = piece + heldLength;
    // A description holds no double quote: the first one closes it. A
    // line held against its form may lack one; it then reads as all
    // description.
    const auto* quote = static_cast<const char*>(
        std::memchr(description, '"', static_cast<std::size_t>(end - description)));
    if (quote == nullptr) quote = end;
    return TodoItemRef{Index{position},
                       std::string_view(description, static_cast<std::size_t>(quote - description)),
                       TagsRef(quote == end ? end : quote + 1, end, nullptr, 0)};
  }
  const PieceLayout layout = readPiece(piece);
  // The line is: line feed, digits, blank, quote, description, quote, tags.
  const char* at = layout.line.data() + 1;
  std::uint64_t index = 0;
  for (; *at != ' '; ++at) index = index * 10 + static_cast<std::uint64_t>(*at - '0');
  const char* description = at + 2;
  const char* tags = description + layout.descriptionLength + 1;
  return TodoItemRef{Index{index}, std::string_view(description, layout.descriptionLength),
                     TagsRef(tags, layout.line.data() + layout.line.size(), layout.tagLengths,
                             layout.tagCount)};
}

}  // namespace

TodoItemRef ItemTable::item(std::size_t position) const noexcept {
  const std::size_t heldLength = heldLengths_[position];
  return itemOfPiece(position, heldLength, pieceAt(position, heldLength));
}

ItemTable::Snapshot::Snapshot(const ItemTable& table)
    : places_(table.places_),
      heldLengths_(table.heldLengths_),
      copies_(table.copies_),
      runs_(table.runs_) {}

TodoItemRef ItemTable::Snapshot::item(std::size_t position) const noexcept {
  const std::size_t heldLength = heldLengths_[position];
  const std::uint32_t place = places_[position];
  return itemOfPiece(position, heldLength,
                     heldLength == 0 ? copies_[place] : runBase(runs_, position) + place);
}

}  // namespace taskary
