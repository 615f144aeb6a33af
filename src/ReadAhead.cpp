#include "ReadAhead.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "AddLineScan.h"
#include "ItemTable.h"
#include "Runner.h"
#include "SpinPause.h"

namespace taskary {

namespace {

// A batch is large enough that handing it over costs nothing per line, and
// small enough that a few of them in flight take little memory.
constexpr std::size_t kBatchLines = 8192;
constexpr std::size_t kBatchBytes = std::size_t{1} << 18;
// Threads that classify the lines cut, on machines with enough processors
// for them besides the loop's and the reading thread.
constexpr std::size_t kClassifiers = 2;
constexpr unsigned kLeastProcessorsToClassify = 4;
// Batches handed back that lie unused before one is filled again.
constexpr std::size_t kCoolingBatches = 8;

// The first line feed in [at, end), or end when there is none. It may read
// up to fifteen bytes past end, which the caller must have: lines are
// short, and a call to memchr for each cost more than the search.
const char* findLineFeed(const char* at, const char* end) noexcept {
#if defined(__SSE2__)
  const __m128i feed = _mm_set1_epi8('\n');
  for (; at < end; at += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    if (const auto hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, feed)))) {
      const char* const found = at + std::countr_zero(hits);
      return found < end ? found : end;
    }
  }
  return end;
#else
  const void* const found = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
  return found != nullptr ? static_cast<const char*>(found) : end;
#endif
}

// Spins of a wait before it sleeps (a few tenths of a millisecond): the
// threads of a run wait on each other often and briefly, and waking one
// that sleeps costs more than that on some machines.
constexpr int kSpins = 20000;

}  // namespace

void ReadAhead::signal() {
  changes_.fetch_add(1, std::memory_order_release);
  changed_.notify_all();
}

template <class Ready>
void ReadAhead::await(std::unique_lock<std::mutex>& lock, Ready ready) {
  int spins = kSpins;
  while (!ready()) {
    if (spins <= 0) return changed_.wait(lock, ready);
    // Spins with the lock let go until something changes, then looks again.
    const std::uint64_t seen = changes_.load(std::memory_order_acquire);
    lock.unlock();
    while (spins-- > 0 && changes_.load(std::memory_order_acquire) == seen) spinPause();
    lock.lock();
  }
}

std::unique_ptr<ReadAhead> ReadAhead::start(LineReader& input, std::int64_t count) {
  return start(input, count,
               std::thread::hardware_concurrency() >= kLeastProcessorsToClassify ? kClassifiers : 0);
}

std::unique_ptr<ReadAhead> ReadAhead::start(LineReader& input, std::int64_t count,
                                            std::size_t classifiers) {
  auto ahead = std::make_unique<ReadAhead>(input, count, Key{});
  // Started first, as the reading thread looks at how many there are.
  try {
    while (ahead->classifiers_.size() < classifiers)
      ahead->classifiers_.emplace_back([reader = ahead.get()] { reader->classifyBatches(); });
  } catch (const std::system_error&) {
    // The reading thread classifies what those started do not.
  }
  try {
    ahead->thread_ = std::thread([reader = ahead.get()] { reader->run(); });
  } catch (const std::system_error&) {
    return nullptr;
  }
  return ahead;
}

ReadAhead::~ReadAhead() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  signal();
  if (thread_.joinable()) thread_.join();
  for (std::thread& classifier : classifiers_) classifier.join();
}

std::optional<ReadAhead::Batch> ReadAhead::next() {
  std::unique_lock lock(mutex_);
  await(lock, [this] { return ready_[taken_ % kMostReady] || (finished_ && taken_ == handed_); });
  std::optional<Batch>& slot = ready_[taken_ % kMostReady];
  if (!slot) return std::nullopt;
  Batch batch = std::move(*slot);
  slot.reset();
  ++taken_;
  lock.unlock();
  signal();
  return batch;
}

void ReadAhead::recycle(Batch&& batch) {
  batch.lineCount_ = 0;
  batch.tags_.clear();
  batch.end = nullptr;
  batch.owner_ = nullptr;
  // A batch that held a huge line gives that room back.
  if (batch.bytes_.capacity() > 4 * kBatchBytes) {
    batch.bytes_ = {};
  } else {
    batch.bytes_.clear();
  }
  const std::lock_guard lock(mutex_);
  free_.push_back(std::move(batch));
}

void ReadAhead::run() noexcept {
  bool more = true;
  while (more) {
    Batch batch;
    try {
      if (std::optional<Batch> reused = takeFree()) batch = std::move(*reused);
      more = fill(batch);
    } catch (...) {
      // Memory ran out: the loop meets that after the lines before it.
      batch.end = std::current_exception();
      more = false;
    }
    if (!hand(std::move(batch))) return;
  }
  {
    const std::lock_guard lock(mutex_);
    finished_ = true;
  }
  signal();
}

bool ReadAhead::fill(Batch& batch) {
  bool more = true;
  try {
    if (!mapTried_) {
      mapTried_ = true;
      mapped_ = input_.mapRest();
      inPlace_ = mapped_ != nullptr;
    }
    if (inPlace_) {
      cutInPlace(batch);
    } else {
      readLines(batch);
    }
  } catch (...) {
    batch.end = std::current_exception();
    more = false;
  }
  return more && left_ > 0;
}

void ReadAhead::cutInPlace(Batch& batch) {
  // Nothing is read here, so nothing else would notice an interrupt.
  input_.checkInterrupted();
  batch.owner_ = mapped_;
  // The last bytes are left to be read: a line kept in place is followed
  // by as many bytes as a listing may read past it.
  const std::string_view whole = mapped_->bytes();
  const std::string_view bytes =
      whole.substr(0, whole.size() - std::min(whole.size(), ItemTable::kSlack));
  const char* const end = bytes.data() + bytes.size();
  while (left_ > 0 && batch.lineCount_ < kBatchLines) {
    const char* const start = bytes.data() + mappedAt_;
    // The bytes past the end are the last ones mapped.
    const char* const feed = findLineFeed(start, end);
    if (feed == end) {
      // The last bytes mapped (a last line without its line feed, or the
      // lines that end too near the end) and those that the file has grown
      // by since it was mapped are read as any input is.
      inPlace_ = false;
      input_.resumeAt(mappedAt_);
      return;
    }
    const auto length = static_cast<std::size_t>(feed - start);
    addLine(batch, start, length);
    mappedAt_ += length + 1;
    --left_;
  }
  // Whoever reads on after the last line reads from just after it.
  if (left_ == 0) input_.resumeAt(mappedAt_);
}

void ReadAhead::readLines(Batch& batch) {
  // The lines are copied out of the reader as they stand in its buffer,
  // and viewed once they no longer move.
  spans_.clear();
  try {
    while (left_ > 0 && spans_.size() < kBatchLines && batch.bytes_.size() < kBatchBytes) {
      const auto most = static_cast<std::size_t>(
          std::min<std::int64_t>(left_, static_cast<std::int64_t>(kBatchLines - spans_.size())));
      left_ -= static_cast<std::int64_t>(
          readInputLines(input_, "Data.ByteString.hGetLine", most, batch.bytes_, spans_));
    }
  } catch (...) {
    viewSpans(batch);
    throw;
  }
  viewSpans(batch);
}

void ReadAhead::viewSpans(Batch& batch) {
  for (const auto& [at, size] : spans_) addLine(batch, batch.bytes_.data() + at, size);
}

void ReadAhead::addLine(Batch& batch, const char* text, std::size_t size) {
  if (!batch.lines_) batch.lines_ = std::make_unique_for_overwrite<Line[]>(kBatchLines);
  // Field by field in place: a line built aside and copied in was read
  // back from the stack in pieces that the stores had not yet left, a
  // stall on every line.
  Line& line = batch.lines_[batch.lineCount_++];
  line.text_ = text;
  line.size_ = size;
  line.detail_ = {};
  line.firstTag_ = 0;
  line.tagCount_ = 0;
  line.kind_ = Line::Kind::kOther;
}

void ReadAhead::classifyLines(Batch& batch, std::vector<std::string_view>& scratch) noexcept {
  std::size_t classified = 0;
  try {
    for (; classified < batch.lineCount_; ++classified)
      classify(batch, batch.lines_[classified], scratch);
  } catch (...) {
    // Memory ran out: the loop meets that after the lines before it.
    batch.lineCount_ = classified;
    batch.end = std::current_exception();
  }
}

void ReadAhead::classifyBatches() noexcept {
  std::vector<std::string_view> scratch;
  std::unique_lock lock(mutex_);
  for (;;) {
    await(lock, [this] { return !cut_.empty() || stopping_; });
    if (stopping_) return;
    Batch batch = std::move(cut_.front());
    cut_.pop_front();
    lock.unlock();
    classifyLines(batch, scratch);
    lock.lock();
    deliver(std::move(batch));
    signal();
  }
}

void ReadAhead::classify(Batch& batch, Line& line, std::vector<std::string_view>& scratch) {
  const std::string_view text = line.text();
  // The scan puts the tags straight into the batch's list.
  const std::size_t firstTag = batch.tags_.size();
  if (const std::optional<AddView> add = scanAddLineOnto(text, batch.tags_)) {
    const auto at = static_cast<std::size_t>(add->description.data() - text.data());
    // A line too large for the record is left to the loop.
    if (at > UINT32_MAX || add->description.size() > UINT32_MAX || add->tags.size() > UINT16_MAX ||
        firstTag > UINT32_MAX) {
      batch.tags_.resize(firstTag);
      return;
    }
    line.firstTag_ = static_cast<std::uint32_t>(firstTag);
    line.tagCount_ = static_cast<std::uint16_t>(add->tags.size());
    line.detail_.add = {static_cast<std::uint32_t>(at),
                        static_cast<std::uint32_t>(add->description.size())};
    // Only a line of the mapped input stays put to be held.
    const bool held =
        batch.owner_ != nullptr && ItemTable::isHeldForm(text, add->description, add->tags);
    line.kind_ = held ? Line::Kind::kHeldAdd : Line::Kind::kAdd;
    return;
  }
  batch.tags_.resize(firstTag);
  if (text.starts_with("done")) {
    const auto parsed = parseQueryView(text, scratch);
    if (const auto* query = std::get_if<QueryView>(&parsed)) {
      if (const auto* done = std::get_if<MakeDone>(query)) {
        line.detail_.doneIndex = done->index.getIndex();
        line.kind_ = Line::Kind::kDone;
      }
    }
  }
}

std::optional<ReadAhead::Batch> ReadAhead::takeFree() {
  const std::lock_guard lock(mutex_);
  // The batch handed back longest ago: this thread writes every line of a
  // batch again, and each cache line still held by the loop's thread must
  // first be taken back from it; the longer a batch has lain, the fewer
  // are. Until enough lie, a new batch is made.
  if (free_.size() < kCoolingBatches) return std::nullopt;
  Batch batch = std::move(free_.front());
  free_.pop_front();
  return batch;
}

bool ReadAhead::hand(Batch&& batch) {
  if (classifiers_.empty()) classifyLines(batch, tagScratch_);
  std::unique_lock lock(mutex_);
  await(lock, [this] { return handed_ - taken_ < kMostReady || stopping_; });
  if (stopping_) return false;
  batch.number_ = handed_++;
  if (classifiers_.empty()) {
    deliver(std::move(batch));
  } else {
    cut_.push_back(std::move(batch));
  }
  lock.unlock();
  signal();
  return true;
}

void ReadAhead::deliver(Batch&& batch) {
  // Fewer than kMostReady are in flight, so no two share a slot.
  ready_[batch.number_ % kMostReady] = std::move(batch);
}

}  // namespace taskary
