// Kernels of the query-line parser: the lines of an add workload, read by
// the add-line scan alone and by the view form of the parser, which runs
// the scan before the grammar.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "AddLineScan.h"
#include "Query.h"
#include "WorkloadGenerator.h"

namespace taskary::bench {
namespace {

constexpr std::uint64_t kLines = 4096;

// The query lines of the add workload of seed 1, without the count line.
class AddLines {
 public:
  AddLines() : text_(workloadText({Workload::add, kLines, {}, 1})) {
    std::size_t start = text_.find('\n') + 1;
    while (start < text_.size()) {
      const std::size_t end = text_.find('\n', start);
      lines_.push_back(std::string_view(text_).substr(start, end - start));
      start = end + 1;
    }
  }

  const std::vector<std::string_view>& lines() const noexcept { return lines_; }

  std::size_t bytes() const noexcept { return text_.size(); }

 private:
  std::string text_;
  std::vector<std::string_view> lines_;
};

template <class Read>
void readAddLines(benchmark::State& state, Read read) {
  const AddLines input;
  std::vector<std::string_view> tags;
  for (auto _ : state) {
    for (const std::string_view line : input.lines()) benchmark::DoNotOptimize(read(line, tags));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * input.lines().size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.bytes()));
}

void scanAddLines(benchmark::State& state) {
  readAddLines(state, scanAddLine);
}
BENCHMARK(scanAddLines);

void parseAddLines(benchmark::State& state) {
  readAddLines(state, parseQueryView);
}
BENCHMARK(parseAddLines);

}  // namespace
}  // namespace taskary::bench
