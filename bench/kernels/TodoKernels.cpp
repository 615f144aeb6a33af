// Kernels of the store: the subsequence test, the words of a description,
// and adding items.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "KernelInputs.h"
#include "Todo.h"

namespace taskary::bench {
namespace {

constexpr std::size_t kItems = std::size_t{1} << 16;

// Search words against the words of stored items, as a search meets them:
// most pairs do not match.
void subseqAgainstItemWords(benchmark::State& state) {
  const ItemInputs items(4096);
  std::vector<std::string_view> texts;
  for (std::size_t i = 0; i < items.size(); ++i)
    taskary::anyDescriptionWord(items.description(i), [&texts](std::string_view word) {
      texts.push_back(word);
      return false;
    });
  const std::vector<std::string> terms = makeSearchWords(items.size(), 1024);
  std::vector<std::pair<std::string_view, std::string_view>> pairs;
  for (std::size_t i = 0; i < std::size_t{1} << 14; ++i)
    pairs.emplace_back(terms[i % terms.size()], texts[(i * 7919) % texts.size()]);

  std::size_t matches = 0;
  for (auto _ : state) {
    for (const auto& [term, text] : pairs) {
      const bool found = taskary::subseq(term, text);
      benchmark::DoNotOptimize(found);
      matches += found ? 1 : 0;
    }
  }
  const auto tested = static_cast<double>(state.iterations() * pairs.size());
  state.SetItemsProcessed(static_cast<std::int64_t>(tested));
  state.counters["matching"] = static_cast<double>(matches) / tested;
}
BENCHMARK(subseqAgainstItemWords);

// One search word against every distinct vocabulary word, as a search over
// an index of distinct words would do.
void subseqAgainstVocabulary(benchmark::State& state) {
  const std::vector<std::string> vocabulary = vocabularyWords();
  const std::vector<std::string> terms = makeSearchWords(kItems, 256);
  std::size_t next = 0;
  for (auto _ : state) {
    const std::string_view term = terms[next++ % terms.size()];
    std::size_t matches = 0;
    for (const std::string& word : vocabulary) matches += taskary::subseq(term, word) ? 1 : 0;
    benchmark::DoNotOptimize(matches);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * vocabulary.size()));
}
BENCHMARK(subseqAgainstVocabulary);

void descriptionWords(benchmark::State& state) {
  const ItemInputs items(4096);
  for (auto _ : state) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      auto words = taskary::descriptionWords(items.description(i));
      benchmark::DoNotOptimize(words.data());
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * items.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * items.descriptionBytes()));
}
BENCHMARK(descriptionWords);

// The allocation-free walk over the same words that a search uses.
void anyDescriptionWord(benchmark::State& state) {
  const ItemInputs items(4096);
  for (auto _ : state) {
    std::size_t words = 0;
    for (std::size_t i = 0; i < items.size(); ++i)
      taskary::anyDescriptionWord(items.description(i), [&words](std::string_view) {
        ++words;
        return false;
      });
    benchmark::DoNotOptimize(words);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * items.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * items.descriptionBytes()));
}
BENCHMARK(anyDescriptionWord);

// A fresh store filled with state.range(0) items.
void addToStore(benchmark::State& state) {
  const ItemInputs items(kItems);
  const auto count = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    taskary::Taskary store;
    for (std::size_t i = 0; i < count; ++i)
      taskary::add(store, items.description(i % kItems), items.tags(i % kItems));
    benchmark::DoNotOptimize(store);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(addToStore)->RangeMultiplier(16)->Range(1 << 8, 1 << 20)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace taskary::bench
