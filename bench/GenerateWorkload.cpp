// generate_workload: writes one benchmark workload to standard output.
//
//   generate_workload --workload add|search|list|mixed [--count N]
//                     [--searches N] [--seed N] > file

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string_view>

#include "WorkloadGenerator.h"

namespace {

constexpr std::string_view kUsage =
    "usage: generate_workload --workload add|search|list|mixed [--count N] [--searches N] "
    "[--seed N]\n";

// Accepts only a whole unsigned decimal number. from_chars skips no blanks and takes no sign, and
// it reports an error for empty text or a value above 2^64-1. The end check refuses leftovers:
// "12x" stops at the x and gives nothing.
std::optional<std::uint64_t> parseNumber(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Reads the arguments as pairs of flag and value, in any order; a repeated flag keeps its last
// value.
std::optional<taskary::bench::WorkloadOptions> parseOptions(std::span<const char* const> args) {
  taskary::bench::WorkloadOptions options;
  bool named = false;
  // Stops before a last flag that has no value; the odd size then rejects it after the loop.
  for (std::size_t at = 0; at + 1 < args.size(); at += 2) {
    const std::string_view flag = args[at];
    const std::string_view value = args[at + 1];
    if (flag == "--workload") {
      const auto workload = taskary::bench::workloadNamed(value);
      if (!workload) return std::nullopt;
      options.workload = *workload;
      named = true;
    } else {
      const auto number = parseNumber(value);
      if (!number) return std::nullopt;
      if (flag == "--count") {
        options.count = number;
      } else if (flag == "--searches") {
        options.searches = number;
      } else if (flag == "--seed") {
        options.seed = *number;
      } else {
        return std::nullopt;
      }
    }
  }
  if (!named || args.size() % 2 != 0) return std::nullopt;
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = parseOptions(std::span<const char* const>(argv + 1, argv + argc));
  if (!options) {
    std::fputs(kUsage.data(), stderr);
    return 2;
  }
  bool failed = false;
  // The sink cannot stop the generator, so after a short write the remaining chunks are still made
  // but dropped.
  taskary::bench::writeWorkload(*options, [&failed](std::string_view chunk) {
    if (!failed && std::fwrite(chunk.data(), 1, chunk.size(), stdout) != chunk.size())
      failed = true;
  });
  // The flush stands first so that it runs in either case: buffered bytes may fail to reach the
  // output only here.
  if (std::fflush(stdout) != 0 || failed) {
    std::perror("generate_workload");
    return 1;
  }
  return 0;
}
