// What a whole run over given standard-input bytes must write and how it
// must end, worked out by a deliberately plain model: a list of items
// searched one by one, and the reference reading of each query line.

#pragma once

#include <string>
#include <string_view>

#include "TextDecoding.h"

namespace taskary::fuzz {

struct RunOutcome {
  int status = 0;
  std::string out;
  std::string err;
};

/// The run of the program invoked as `programName` on `input`. With
/// `readFails`, the input does not end but fails (EIO) where it would end.
RunOutcome referenceRun(std::string_view programName, std::string_view input, TextEncoding encoding,
                        bool readFails);

}  // namespace taskary::fuzz
