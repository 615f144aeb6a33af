/*
 * Turns workload options into query text: a count line, then lines built from the items, searches
 * and done indexes of one QueryMaker. The lines gather in a LineWriter, which passes them to the
 * caller's sink in large chunks. The count is written before any query exists, so it is computed,
 * and queryCount must stay in step with what writeWorkload emits; both take their sizes from
 * sizesOf. The choice of done items and the mix of queries use random streams of their own, which
 * leaves the adds of a seed unchanged.
 */
#include "WorkloadGenerator.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <numeric>
#include <utility>
#include <vector>

#include "QueryMaker.h"
#include "SplitMix64.h"

namespace taskary::bench {

namespace {

constexpr std::size_t kChunkBytes = std::size_t{1} << 20;
constexpr std::uint64_t kFirstSearchAfter = 100;
// Every search visits the whole list, so a batch that searches as often as
// it adds is quadratic; the mixed batch checks in now and then instead.
constexpr std::uint64_t kMixedSearchEvery = 10000;
// Streams of the workload itself, apart from the QueryMaker's.
constexpr std::uint64_t kMixSalt = 0x6d69786564;
constexpr std::uint64_t kDoneSalt = 0x646f6e65;

struct Sizes {
  std::uint64_t count;
  std::uint64_t searches;
};

// Fills in the defaults. Add and mixed workloads get 0 searches here, whatever the options say.
Sizes sizesOf(const WorkloadOptions& options) {
  switch (options.workload) {
    case Workload::search:
      return {options.count.value_or(200'000), options.searches.value_or(2'000)};
    case Workload::list:
      return {options.count.value_or(200'000), options.searches.value_or(10)};
    case Workload::add:
    case Workload::mixed:
      break;
  }
  return {options.count.value_or(1'000'000), 0};
}

// Collects lines and hands them on a chunk at a time.
class LineWriter {
 public:
  // The extra 4096 bytes leave room for the line that crosses the chunk size, so the buffer seldom
  // has to grow. Only a reference to the sink is kept, so the sink must outlive the writer.
  explicit LineWriter(const ChunkSink& sink) : sink_(sink) { buffer_.reserve(kChunkBytes + 4096); }
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;
  ~LineWriter() = default;

  void number(std::uint64_t value) {
    // The largest 64-bit value, 18446744073709551615, has exactly 20 digits, so the conversion
    // cannot run out of room.
    std::array<char, 20> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    buffer_.append(digits.data(), end);
  }
  void text(std::string_view bytes) { buffer_ += bytes; }
  // The size is checked only at a line end, so a chunk holds whole lines and may be somewhat
  // longer than kChunkBytes.
  void endLine() {
    buffer_ += '\n';
    if (buffer_.size() >= kChunkBytes) flush();
  }
  void flush() {
    if (!buffer_.empty()) sink_(buffer_);
    buffer_.clear();
  }

 private:
  const ChunkSink& sink_;
  std::string buffer_;
};

// The description goes out unescaped, which works because no piece that QueryMaker builds contains
// a double quote.
void writeAdd(LineWriter& out, const ItemText& item) {
  out.text("add \"");
  out.text(item.description);
  out.text("\"");
  for (const std::string& tag : item.tags) {
    out.text(" #");
    out.text(tag);
  }
  out.endLine();
}

void writeDone(LineWriter& out, std::uint64_t index) {
  out.text("done ");
  out.number(index);
  out.endLine();
}

void writeSearch(LineWriter& out, const SearchText& search) {
  out.text("search");
  for (const std::string& word : search.words) {
    out.text(" ");
    out.text(word);
  }
  for (const std::string& tag : search.tags) {
    out.text(" #");
    out.text(tag);
  }
  out.endLine();
}

void writeAdds(LineWriter& out, QueryMaker& maker, std::uint64_t count) {
  // The item is valid only until the next nextItem call, so each one is written before another is
  // made.
  for (std::uint64_t i = 0; i < count; ++i) writeAdd(out, maker.nextItem());
}

// A tenth of the items, each once, in random order.
void writeDoneTenth(LineWriter& out, std::uint64_t items, std::uint64_t seed) {
  SplitMix64 random(seed ^ kDoneSalt);
  std::vector<std::uint64_t> indexes(items);
  std::iota(indexes.begin(), indexes.end(), std::uint64_t{0});
  // A shuffle that stops after a tenth: step i swaps one of the items not yet taken into place i,
  // so no index repeats. 3000 items give 300 lines; fewer than 10 give none. The bound items - i
  // stays above 0 throughout.
  for (std::uint64_t i = 0; i < items / 10; ++i) {
    std::swap(indexes[i], indexes[i + random.below(items - i)]);
    writeDone(out, indexes[i]);
  }
}

void writeMixed(LineWriter& out, QueryMaker& maker, std::uint64_t count, std::uint64_t seed) {
  SplitMix64 random(seed ^ kMixSalt);
  // Counting from 1 puts the first search at query 10,000. With too few items by then, the query
  // becomes an add or a done instead.
  for (std::uint64_t i = 1; i <= count; ++i) {
    if (i % kMixedSearchEvery == 0 && maker.itemCount() >= kFirstSearchAfter) {
      writeSearch(out, maker.nextSearch());
    } else if (random.below(100) < 80) {
      writeAdd(out, maker.nextItem());
    } else {
      writeDone(out, maker.nextDoneIndex());
    }
  }
}

}  // namespace

std::optional<Workload> workloadNamed(std::string_view name) {
  constexpr std::array<std::pair<std::string_view, Workload>, 4> kNames = {{
      {"add", Workload::add},
      {"search", Workload::search},
      {"list", Workload::list},
      {"mixed", Workload::mixed},
  }};
  for (const auto& [known, workload] : kNames)
    if (name == known) return workload;
  return std::nullopt;
}

std::uint64_t queryCount(const WorkloadOptions& options) {
  const Sizes sizes = sizesOf(options);
  switch (options.workload) {
    case Workload::search:
      // The division rounds down as the loop of writeDoneTenth does: 3000 adds and 200 searches
      // give 3000 + 300 + 200 = 3500.
      return sizes.count + sizes.count / 10 + sizes.searches;
    case Workload::list:
      return sizes.count + sizes.searches;
    case Workload::add:
    case Workload::mixed:
      break;
  }
  return sizes.count;
}

void writeWorkload(const WorkloadOptions& options, const ChunkSink& sink) {
  const Sizes sizes = sizesOf(options);
  QueryMaker maker(options.seed);
  LineWriter out(sink);
  out.number(queryCount(options));
  out.endLine();
  switch (options.workload) {
    case Workload::add:
      writeAdds(out, maker, sizes.count);
      break;
    case Workload::search:
      writeAdds(out, maker, sizes.count);
      writeDoneTenth(out, sizes.count, options.seed);
      // The searches come after all adds, so they can look for any item of the workload.
      for (std::uint64_t i = 0; i < sizes.searches; ++i) writeSearch(out, maker.nextSearch());
      break;
    case Workload::list:
      writeAdds(out, maker, sizes.count);
      for (std::uint64_t i = 0; i < sizes.searches; ++i) writeSearch(out, SearchText{});
      break;
    case Workload::mixed:
      writeMixed(out, maker, sizes.count, options.seed);
      break;
  }
  // Hands on the last, partly filled chunk; without it a small workload would give no output.
  out.flush();
}

std::string workloadText(const WorkloadOptions& options) {
  std::string text;
  writeWorkload(options, [&text](std::string_view chunk) { text += chunk; });
  return text;
}

}  // namespace taskary::bench
