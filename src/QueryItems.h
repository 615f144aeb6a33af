// The pieces that read what follows the keyword of an add or a search
// query: one tag, one search item, the lists of them, and an add query's
// description with its tags.
//
// Tags are collected as views into the line, appended to a list that the
// caller owns and reuses, so reading an add query allocates nothing once
// that list has grown. A search builds its owning SearchParams.

#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "Parser.h"
#include "QueryTokens.h"
#include "Types.h"

namespace taskary::parse {

/// A "#" and the letters after it; the value is the letters. Fails without
/// consuming where no "#" stands, and after consuming, expecting nothing,
/// where no letter follows the "#". Reads no white space.
inline constexpr auto tagParser = sequence(hashParser, wordParser, keepSecond);

/// One item of a search request: a word or a tag, bytes without the "#".
struct SearchItem {
  enum class Kind : std::uint8_t { Word, Tag };

  Kind kind = Kind::Word;
  std::string_view bytes;

  static constexpr SearchItem word(std::string_view bytes) noexcept { return {Kind::Word, bytes}; }
  static constexpr SearchItem tag(std::string_view bytes) noexcept { return {Kind::Tag, bytes}; }

  friend bool operator==(const SearchItem&, const SearchItem&) = default;
};

/// A word, or else a tag. Fails as tagParser does: a missing word expects
/// nothing, so it adds nothing to the tag's failure.
inline constexpr auto searchItemParser =
    choice(mapValue(wordParser, SearchItem::word), mapValue(tagParser, SearchItem::tag));

/// The unit that both lists repeat: an item and the white space after it.
template <class Item>
constexpr auto followedByWhiteSpace(Item item) {
  return sequence(item, whiteSpaceParser, keepFirst);
}

/// Zero or more tags, each with the white space after it, appended to
/// `tags` in order; the value is how many. Ends quietly where no "#"
/// stands; fails where a "#" is not followed by a letter. The returned
/// piece refers to `tags`, which must outlive it.
inline auto tagListParser(std::vector<std::string_view>& tags) {
  return many(followedByWhiteSpace(tagParser),
              [&tags](std::string_view tag) { tags.push_back(tag); });
}

/// Zero or more search items, each with the white space after it; the value
/// holds the words and the tags, each in input order. Ends quietly where
/// neither a letter nor "#" stands; fails where a "#" is not followed by a
/// letter.
Outcome<SearchParams> searchItemListParser(std::string_view line, std::size_t position);

/// What follows an add query's keyword: the quoted description, the white
/// space after it, then the tag list, whose tags are appended to `tags`.
/// The value is the description. Fails without consuming where no opening
/// double quote stands, and after consuming where the description is not
/// closed or a tag has no letters.
inline auto descriptionAndTagsParser(std::vector<std::string_view>& tags) {
  return sequence(sequence(descriptionParser, closingQuoteParser, keepFirst), tagListParser(tags),
                  keepFirst);
}

}  // namespace taskary::parse
