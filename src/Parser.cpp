/*
 * Turns the compact failure of a parse into owning values, which no longer refer to the line.
 */
#include "Parser.h"

#include <string>

namespace taskary::parse {

ErrorItem toErrorItem(Expected item) {
  std::string text(expectedText(item));
  if (isLabel(item)) return Label(std::move(text));
  return Tokens(std::move(text));
}

std::set<ErrorItem> toErrorItems(HintSet set) {
  std::set<ErrorItem> items;
  // WhiteSpace must stay the last enumerator, since an item declared after it would be skipped
  // here.
  for (unsigned i = 0; i <= static_cast<unsigned>(Expected::WhiteSpace); ++i) {
    const auto item = static_cast<Expected>(i);
    // Declared in ascending order, so each insertion goes at the end.
    if (set.contains(item)) items.insert(items.end(), toErrorItem(item));
  }
  return items;
}

TrivialError toTrivialError(std::string_view line, const Failure& failure) {
  TrivialError error{static_cast<std::int64_t>(failure.offset), std::nullopt,
                     toErrorItems(failure.expected)};
  switch (failure.found) {
    case FoundItem::Nothing:
      break;
    case FoundItem::Bytes:
      // Needs the line the piece ran on and a foundLength of at least 1, as Tokens throws on an
      // empty slice.
      error.unexpected = Tokens(std::string(line.substr(failure.offset, failure.foundLength)));
      break;
    case FoundItem::EndOfInput:
      error.unexpected = EndOfInput{};
      break;
  }
  return error;
}

}  // namespace taskary::parse
