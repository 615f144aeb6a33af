/*
 * Renders a result either as answer bytes, through the shared emitter, or as a text form chosen by
 * alternative.
 */
#include "QueryResult.h"

#include <string_view>

#include "TextForm.h"

namespace taskary {

void appendBytestring(std::string& out, const QueryResult& result) {
  // Without a `room` member, emitDecimal fills a local array first: index 12 arrives as one
  // two-byte append.
  struct ToString {
    std::string& out;
    void append(std::string_view bytes) { out += bytes; }
  } sink{out};
  emitBytestring(sink, result);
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
  // Each alternative matches its own overload exactly, so the call never converts back to
  // QueryResult and recurses.
  std::visit(
      [&out, precedence](const auto& alternative) { appendTextForm(out, alternative, precedence); },
      result);
}

}  // namespace taskary
