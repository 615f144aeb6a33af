/*
 * Wraps one parse error together with its line and renders both as the closing message.
 * parseFailureText builds the bundle, whose text form is composed from those of the records nested
 * in it, and then appends a fixed trailer.
 */
#include "ParseFailure.h"

namespace taskary {

namespace {

// Begins with a newline because it is appended straight after the record's text, and ends without
// one.
constexpr std::string_view kCallStack =
    "\nCallStack (from HasCallStack):\n"
    "  error, called at src/Runner:37:9 in taskary-0.1.0.0-Qm3rVx8TbN2wKc5LpY7dHs:Runner";

}  // namespace

ParseErrorBundle parseErrorBundle(std::string_view line, const TrivialError& error) {
  // The error and the line are both copied, so the bundle stays valid after the viewed line is
  // gone.
  return ParseErrorBundle{
      NonEmpty<TrivialError>{error, {}},
      PosState{std::string(line), 0, SourcePos{"-", Pos{1}, Pos{1}}, Pos{8}, ""}};
}

std::string parseFailureText(std::string_view line, const TrivialError& error) {
  std::string text = textForm(parseErrorBundle(line, error));
  text += kCallStack;
  return text;
}

void appendTextForm(std::string& out, const Pos& pos, int precedence) {
  ConstructorForm(out, precedence, "Pos").field(pos.value).end();
}

void appendTextForm(std::string& out, const SourcePos& pos, int precedence) {
  RecordForm(out, precedence, "SourcePos")
      .field("sourceName", pos.sourceName)
      .field("sourceLine", pos.sourceLine)
      .field("sourceColumn", pos.sourceColumn)
      .end();
}

// The quoted names are what the message shows, so renaming a member in the struct alone leaves the
// text unchanged.
void appendTextForm(std::string& out, const PosState& state, int precedence) {
  RecordForm(out, precedence, "PosState")
      .field("pstateInput", state.pstateInput)
      .field("pstateOffset", state.pstateOffset)
      .field("pstateSourcePos", state.pstateSourcePos)
      .field("pstateTabWidth", state.pstateTabWidth)
      .field("pstateLinePrefix", state.pstateLinePrefix)
      .end();
}

void appendTextForm(std::string& out, const ParseErrorBundle& bundle, int precedence) {
  RecordForm(out, precedence, "ParseErrorBundle")
      .field("bundleErrors", bundle.bundleErrors)
      .field("bundlePosState", bundle.bundlePosState)
      .end();
}

}  // namespace taskary
