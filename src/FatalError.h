// The failure that ends a run.

#pragma once

#include <stdexcept>
#include <string>

namespace taskary {

/// Carries the message to report: one or more lines joined by line feeds,
/// without the program name and without a final line feed. Raised by the
/// query loop and the program; reported once, by the program's top level.
class FatalError : public std::runtime_error {
 public:
  explicit FatalError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace taskary
