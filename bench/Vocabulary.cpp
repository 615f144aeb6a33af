#include "Vocabulary.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_set>

#include "SplitMix64.h"

namespace taskary::bench {

namespace {

constexpr std::size_t kWordCount = 8192;
// Fixed, so that every seed of a workload draws from the same words.
constexpr std::uint64_t kVocabularySeed = 0x7461736b61727976;

constexpr std::array<std::string_view, 72> kCommonWords = {
    "the",    "to",     "for",    "and",     "buy",     "call",   "a",      "with",    "at",
    "on",     "up",     "new",    "milk",    "email",   "pay",    "fix",    "book",    "send",
    "check",  "clean",  "pick",   "meet",    "mom",     "dad",    "bread",  "eggs",    "car",
    "bill",   "rent",   "plan",   "trip",    "read",    "write",  "order",  "cancel",  "renew",
    "return", "water",  "plants", "walk",    "dog",     "gym",    "doctor", "dentist", "report",
    "review", "update", "backup", "laptop",  "tickets", "dinner", "lunch",  "gift",    "party",
    "garden", "bike",   "school", "kids",    "tax",     "bank",   "shoes",  "coffee",  "friday",
    "monday", "week",   "notes",  "project", "slides",  "boss",   "team",   "phone",   "passport"};

// Tags stay letters only: a digit or a mark would end the tag early.
constexpr std::array<std::string_view, 48> kTags = {
    "shop",  "work",     "home",   "urgent",  "family",  "errands",    "health",  "finance",
    "kids",  "car",      "garden", "travel",  "school",  "bills",      "phone",   "email",
    "read",  "food",     "cook",   "clean",   "repair",  "gift",       "party",   "doctor",
    "bank",  "tax",      "pets",   "books",   "movies",  "project",    "meeting", "call",
    "later", "someday",  "idea",   "weekend", "caf\xE9", "r\xE9union", "Work",    "URGENT",
    "todo",  "wishlist", "hobby",  "friends", "sport",   "music",      "admin",   "na\xEFve"};

constexpr std::array<std::string_view, 24> kOnsets = {
    "",  "b", "c", "d", "f",  "g",  "h",  "k",  "l",  "m",  "n",  "p",
    "r", "s", "t", "v", "br", "ch", "cl", "dr", "fl", "gr", "sh", "st"};
constexpr std::array<std::string_view, 10> kNuclei = {"a",  "e",  "i",  "o",  "u",
                                                      "ai", "ea", "ee", "oo", "ou"};
constexpr std::array<std::string_view, 10> kCodas = {"",  "",  "n", "r",  "s",
                                                     "t", "l", "m", "nd", "ck"};

// An accented form of a base letter, once as the Latin-1 byte and once as
// its UTF-8 bytes. No UTF-8 form here has A0 (white space) or AD (not a
// description byte) as its second byte, so every form stays inside a
// description piece.
struct Accent {
  char base;
  std::string_view latin1;
  std::string_view utf8;
};
constexpr std::array<Accent, 10> kAccents = {{{'e', "\xE9", "\xC3\xA9"},
                                              {'e', "\xE8", "\xC3\xA8"},
                                              {'e', "\xEA", "\xC3\xAA"},
                                              {'a', "\xE4", "\xC3\xA4"},
                                              {'a', "\xE2", "\xC3\xA2"},
                                              {'o', "\xF6", "\xC3\xB6"},
                                              {'u', "\xFC", "\xC3\xBC"},
                                              {'n', "\xF1", "\xC3\xB1"},
                                              {'c', "\xE7", "\xC3\xA7"},
                                              {'i', "\xEF", "\xC3\xAF"}}};

template <class Array>
std::string_view pick(SplitMix64& random, const Array& choices) {
  return choices[random.below(choices.size())];
}

std::string syllableWord(SplitMix64& random) {
  const std::uint64_t roll = random.below(100);
  const int syllables = roll < 20 ? 1 : roll < 70 ? 2 : 3;
  std::string word;
  for (int i = 0; i < syllables; ++i) {
    word += pick(random, kOnsets);
    word += pick(random, kNuclei);
    word += pick(random, kCodas);
  }
  return word;
}

// Replaces one letter that has an accented form, when there is one.
void accent(std::string& word, SplitMix64& random, bool utf8) {
  const Accent& chosen = kAccents[random.below(kAccents.size())];
  const std::size_t at = word.find(chosen.base);
  if (at != std::string::npos) word.replace(at, 1, utf8 ? chosen.utf8 : chosen.latin1);
}

}  // namespace

Vocabulary buildVocabulary() {
  SplitMix64 random(kVocabularySeed);
  std::unordered_set<std::string> seen;
  for (const std::string_view word : kCommonWords) seen.emplace(word);
  std::vector<std::string> made;
  while (seen.size() < kWordCount) {
    std::string word = syllableWord(random);
    const std::uint64_t roll = random.below(100);
    if (roll < 8) accent(word, random, roll < 4);
    if (seen.insert(word).second) made.push_back(std::move(word));
  }
  // Short words are the frequent ones in any language.
  std::stable_sort(made.begin(), made.end(),
                   [](const std::string& a, const std::string& b) { return a.size() < b.size(); });

  Vocabulary vocabulary;
  vocabulary.words.assign(kCommonWords.begin(), kCommonWords.end());
  vocabulary.words.insert(vocabulary.words.end(), std::make_move_iterator(made.begin()),
                          std::make_move_iterator(made.end()));
  vocabulary.tags.assign(kTags.begin(), kTags.end());
  return vocabulary;
}

}  // namespace taskary::bench
