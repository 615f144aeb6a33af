// Kernels of the item table: appending items.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AddLineScan.h"
#include "AnswerWriter.h"
#include "ItemTable.h"
#include "KernelInputs.h"

namespace taskary::bench {
namespace {

// Times two jobs of the item table: filling a fresh one through append, and writing out the items
// of one filled beforehand through appendHeld. Both build their texts ahead of the timed loop, so
// text generation stays out of the results. The second sends its answers through an AnswerWriter
// into a sink that keeps nothing.
constexpr std::size_t kItems = std::size_t{1} << 16;

// A fresh table filled with state.range(0) items.
void itemTableAppend(benchmark::State& state) {
  const ItemInputs items(kItems);
  const auto count = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    taskary::ItemTable table;
    // Counts above kItems reuse the texts while the index keeps rising: item 65536 takes text 0
    // again.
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

namespace taskary::bench {
namespace {

class NullSink final : public taskary::ByteSink {
 public:
  void write(std::string_view bytes) override { benchmark::DoNotOptimize(bytes.data()); }
};

// Listing every item of a table of held add lines, newest first, as a
// search with no terms answers.
void listHeldItems(benchmark::State& state) {
  const ItemInputs items(kItems);
  std::string text;
  // Offsets rather than views, since text may reallocate while it grows.
  std::vector<std::pair<std::size_t, std::size_t>> lines;
  for (std::size_t i = 0; i < kItems; ++i) {
    const std::size_t at = text.size();
    text += "add \"" + std::string(items.description(i)) + "\"";
    for (const std::string_view tag : items.tags(i)) text += " #" + std::string(tag);
    lines.emplace_back(at, text.size() - at);
    text += '\n';
  }
  text += std::string(taskary::ItemTable::kSlack, '\n');
  // Moved to its final place before any line is viewed, as moving a string can change where its
  // bytes lie.
  const auto owner = std::make_shared<const std::string>(std::move(text));
  taskary::ItemTable table;
  std::vector<std::string_view> tags;
  for (const auto& [at, size] : lines) {
    const std::string_view line(owner->data() + at, size);
    const auto add = taskary::scanAddLineOnto(line, tags);
    table.appendHeld(owner, line, add->description, add->tags);
    // Cleared only once appendHeld has read add->tags, which may view this list.
    tags.clear();
  }
  std::vector<std::size_t> positions(kItems);
  for (std::size_t i = 0; i < kItems; ++i) positions[i] = kItems - 1 - i;
  NullSink sink;
  taskary::AnswerWriter writer(sink, false);
  for (auto _ : state) {
    table.appendAnswerLines(writer, positions);
    // Flushing inside the loop charges each pass for all of its own output.
    writer.flush();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kItems));
}
BENCHMARK(listHeldItems)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace taskary::bench
