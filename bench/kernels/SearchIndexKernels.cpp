// Kernels of the search index: catching up with items added since the
// last search, in steps of state.range(0) items, as a batch that searches
// now and then between adds does.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>

#include "ItemTable.h"
#include "KernelInputs.h"
#include "SearchIndex.h"

namespace taskary::bench {
namespace {

constexpr std::size_t kItems = std::size_t{1} << 18;

void catchUpInSteps(benchmark::State& state) {
  const ItemInputs items(kItems);
  taskary::ItemTable table;
  for (std::size_t i = 0; i < kItems; ++i)
    table.append(taskary::Index(i), items.description(i), items.tags(i));
  const auto step = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    taskary::SearchIndex index;
    for (std::size_t end = step; end < kItems + step; end += step)
      index.catchUp(table, std::min(end, kItems));
    benchmark::DoNotOptimize(index.tagMask(0));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kItems));
}
BENCHMARK(catchUpInSteps)->Arg(1 << 10)->Arg(8000)->Arg(kItems)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace taskary::bench
