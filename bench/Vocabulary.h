// The words and tags that generated queries are made of.

#pragma once

#include <string>
#include <vector>

namespace taskary::bench {

struct Vocabulary {
  /// Distinct words, most frequent first: a word's rank is its position.
  std::vector<std::string> words;
  /// Distinct tags, most frequent first.
  std::vector<std::string> tags;
};

/// The same vocabulary on every call: common to-do words first, then
/// thousands of words made of syllables, shorter ones more frequent, a few
/// of them with an accented letter written in Latin-1 or in UTF-8.
Vocabulary buildVocabulary();

}  // namespace taskary::bench
