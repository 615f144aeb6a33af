// Query files for the benchmark: a count line, then that many query lines.
//
// Workloads by name:
//   add     `count` add queries (default 1,000,000);
//   search  `count` adds (default 200,000), then a tenth of those items
//           marked done, then `searches` searches (default 2,000);
//   list    `count` adds (default 200,000), then `searches` (default 10)
//           searches with no terms, each listing every item not done;
//   mixed   `count` queries (default 1,000,000): every 10,000th a search,
//           the others about 80% adds and 20% done.
// A seed gives the same bytes on every platform, and the adds of a seed are
// the same in every workload: the first n adds of a search, list or mixed
// workload are the add workload of n lines.

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace taskary::bench {

enum class Workload { add, search, list, mixed };

std::optional<Workload> workloadNamed(std::string_view name);

struct WorkloadOptions {
  Workload workload = Workload::add;
  /// Adds of a search or list workload; queries of an add or mixed one.
  std::optional<std::uint64_t> count;
  /// Searches at the end of a search or list workload; others ignore it.
  std::optional<std::uint64_t> searches;
  std::uint64_t seed = 1;
};

/// The number of query lines, the number on the first line.
std::uint64_t queryCount(const WorkloadOptions& options);

/// Receives the workload's bytes in order, in chunks of about 1 MiB.
using ChunkSink = std::function<void(std::string_view)>;

void writeWorkload(const WorkloadOptions& options, const ChunkSink& sink);

/// The whole workload in memory, for small ones.
std::string workloadText(const WorkloadOptions& options);

}  // namespace taskary::bench
