#include "QueryResult.h"

#include <string_view>

#include "Decimal.h"
#include "TextForm.h"

namespace taskary {

namespace {

constexpr std::string_view kDoneAnswer = "done";
constexpr std::string_view kFoundSuffix = " item(s) found";

void appendFound(std::string& out, const TodoItemList& items) {
  std::size_t lineBytes = 0;
  for (std::size_t i = 0; i < items.size(); ++i) lineBytes += items.answerLine(i).size();
  // Listing every item is the biggest answer there is: size it once.
  out.reserve(out.size() + kMaxDecimalDigits + kFoundSuffix.size() + lineBytes);
  appendDecimal(out, items.size());
  out += kFoundSuffix;
  for (std::size_t i = 0; i < items.size(); ++i) out += items.answerLine(i);
}

}  // namespace

void appendBytestring(std::string& out, const QueryResult& result) {
  struct Render {
    std::string& out;
    void operator()(const Added& added) const { appendDecimal(out, added.index.getIndex()); }
    void operator()(const Done&) const { out += kDoneAnswer; }
    void operator()(const Found& found) const { appendFound(out, found.items); }
  };
  std::visit(Render{out}, result);
}

std::string toBytestring(const QueryResult& result) {
  std::string out;
  appendBytestring(out, result);
  return out;
}

void appendTextForm(std::string& out, const Added& result, int precedence) {
  ConstructorForm(out, precedence, "Added").field(result.index).end();
}

void appendTextForm(std::string& out, const Done&, int precedence) {
  ConstructorForm(out, precedence, "Done").end();
}

void appendTextForm(std::string& out, const Found& result, int precedence) {
  ConstructorForm(out, precedence, "Found").field(result.items).end();
}

void appendTextForm(std::string& out, const QueryResult& result, int precedence) {
  std::visit(
      [&out, precedence](const auto& alternative) { appendTextForm(out, alternative, precedence); },
      result);
}

}  // namespace taskary
