#include "Todo.h"

#include <algorithm>
#include <numeric>

#include "TextForm.h"

namespace taskary {

namespace {

bool anyTagMatches(std::string_view term, const TagsRef& tags) noexcept {
  return std::ranges::any_of(tags, [term](std::string_view tag) { return subseq(term, tag); });
}

bool matches(const TodoItemRef& item, const SearchParams& params) {
  for (const SearchWord& word : params.spWords) {
    const std::string_view term = word.getSearchWord();
    if (!anyDescriptionWord(item.tiDescription,
                            [term](std::string_view text) { return subseq(term, text); }))
      return false;
  }
  return std::ranges::all_of(
      params.spTags, [&item](const Tag& tag) { return anyTagMatches(tag.getTag(), item.tiTags); });
}

}  // namespace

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
  const Index index{store.items_->size()};
  store.items_->append(index, description, tags);
  if (store.doneBits_.size() * 64 < store.items_->size()) store.doneBits_.push_back(0);
  return index;
}

void done(Taskary& store, Index index) {
  if (index.getIndex() >= store.itemCount()) return;
  const auto position = static_cast<std::size_t>(index.getIndex());
  store.doneBits_[position / 64] |= std::uint64_t{1} << (position % 64);
}

TodoItemList search(const Taskary& store, const SearchParams& params) {
  std::vector<std::size_t> found;
  for (std::size_t position = store.itemCount(); position-- > 0;) {
    if (store.isDone(position)) continue;
    if (matches(store.items_->item(position), params)) found.push_back(position);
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
