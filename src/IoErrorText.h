// How a failed read or write of a standard stream is reported:
//
//   <stdout>: hPutBuf: resource exhausted (No space left on device)
//
// the stream, the operation, words for the kind of failure, and the
// system's description of the error in parentheses.

#pragma once

#include <string>
#include <string_view>

namespace taskary {

/// Words for the kind of failure that the errno value `error` stands for.
std::string_view ioErrorKind(int error) noexcept;

/// The message for `operation` on `stream` finding the end of the input.
std::string endOfFileText(std::string_view stream, std::string_view operation);

/// The message for `operation` on `stream` failing with errno `error`.
std::string ioErrorText(std::string_view stream, std::string_view operation, int error);

}  // namespace taskary
