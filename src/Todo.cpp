#include "Todo.h"

#include <algorithm>
#include <numeric>

#include "TextForm.h"

namespace taskary {

namespace {

// A search term with its mask (see SearchIndex).
struct Term {
  std::string_view bytes;
  std::uint64_t mask;
};

template <class Wrapped, class Bytes>
std::vector<Term> termsOf(const std::vector<Wrapped>& wrapped, Bytes bytes) {
  std::vector<Term> terms;
  terms.reserve(wrapped.size());
  for (const Wrapped& w : wrapped) terms.push_back(Term{bytes(w), foldedMask(bytes(w))});
  return terms;
}

std::uint64_t unionMask(const std::vector<Term>& terms) {
  std::uint64_t mask = 0;
  for (const Term& term : terms) mask |= term.mask;
  return mask;
}

bool covers(std::uint64_t mask, std::uint64_t wanted) {
  return (mask & wanted) == wanted;
}

// The postings of the distinct words that contain a term, and how many
// item positions they hold together.
struct TermMatch {
  std::vector<const Postings*> postings;
  std::size_t positions = 0;
};

// Each distinct word is tested once; a word shorter than the term, or whose
// mask lacks one of its letters, cannot match.
TermMatch matchTerm(const SearchIndex& index, const Term& term) {
  TermMatch match;
  index.forEachWordCovering(term.mask, term.bytes.size(),
                            [&](const SearchIndex::Word& word, const Postings& postings) {
                              if (!subseq(term.bytes, word.bytes)) return;
                              match.postings.push_back(&postings);
                              match.positions += postings.size();
                            });
  return match;
}

// Marks every position below `items` that the matched words hold: the
// index may hold items added after those searched.
PositionSet holdersOf(const TermMatch& match, std::size_t items) {
  PositionSet holders(items);
  for (const Postings* postings : match.postings) {
    postings->forEach([&holders, items](std::size_t position) {
      if (position < items) holders.insert(position);
    });
  }
  return holders;
}

// The positions below `items` that the matched words hold, ascending, each
// once.
std::vector<std::size_t> positionsOf(const TermMatch& match, std::size_t items) {
  std::vector<std::size_t> positions;
  positions.reserve(match.positions);
  auto keep = [&positions, items](std::size_t position) {
    if (position < items) positions.push_back(position);
  };
  if (match.postings.size() == 1) {
    match.postings.front()->forEach(keep);
  } else if (match.positions * 16 < items) {
    for (const Postings* postings : match.postings) postings->forEach(keep);
    std::ranges::sort(positions);
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  } else {
    holdersOf(match, items).forEachAscending(keep);
  }
  return positions;
}

// Checking a candidate's own words costs about as much as marking this many
// positions of a term's words.
constexpr std::size_t kCandidateCheckCost = 32;

// The items below `items` that hold, for every term, a word of which the
// term is a subsequence, ascending. Starts from the term whose words hold
// the fewest positions; each further term either marks its positions, or,
// when the candidates left are few, is checked against each candidate's
// own words, read from `table`.
template <class Table>
std::vector<std::size_t> itemsMatchingWords(const SearchIndex& index, const Table& table,
                                            std::size_t items, const std::vector<Term>& terms) {
  std::vector<std::pair<TermMatch, const Term*>> matches;
  matches.reserve(terms.size());
  for (const Term& term : terms) {
    matches.emplace_back(matchTerm(index, term), &term);
    if (matches.back().first.postings.empty()) return {};
  }
  std::ranges::sort(matches, {}, [](const auto& match) { return match.first.positions; });

  std::vector<std::size_t> candidates = positionsOf(matches.front().first, items);
  for (std::size_t t = 1; t < matches.size() && !candidates.empty(); ++t) {
    const TermMatch& match = matches[t].first;
    const std::string_view term = matches[t].second->bytes;
    if (candidates.size() * kCandidateCheckCost < match.positions) {
      std::erase_if(candidates, [&](std::size_t position) {
        return !anyDescriptionWord(table.item(position).tiDescription,
                                   [term](std::string_view word) { return subseq(term, word); });
      });
    } else {
      const PositionSet holders = holdersOf(match, items);
      std::erase_if(candidates,
                    [&holders](std::size_t position) { return !holders.contains(position); });
    }
  }
  return candidates;
}

bool tagsMatch(const std::vector<Term>& terms, const TagsRef& tags) {
  return std::ranges::all_of(terms, [&tags](const Term& term) {
    return std::ranges::any_of(tags,
                               [&term](std::string_view tag) { return subseq(term.bytes, tag); });
  });
}

}  // namespace

// The copy rebuilds its search index when it is first searched.
Taskary::Taskary(const Taskary& other)
    : items_(other.items_ ? std::make_shared<ItemTable>(*other.items_) : nullptr),
      done_(other.done_) {}

Taskary& Taskary::operator=(const Taskary& other) {
  if (this != &other) *this = Taskary(other);
  return *this;
}

TodoItemList Taskary::tyTodos() const {
  std::vector<std::size_t> positions(itemCount());
  std::iota(positions.rbegin(), positions.rend(), std::size_t{0});
  return TodoItemList(items_, std::move(positions));
}

std::set<Index> Taskary::tyDone() const {
  std::set<Index> marked;
  for (std::size_t position = 0; position < itemCount(); ++position) {
    // An item's index is its position in the table.
    if (isDone(position)) marked.insert(marked.end(), Index{position});
  }
  return marked;
}

std::map<Index, std::vector<SearchWord>> Taskary::tyWords() const {
  std::map<Index, std::vector<SearchWord>> words;
  for (std::size_t position = 0; position < itemCount(); ++position) {
    const TodoItemRef item = items_->item(position);
    words.emplace_hint(words.end(), item.tiIndex, descriptionWords(item.tiDescription));
  }
  return words;
}

bool operator==(const Taskary& a, const Taskary& b) {
  // The words follow from the descriptions, so equal items have equal words.
  return a.tyTodos() == b.tyTodos() && a.done_ == b.done_;
}

void appendTextForm(std::string& out, const Taskary& store, int precedence) {
  RecordForm(out, precedence, "Taskary")
      .field("tyTodos", store.tyTodos())
      .field("tyDone", store.tyDone())
      .field("tyWords", store.tyWords())
      .end();
}

namespace {

// Adds between the store's offers to its index to follow the items.
constexpr std::size_t kItemsPerFollowCheck = 256;

// Adds an item to a store's items and marks with `append(table, index)`.
template <class Append>
Index addWith(std::shared_ptr<ItemTable>& items, PositionSet& done, SearchIndex& index,
              Append append) {
  if (!items) items = std::make_shared<ItemTable>();
  const std::size_t position = items->size();
  append(*items, Index{position});
  // The marks grow 64 positions at a time.
  if (position % 64 == 0) done.reserveUpTo(position + 64);
  // Now and then the index, once searched, may index new items in the
  // background.
  if (position % kItemsPerFollowCheck == kItemsPerFollowCheck - 1) index.follow(items);
  return Index{position};
}

}  // namespace

Index add(Taskary& store, std::string_view description, std::span<const std::string_view> tags) {
  return addWith(store.items_, store.done_, store.index_,
                 [&](ItemTable& table, Index index) { table.append(index, description, tags); });
}

Index addHeld(Taskary& store, const std::shared_ptr<const void>& owner, std::string_view line) {
  return addWith(store.items_, store.done_, store.index_,
                 [&](ItemTable& table, Index) { table.appendHeldForm(owner, line); });
}

void done(Taskary& store, Index index) {
  if (index.getIndex() >= store.itemCount()) return;
  store.done_.insert(static_cast<std::size_t>(index.getIndex()));
}

namespace {

// A search's terms with their masks, which view the bytes of the terms
// that it holds, so that it can outlive the query.
class SearchTerms {
 public:
  explicit SearchTerms(SearchParams params)
      : params_(std::move(params)),
        words_(termsOf(params_.spWords,
                       [](const SearchWord& w) -> std::string_view { return w.getSearchWord(); })),
        tags_(termsOf(params_.spTags, [](const Tag& t) -> std::string_view { return t.getTag(); })),
        allTags_(unionMask(tags_)) {}
  SearchTerms(const SearchTerms&) = delete;
  SearchTerms& operator=(const SearchTerms&) = delete;

  bool empty() const noexcept { return words_.empty() && tags_.empty(); }

  // The positions below `items` of the items not done whose words and tags
  // match, newest first, from an index that holds at least those items and
  // the items themselves in `table`.
  template <class Table, class IsDone>
  std::vector<std::size_t> find(const SearchIndex& index, const Table& table, std::size_t items,
                                IsDone isDone) const {
    std::vector<std::size_t> found;
    auto consider = [&](std::size_t position) {
      if (isDone(position)) return;
      if (!tags_.empty() && (!covers(index.tagMask(position), allTags_) ||
                             !tagsMatch(tags_, table.item(position).tiTags)))
        return;
      found.push_back(position);
    };
    if (words_.empty()) {
      found.reserve(items);
      for (std::size_t position = items; position-- > 0;) consider(position);
    } else {
      const std::vector<std::size_t> candidates = itemsMatchingWords(index, table, items, words_);
      std::for_each(candidates.rbegin(), candidates.rend(), consider);
    }
    return found;
  }

 private:
  SearchParams params_;
  std::vector<Term> words_;
  std::vector<Term> tags_;
  std::uint64_t allTags_;
};

}  // namespace

TodoItemList search(const Taskary& store, const SearchParams& params) {
  const std::size_t itemCount = store.itemCount();
  if (itemCount == 0) return TodoItemList(store.items_, std::vector<std::size_t>());
  const SearchTerms terms(params);
  // A search without terms lists every item not done: no index needed.
  if (terms.empty()) return TodoItemList(store.items_, MissingPositions(store.done_, itemCount));
  store.index_.catchUp(*store.items_);
  return TodoItemList(
      store.items_, terms.find(store.index_, *store.items_, itemCount,
                               [&store](std::size_t position) { return store.isDone(position); }));
}

PendingSearch searchLater(const Taskary& store, const SearchParams& params) {
  const std::size_t itemCount = store.itemCount();
  auto terms = std::make_shared<const SearchTerms>(params);
  if (itemCount == 0 || terms->empty()) return PendingSearch::found(search(store, params));
  // The marks as they stand now: the store goes on meanwhile, and the
  // index may hold later items by the time the job reads it.
  auto done = std::make_shared<const PositionSet>(store.done_);
  PendingSearch pending(itemCount);
  std::shared_ptr<const ItemTable> table = store.items_;
  const SearchIndex& index = store.index_;
  try {
    store.index_.later(
        table, itemCount,
        [=, &index](const ItemTable::Snapshot& items, std::exception_ptr failure) mutable {
          if (failure) return pending.fail(failure);
          try {
            pending.fulfil(TodoItemList(
                table, terms->find(index, items, itemCount, [&done](std::size_t position) {
                  return done->contains(position);
                })));
          } catch (...) {
            pending.fail(std::current_exception());
          }
        });
  } catch (const std::exception&) {
    // With no thread to find it on, it is found here.
    return PendingSearch::found(search(store, params));
  }
  return pending;
}

bool subseq(std::string_view term, std::string_view text) noexcept {
  std::size_t matched = 0;
  for (std::size_t at = 0; at < text.size() && matched < term.size(); ++at) {
    if (lowerByte(static_cast<unsigned char>(term[matched])) ==
        lowerByte(static_cast<unsigned char>(text[at])))
      ++matched;
  }
  return matched == term.size();
}

std::vector<SearchWord> descriptionWords(std::string_view description) {
  std::vector<SearchWord> words;
  anyDescriptionWord(description, [&words](std::string_view word) {
    words.emplace_back(std::string(word));
    return false;
  });
  return words;
}

Index TaskaryM::add(std::string_view description, std::span<const std::string_view> tags) {
  return taskary::add(store_, description, tags);
}

Index TaskaryM::addHeld(const std::shared_ptr<const void>& owner, std::string_view line,
                        std::string_view, std::span<const std::string_view>) {
  return taskary::addHeld(store_, owner, line);
}

void TaskaryM::done(Index index) {
  taskary::done(store_, index);
}

TodoItemList TaskaryM::search(const SearchParams& params) {
  return taskary::search(store_, params);
}

PendingSearch TaskaryM::searchLater(const SearchParams& params) {
  return taskary::searchLater(store_, params);
}

void TaskaryM::fail(const std::string& message) const {
  throw FatalError(message);
}

}  // namespace taskary
