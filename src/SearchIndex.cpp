#include "SearchIndex.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <deque>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <utility>

#include "ByteClass.h"
#include "SpinPause.h"
#include "WordBits.h"
#include "WorkerPool.h"

namespace taskary {

namespace {

// What finding a word needs of a byte: whether it is white space, whether
// it is a letter, and whether it is a letter whose folded form is itself
// with bit 5 set, as that of every letter but DF is.
constexpr std::uint8_t kSpaceClass = 1;
constexpr std::uint8_t kLetterClass = 2;
constexpr std::uint8_t kFoldableClass = 4;

constexpr std::array<std::uint8_t, 256> makeWordClasses() {
  std::array<std::uint8_t, 256> classes{};
  for (unsigned b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    const bool foldable = isLetterByte(byte) && lowerByte(byte) == (byte | 0x20);
    classes[b] = static_cast<std::uint8_t>((isSpaceByte(byte) ? kSpaceClass : 0) |
                                           (isLetterByte(byte) ? kLetterClass : 0) |
                                           (foldable ? kFoldableClass : 0));
  }
  return classes;
}

constexpr std::array<std::uint8_t, 256> kWordClasses = makeWordClasses();

// The shard of a word: the top bits of its hash, which its place within
// the shard does not use.
template <std::size_t Shards>
std::size_t shardOf(const FoundWord& word) noexcept {
  static_assert(std::has_single_bit(Shards));
  return static_cast<std::size_t>(word.hash >> (64 - std::countr_zero(Shards)));
}

// Hands a word of the description, its bytes all letters, on to `found`
// with its folded bytes summarised.
template <class Found>
void foundWord(const char* start, std::size_t size, bool foldable, std::string_view description,
               std::size_t position, Found& found) {
  const char* const low = description.data();
  const char* const high = low + description.size();
  WordSummary summary{};
  if (foldable) {
    summary = WordSummary::ofFoldableLetters(start, size, low, high);
  } else {
    WordHasher hasher;
    for (const char* c = start; c != start + size; ++c)
      hasher.push(lowerByte(static_cast<unsigned char>(*c)));
    summary = WordSummary{hasher.prefix(), hasher.hash()};
  }
  found(FoundWord{summary.prefix, summary.hash, std::string_view(start, size), position});
}

// Finds the words of a description of at most kWordBitsBytes bytes from
// the masks of its bytes' classes: a word is a run of clear space bits,
// and counts when all its bits are letters.
template <class Found>
void findShortWords(std::string_view description, std::size_t position, Found& found) {
  const WordBits bits = wordBitsOf(description.data(), description.size());
  const std::uint64_t inWord = ~bits.space;
  for (std::uint64_t starts = inWord & ~(inWord << 1); starts != 0; starts &= starts - 1) {
    const auto start = static_cast<unsigned>(std::countr_zero(starts));
    const std::uint64_t after = bits.space >> start;
    const unsigned size = after == 0 ? static_cast<unsigned>(kWordBitsBytes) - start
                                     : static_cast<unsigned>(std::countr_zero(after));
    const std::uint64_t word = (size == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << size) - 1)
                               << start;
    if ((word & ~bits.letter) != 0) continue;
    foundWord(description.data() + start, size, (word & ~bits.foldable) == 0, description, position,
              found);
  }
}

// Finds each searchable word of a description, as anyDescriptionWord
// finds them, with its folded bytes summarised. Catching up walks every
// byte of every new item: most descriptions are short, and their words
// are found from masks of their bytes' classes, without a branch on each
// byte; longer ones are read a byte at a time, in one pass that also
// notes whether a word's bytes can be folded and summarised eight at a
// time.
template <class Found>
void findWords(std::string_view description, std::size_t position, Found found) {
  if (description.size() <= kWordBitsBytes) return findShortWords(description, position, found);
  const char* const low = description.data();
  const char* const high = low + description.size();
  const char* at = low;
  while (at != high) {
    std::uint8_t classes = kWordClasses[static_cast<unsigned char>(*at)];
    if ((classes & kSpaceClass) != 0) {
      ++at;
      continue;
    }
    const char* const start = at;
    std::uint8_t every = kLetterClass | kFoldableClass;
    for (;;) {
      every &= classes;
      if (++at == high) break;
      classes = kWordClasses[static_cast<unsigned char>(*at)];
      if ((classes & kSpaceClass) != 0) break;
    }
    if ((every & kLetterClass) == 0) continue;
    foundWord(start, static_cast<std::size_t>(at - start), (every & kFoldableClass) != 0,
              description, position, found);
  }
}

// Fewer items than this are indexed on the calling thread alone, where
// threads would cost more than they save.
constexpr std::size_t kItemsPerPart = 256;
// Threads that a store's user keeps busy while the index follows it: the
// one that adds, and those that read its input ahead.
constexpr std::size_t kThreadsOfOthers = 4;

// The most parts that find the words of a catch-up's items: one a shard,
// or more, on a machine of processors enough to leave those of the threads
// that go on adding meanwhile.
std::size_t mostFindingParts() noexcept {
  const std::size_t processors = usefulParts(std::numeric_limits<std::size_t>::max());
  return std::max(detail::SearchIndexData::kShards,
                  processors > kThreadsOfOthers ? processors - kThreadsOfOthers : 1);
}
// A round of following starts once this many items wait, so that its
// fixed costs stay small beside the items it indexes.
constexpr std::size_t kItemsPerFollow = 1024;
// While items are being added, rounds of following come a tenth of a
// millisecond or so apart: the follower spins this long (one or two
// milliseconds) for the next before it sleeps.
constexpr int kFollowerSpins = 40000;
// Words looked up together, their waits for memory overlapping.
constexpr std::size_t kWordsPerGroup = 64;
// Items indexed in one go: their words are held until they are added, each
// by its offset from the first.
constexpr std::size_t kItemsPerRound = std::size_t{1} << 16;
static_assert(kItemsPerRound <= std::numeric_limits<std::uint32_t>::max());
// The most items whose catch-up keeps its scratch memory for the next.
constexpr std::size_t kItemsKeptFor = std::size_t{1} << 14;

}  // namespace

// A thread that indexes rounds of new items in the background, one at a
// time, each from a snapshot of the table taken when it was asked for, and
// runs the jobs that read the index once it holds the items they need.
class SearchIndex::Follower {
 public:
  explicit Follower(SearchIndex& index) : index_(index), thread_([this] { serve(); }) {}
  Follower(const Follower&) = delete;
  Follower& operator=(const Follower&) = delete;
  ~Follower() {
    {
      const std::lock_guard lock(mutex_);
      stopping_.store(true);
    }
    changed_.notify_all();
    thread_.join();
  }

  /// Whether a round or job runs or waits; once none does, what they
  /// indexed can be read.
  bool busy() const noexcept { return busy_.load(std::memory_order_acquire); }

  /// Asks for the items of `table` below `end` to be indexed, then for
  /// `job`, if there is one, to run.
  void push(std::shared_ptr<const ItemTable> table, std::size_t end, ReadingJob job) {
    Task task{std::make_shared<const ItemTable::Snapshot>(table->snapshot()), std::move(table), end,
              std::move(job)};
    {
      const std::lock_guard lock(mutex_);
      tasks_.push_back(std::move(task));
      busy_.store(true, std::memory_order_release);
    }
    changed_.notify_all();
  }

  void awaitIdle() {
    awaitSpinning(mutex_, changed_, kFollowerSpins, [this] { return !busy(); });
  }

 private:
  struct Task {
    // Kept with its table, so that the items stay, whatever becomes of
    // the store.
    std::shared_ptr<const ItemTable::Snapshot> items;
    std::shared_ptr<const ItemTable> table;
    std::size_t end = 0;
    ReadingJob job;
  };

  void serve() noexcept {
    for (;;) {
      awaitSpinning(mutex_, changed_, kFollowerSpins,
                    [this] { return busy() || stopping_.load(); });
      // An index stops its follower only once nothing runs or waits.
      if (stopping_.load()) return;
      // Everything asked for so far, in one catch-up as far as the last
      // asks: that costs less than one for each.
      std::deque<Task> tasks;
      {
        const std::lock_guard lock(mutex_);
        tasks.swap(tasks_);
      }
      std::exception_ptr failure;
      try {
        index_.catchUpTo(*tasks.back().items, tasks.back().end);
      } catch (const std::exception&) {
        // What a round left undone, the next catch-up indexes; a job that
        // needs the items learns why they are missing.
        failure = std::current_exception();
      }
      runJobs(tasks, failure);
      tasks.clear();
      {
        const std::lock_guard lock(mutex_);
        if (tasks_.empty()) busy_.store(false, std::memory_order_release);
      }
      changed_.notify_all();
    }
  }

  // Runs the jobs of `tasks`, which only read the index, at once on the
  // index's threads when there are several.
  void runJobs(std::deque<Task>& tasks, const std::exception_ptr& failure) noexcept {
    std::vector<Task*> jobs;
    for (Task& task : tasks)
      if (task.job) jobs.push_back(&task);
    auto runJob = [&](Task& task) noexcept {
      task.job(*task.items, index_.indexed_ >= task.end ? nullptr : failure);
    };
    if (jobs.size() == 1 || !index_.workers_) {
      for (Task* task : jobs) runJob(*task);
      return;
    }
    const std::size_t parts = usefulParts(std::min(kShards, jobs.size()));
    try {
      index_.workers_->run(parts, [&](std::size_t part) {
        for (std::size_t job = part; job < jobs.size(); job += parts) runJob(*jobs[job]);
      });
    } catch (const std::exception&) {
      // Jobs report their own failures; run cannot fail otherwise.
    }
  }

  SearchIndex& index_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // Set while tasks_ holds a task or one runs.
  std::atomic<bool> busy_{false};
  std::atomic<bool> stopping_{false};
  std::deque<Task> tasks_;
  // Last, so that it starts once the rest is ready.
  std::thread thread_;
};

SearchIndex::SearchIndex() = default;

// The index moved from starts afresh, as an index of no items: what it
// held would no longer match its counts.
SearchIndex::SearchIndex(SearchIndex&& other) noexcept
    : SearchIndexData((other.stopFollowing(), other.takeData())) {}

SearchIndex& SearchIndex::operator=(SearchIndex&& other) noexcept {
  if (this != &other) {
    stopFollowing();
    other.stopFollowing();
    SearchIndexData::operator=(other.takeData());
  }
  return *this;
}

detail::SearchIndexData SearchIndex::takeData() noexcept {
  return std::exchange(static_cast<SearchIndexData&>(*this), SearchIndexData());
}

SearchIndex::~SearchIndex() {
  stopFollowing();
}

void SearchIndex::stopFollowing() noexcept {
  if (!follower_) return;
  follower_->awaitIdle();
  follower_.reset();
}

void SearchIndex::follow(const std::shared_ptr<const ItemTable>& table) {
  if (!searched_ || (follower_ && follower_->busy())) return;
  const std::size_t end = table->size();
  if (end < indexed_ + kItemsPerFollow) return;
  try {
    if (!follower_) follower_ = std::make_unique<Follower>(*this);
    follower_->push(table, end, {});
  } catch (const std::exception&) {
    // With no thread, or no memory for a snapshot, the next catch-up
    // indexes the items itself.
  }
}

void SearchIndex::later(std::shared_ptr<const ItemTable> table, std::size_t end, ReadingJob job) {
  searched_ = true;
  if (!follower_) follower_ = std::make_unique<Follower>(*this);
  follower_->push(std::move(table), end, std::move(job));
}

void SearchIndex::catchUp(const ItemTable& table, std::size_t end) {
  if (follower_) follower_->awaitIdle();
  searched_ = true;
  if (end > indexed_) catchUpTo(table.snapshot(), end);
}

void SearchIndex::catchUpTo(const ItemTable::Snapshot& items, std::size_t end) {
  const std::size_t from = indexed_;
  for (std::size_t first = from; first < end; first = indexed_)
    catchUpRange(items, first, std::min(end, first + kItemsPerRound));
  // The scratch of a catch-up as small as those between searches is kept;
  // that of a large one would hold much memory for nothing.
  if (end > from && end - from > kItemsKeptFor) {
    found_ = {};
  }
}

// Looks up the words of `words.group`, of items of the range from `base`,
// and sorts them by shard into words the dictionary holds and words new to
// it. The places are fetched for the whole group first, so that the
// group's waits for memory overlap.
void SearchIndex::lookUp(PartWords& words, std::size_t base) const {
  for (const FoundWord& word : words.group) shards_[shardOf<kShards>(word)].prefetchPlace(word);
  for (const FoundWord& word : words.group) {
    const std::size_t shard = shardOf<kShards>(word);
    const std::size_t id = shards_[shard].find(word);
    if (id == WordShard::kMissing) {
      words.fresh[shard].push_back(word);
    } else {
      words.known[shard].push_back(WordShard::Occurrence{
          static_cast<std::uint32_t>(id), static_cast<std::uint32_t>(word.position - base)});
    }
  }
  words.group.clear();
}

void SearchIndex::catchUpRange(const ItemTable::Snapshot& items, std::size_t first,
                               std::size_t end) {
  const std::size_t parts =
      usefulParts(std::min(mostFindingParts(), (end - first + kItemsPerPart - 1) / kItemsPerPart));
  const std::size_t extending = std::min(parts, kShards);
  // Kept from one catch-up to the next, so that their memory is not fresh
  // each time.
  std::vector<PartWords>& found = found_;
  if (found.size() < parts) found.resize(parts);
  for (PartWords& words : found) {
    words.group.clear();
    for (auto& shardWords : words.known) shardWords.clear();
    for (auto& shardWords : words.fresh) shardWords.clear();
    words.newMasks.clear();
  }
  // Room for the range's tag mask ids, which the parts write.
  if (tagMaskIds_.size() < end) tagMaskIds_.growBy(end - tagMaskIds_.size());
  // A pool starts no thread for a job of one part.
  if (!workers_) workers_ = std::make_unique<WorkerPool>();
  // First the parts find the words of their shares of the items and look
  // them up, while the dictionary stays as it is. The parts take the items
  // in order, and each its share in order.
  workers_->run(parts, [&](std::size_t part) {
    PartWords& words = found[part];
    const std::size_t from = first + (end - first) * part / parts;
    const std::size_t to = first + (end - first) * (part + 1) / parts;
    for (std::size_t position = from; position < to; ++position) {
      const TodoItemRef item = items.item(position);
      findWords(item.tiDescription, position,
                [&words](const FoundWord& word) { words.group.push_back(word); });
      if (words.group.size() >= kWordsPerGroup) lookUp(words, first);
      std::uint64_t mask = 0;
      for (std::string_view tag : item.tiTags) mask |= foldedMask(tag);
      const std::optional<std::uint16_t> id = tagMasks_.find(mask);
      tagMaskIds_[position] = id ? *id : MaskIds::kAny;
      if (!id) words.newMasks.push_back(NewMask{position, mask});
    }
    lookUp(words, first);
  });
  // Then each shard is extended on one thread: part by part, its new words
  // and then the others, so that every word's positions come in order (a
  // word is new in all of a catch-up's parts or in none).
  workers_->run(extending, [&](std::size_t part) {
    for (std::size_t shard = part; shard < kShards; shard += extending) {
      for (std::size_t from = 0; from < parts; ++from) {
        shards_[shard].addAll(found[from].fresh[shard]);
        shards_[shard].addAll(found[from].known[shard], first);
      }
    }
  });
  // The tag masks new to the index, few once most have been met, get
  // their ids here, in the order of their items.
  for (const PartWords& words : std::span(found).first(parts)) {
    for (const NewMask& item : words.newMasks)
      tagMaskIds_[item.position] = tagMasks_.idOf(item.mask);
  }
  // Last, so that a range whose indexing was cut short is indexed again;
  // postings ignore positions that they already reach.
  indexed_ = end;
}

}  // namespace taskary
