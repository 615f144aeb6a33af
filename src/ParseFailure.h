// The record of a query line that did not parse, and the message text that
// ends the run with it.
//
// The record always describes the start of the failing line (line 1,
// column 1, offset 0); where in the line the parse failed is the offset
// inside its error.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ParseError.h"
#include "TextForm.h"

namespace taskary {

/// A positive line or column number.
struct Pos {
  std::int64_t value;
  friend bool operator==(const Pos&, const Pos&) = default;
};

struct SourcePos {
  std::string sourceName;
  Pos sourceLine;
  Pos sourceColumn;
  friend bool operator==(const SourcePos&, const SourcePos&) = default;
};

struct PosState {
  std::string pstateInput;
  std::int64_t pstateOffset;
  SourcePos pstateSourcePos;
  Pos pstateTabWidth;
  std::string pstateLinePrefix;
  friend bool operator==(const PosState&, const PosState&) = default;
};

struct ParseErrorBundle {
  NonEmpty<TrivialError> bundleErrors;
  PosState bundlePosState;
  friend bool operator==(const ParseErrorBundle&, const ParseErrorBundle&) = default;
};

/// The record for `error` on the whole query line `line`.
ParseErrorBundle parseErrorBundle(std::string_view line, const TrivialError& error);

/// The message text of a failed query line: the record's text form, then
/// the two lines that name where the run was abandoned.
std::string parseFailureText(std::string_view line, const TrivialError& error);

void appendTextForm(std::string& out, const Pos& pos, int precedence);
void appendTextForm(std::string& out, const SourcePos& pos, int precedence);
void appendTextForm(std::string& out, const PosState& state, int precedence);
void appendTextForm(std::string& out, const ParseErrorBundle& bundle, int precedence);

}  // namespace taskary
