// Kernels of the item table: appending items.

#include <benchmark/benchmark.h>

#include <cstddef>

#include "ItemTable.h"
#include "KernelInputs.h"

namespace taskary::bench {
namespace {

constexpr std::size_t kItems = std::size_t{1} << 16;

// A fresh table filled with state.range(0) items.
void itemTableAppend(benchmark::State& state) {
  const ItemInputs items(kItems);
  const auto count = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    taskary::ItemTable table;
    for (std::size_t i = 0; i < count; ++i)
      table.append(taskary::Index(i), items.description(i % kItems), items.tags(i % kItems));
    benchmark::DoNotOptimize(table.size());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(itemTableAppend)
    ->RangeMultiplier(16)
    ->Range(1 << 8, 1 << 20)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace taskary::bench
