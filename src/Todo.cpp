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

// Each term must be a subsequence of one of the item's words; a word whose
// mask lacks a letter of the term cannot be.
bool wordsMatch(const std::vector<Term>& terms, std::span<const SearchIndex::Word> words,
                std::string_view description) {
  for (const Term& term : terms) {
    bool found = false;
    for (const SearchIndex::Word& word : words) {
      if (covers(word.mask, term.mask) &&
          subseq(term.bytes, description.substr(word.offset, word.length))) {
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  return true;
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
      doneBits_(other.doneBits_) {}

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
    if (isDone(position)) marked.insert(marked.end(), items_->item(position).tiIndex);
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
  return a.tyTodos() == b.tyTodos() && a.doneBits_ == b.doneBits_;
}

void appendTextForm(std::string& out, const Taskary& store, int precedence) {
  RecordForm(out, precedence, "Taskary")
      .field("tyTodos", store.tyTodos())
      .field("tyDone", store.tyDone())
      .field("tyWords", store.tyWords())
      .end();
}

Index add(Taskary& store, std::string_view description, std::span<const std::string_view> tags) {
  if (!store.items_) store.items_ = std::make_shared<ItemTable>();
  const std::size_t position = store.items_->size();
  store.items_->append(Index{position}, description, tags);
  if (position % 64 == 0) store.doneBits_.push_back(0);
  return Index{position};
}

void done(Taskary& store, Index index) {
  if (index.getIndex() >= store.itemCount()) return;
  const auto position = static_cast<std::size_t>(index.getIndex());
  store.doneBits_[position / 64] |= std::uint64_t{1} << (position % 64);
}

TodoItemList search(const Taskary& store, const SearchParams& params) {
  const std::vector<Term> words = termsOf(
      params.spWords, [](const SearchWord& w) -> std::string_view { return w.getSearchWord(); });
  const std::vector<Term> tags =
      termsOf(params.spTags, [](const Tag& t) -> std::string_view { return t.getTag(); });
  const std::uint64_t allWords = unionMask(words);
  const std::uint64_t allTags = unionMask(tags);

  std::vector<std::size_t> found;
  if (store.itemCount() == 0) return TodoItemList(store.items_, std::move(found));
  const ItemTable& items = *store.items_;
  SearchIndex& index = store.index_;
  // A search without terms lists every item not done: no summaries needed.
  if (!words.empty() || !tags.empty()) index.catchUp(items);
  found.reserve(items.size());
  for (std::size_t position = items.size(); position-- > 0;) {
    if (store.isDone(position)) continue;
    if (!words.empty()) {
      if (!covers(index.wordMask(position), allWords)) continue;
      if (!wordsMatch(words, index.words(position), items.item(position).tiDescription)) continue;
    }
    if (!tags.empty()) {
      if (!covers(index.tagMask(position), allTags)) continue;
      if (!tagsMatch(tags, items.item(position).tiTags)) continue;
    }
    found.push_back(position);
  }
  return TodoItemList(store.items_, std::move(found));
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

void TaskaryM::done(Index index) {
  taskary::done(store_, index);
}

TodoItemList TaskaryM::search(const SearchParams& params) {
  return taskary::search(store_, params);
}

void TaskaryM::fail(const std::string& message) const {
  throw FatalError(message);
}

}  // namespace taskary
