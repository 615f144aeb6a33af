// Any bytes as one query line. The parser must agree with the reference
// reading, in its owning and its view form alike; a failure must lie
// inside the line and name what stood there; and whatever it yields must
// render as one line of printable ASCII, the failure message with exactly
// its two fixed lines after that. The add-line scan must read exactly the
// add queries that the grammar reads, and read them as it does.
//
// Line feeds are left in: a run never hands the parser one, but the
// parser must not care, and cutting them out would only narrow the search.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "AddLineScan.h"
#include "FuzzCheck.h"
#include "ParseFailure.h"
#include "Query.h"
#include "ReferenceParser.h"
#include "ReferenceText.h"
#include "TextForm.h"

namespace taskary::fuzz {
namespace {

void checkFailure(std::string_view line, const parse::OwnedOutcome<Query>& outcome,
                  const TrivialError& expected) {
  const auto* error = std::get_if<TrivialError>(&outcome.result);
  require(error != nullptr, "the line fails");
  require(*error == expected, "the failure is the reference's");

  const auto offset = static_cast<std::size_t>(error->offset);
  require(error->offset >= 0 && offset <= line.size(), "the offset lies within the line");
  require(outcome.position == offset, "the outcome stops at the failure");
  // Only a line that none of the keywords opens fails before consuming.
  require((outcome.kind == parse::OutcomeKind::EmptyError) == (offset == 0),
          "the failure consumed exactly when it lies past the start");
  require(error->unexpected.has_value(), "the unexpected item is present");
  if (const auto* tokens = std::get_if<Tokens>(&*error->unexpected)) {
    require(line.substr(offset).starts_with(tokens->bytes()), "the unexpected bytes stand there");
  } else {
    require(std::holds_alternative<EndOfInput>(*error->unexpected) && offset == line.size(),
            "only the end of the line is found at its end");
  }

  require(isPrintableAscii(textForm(*error)), "the failure record renders as printable ASCII");
  const std::string text = parseFailureText(line, *error);
  require(text.ends_with(kCallStackLines), "the message ends with its two fixed lines");
  require(isPrintableAscii(std::string_view(text).substr(0, text.size() - kCallStackLines.size())),
          "the message's first line is printable ASCII");
  require(text == referenceFailureText(line, *error), "the message is the reference's");
}

void checkSuccess(const parse::OwnedOutcome<Query>& outcome, const Query& expected,
                  std::size_t lineSize) {
  const auto* query = std::get_if<Query>(&outcome.result);
  require(query != nullptr, "the line parses");
  require(*query == expected, "the query is the reference's");
  require(outcome.kind == parse::OutcomeKind::ConsumedOk, "an accepted line consumed");
  require(outcome.position > 0 && outcome.position <= lineSize, "the parser stopped in the line");
  for (const int precedence : {kTopPrecedence, kApplicationPrecedence})
    require(isPrintableAscii(textFormPrec(precedence, *query)),
            "the query renders as printable ASCII");
}

void checkAddLineScan(std::string_view line, const parse::OwnedOutcome<Query>& outcome) {
  std::vector<std::string_view> tags = {"left", "over"};
  const std::optional<AddView> add = scanAddLine(line, tags);
  const auto* query = std::get_if<Query>(&outcome.result);
  require(add.has_value() == (query != nullptr && std::holds_alternative<Add>(*query)),
          "the scan reads a line exactly when the grammar reads an add query");
  if (!add) return;
  require(toQuery(QueryView(*add)) == *query, "the scan's add query is the grammar's");
  require(add->tags.data() == tags.data() && add->tags.size() == tags.size(),
          "the scan's tags are the whole of the tag list");
  // Neither the keyword nor white space holds a double quote.
  require(add->description.data() == line.data() + line.find('"') + 1,
          "the description starts after the first double quote");
  const char* after = add->description.data() + add->description.size() + 1;
  for (const std::string_view tag : add->tags) {
    require(tag.data() >= after && tag.data() + tag.size() <= line.data() + line.size(),
            "each tag lies in the line after the one before");
    require(tag.data()[-1] == '#', "each tag follows its \"#\"");
    after = tag.data() + tag.size();
  }
}

}  // namespace
}  // namespace taskary::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace taskary;
  using namespace taskary::fuzz;
  const std::string_view line(reinterpret_cast<const char*>(data), size);

  const parse::OwnedOutcome<Query> outcome = queryParser(line);
  const std::variant<Query, TrivialError> reference = referenceParse(line);
  if (const auto* error = std::get_if<TrivialError>(&reference)) {
    checkFailure(line, outcome, *error);
  } else {
    checkSuccess(outcome, std::get<Query>(reference), line.size());
  }
  checkAddLineScan(line, outcome);

  // The view form, twice over one scratch list that starts out dirty: it
  // must be cleared, not appended to.
  std::vector<std::string_view> scratch = {"left", "over"};
  for (int round = 0; round < 2; ++round) {
    const std::variant<QueryView, TrivialError> view = parseQueryView(line, scratch);
    if (const auto* error = std::get_if<TrivialError>(&view)) {
      require(outcome.result == std::variant<Query, TrivialError>(*error),
              "the view form fails as the owning form does");
    } else {
      require(
          outcome.result == std::variant<Query, TrivialError>(toQuery(std::get<QueryView>(view))),
          "the view form yields the owning form's query");
    }
  }
  return 0;
}
