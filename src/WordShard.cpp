/*
 * Maps folded words to dense ids through an open-addressed hash table, and keeps each id's word,
 * mask and postings in parallel lists. Found words are first resolved to ids, new ones being
 * entered on the way, and then their positions are appended; occurrences that carry ids skip the
 * lookup. Words are never removed, so ids stay valid and a free slot ends a probe.
 */
#include "WordShard.h"

#include <algorithm>
#include <limits>

#include "ByteClass.h"

namespace taskary {

namespace {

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

// Room for one more value, grown as push_back grows it.
template <class Value>
void makeRoom(std::vector<Value>& values) {
  if (values.size() == values.capacity())
    values.reserve(std::max<std::size_t>(16, values.size() * 2));
}

// The words are taken a group at a time: looked up, then their postings
// extended, each step over the whole group with the memory of the next
// step fetched ahead, so that the group's waits for memory overlap.
constexpr std::size_t kGroup = 64;

}  // namespace

void WordShard::addAll(std::span<const FoundWord> found) {
  for (std::size_t first = 0; first < found.size(); first += kGroup) {
    const std::span<const FoundWord> group =
        found.subspan(first, std::min(kGroup, found.size() - first));
    for (const FoundWord& word : group) prefetchPlace(word);
    ids_.clear();
    for (const FoundWord& word : group) {
      // Ids are kept, not addresses: a later new word of the group may move postings_.
      ids_.push_back(wordId(word));
      __builtin_prefetch(&postings_[ids_.back()]);
    }
    for (const std::size_t id : ids_) postings_[id].prefetchEnd();
    // In the group's order, so that a word found twice in it keeps its positions ascending.
    for (std::size_t i = 0; i < group.size(); ++i) postings_[ids_[i]].add(group[i].position);
  }
}

void WordShard::addAll(std::span<const Occurrence> occurrences, std::size_t base) {
  for (std::size_t first = 0; first < occurrences.size(); first += kGroup) {
    const std::span<const Occurrence> group =
        occurrences.subspan(first, std::min(kGroup, occurrences.size() - first));
    // The ids index postings_ unchecked, so each must come from a word already entered.
    for (const Occurrence& occurrence : group) __builtin_prefetch(&postings_[occurrence.id]);
    for (const Occurrence& occurrence : group) postings_[occurrence.id].prefetchEnd();
    for (const Occurrence& occurrence : group)
      postings_[occurrence.id].add(base + occurrence.offset);
  }
}

bool WordShard::holds(const Slot& slot, const FoundWord& found) const noexcept {
  const std::size_t size = found.original.size();
  // Up to eight bytes, prefix and length settle it: "a" and "\0a" share the prefix 0x61 but differ
  // in length. Longer words may share both, so their bytes decide.
  return slot.prefix == found.prefix && slot.length == saturatedLength(size) &&
         (size <= 8 || equalsFolded(words_[slot.idPlusOne - 1].bytes, found.original));
}

std::size_t WordShard::find(const FoundWord& found) const noexcept {
  if (slots_.empty()) return kMissing;
  const std::size_t last = slots_.size() - 1;
  // The slot count is a power of two, so the mask wraps the probe: of 256 slots, 255 is followed
  // by 0. It ends because at least half are free.
  for (std::size_t at = found.hash & last;; at = (at + 1) & last) {
    const Slot& slot = slots_[at];
    if (slot.idPlusOne == 0) return kMissing;
    if (holds(slot, found)) return slot.idPlusOne - 1;
  }
}

std::size_t WordShard::wordId(const FoundWord& found) {
  // Checked before the probe, so an empty table gets its slots first. With 256 slots the 128th
  // word still fits; the next call doubles them, even for a word already held.
  if ((words_.size() + 1) * 2 > slots_.size()) grow();
  const std::size_t last = slots_.size() - 1;
  for (std::size_t at = found.hash & last;; at = (at + 1) & last) {
    Slot& slot = slots_[at];
    if (slot.idPlusOne == 0) {
      // Room first, so that the word's three lists never differ in length
      // when memory runs out.
      Word word{foldedCopy(found.original), foldedMask(found.original)};
      makeRoom(words_);
      makeRoom(masks_);
      makeRoom(postings_);
      masks_.push_back(word.mask);
      words_.push_back(std::move(word));
      postings_.emplace_back();
      // Written last, so a failed allocation above leaves the slot free. The list's new size is
      // the id plus one.
      slot = Slot{found.prefix, words_.size(), saturatedLength(found.original.size())};
      return words_.size() - 1;
    }
    if (holds(slot, found)) return slot.idPlusOne - 1;
  }
}

// Doubles the dictionary's places, so that at most half are ever taken.
void WordShard::grow() {
  std::vector<Slot> slots(std::max<std::size_t>(256, slots_.size() * 2));
  const std::size_t last = slots.size() - 1;
  for (std::size_t id = 0; id < words_.size(); ++id) {
    // Slots keep no hash, so it is made again from the stored bytes, which are already folded.
    WordHasher hasher;
    for (const char c : words_[id].bytes) hasher.push(static_cast<unsigned char>(c));
    std::size_t at = hasher.hash() & last;
    while (slots[at].idPlusOne != 0) at = (at + 1) & last;
    // The words are distinct, so the first free slot will do without comparing.
    slots[at] = Slot{hasher.prefix(), id + 1, saturatedLength(words_[id].bytes.size())};
  }
  slots_ = std::move(slots);
}

}  // namespace taskary
