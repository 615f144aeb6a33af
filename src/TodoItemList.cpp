/*
 * Builds a list from plain items by packing them into a fresh ItemTable, and turns a list back
 * into owning items by walking its iterator.
 */
#include "TodoItemList.h"

#include <algorithm>
#include <numeric>

#include "TextForm.h"

namespace taskary {

TodoItemList::TodoItemList(const std::vector<TodoItem>& items) : positions_(items.size()) {
  auto table = std::make_shared<ItemTable>();
  for (const TodoItem& item : items) {
    table->append(item.tiIndex, item.tiDescription.getDescription(), tagViews(item.tiTags));
  }
  // Item i was appended i-th, so positions 0, 1, 2 keep the vector's order whatever tiIndex the
  // items carry.
  std::iota(positions_.begin(), positions_.end(), std::size_t{0});
  // table_ points to a const table, so filling goes through the local pointer first.
  table_ = std::move(table);
}

std::vector<TodoItem> TodoItemList::toVector() const {
  std::vector<TodoItem> items;
  items.reserve(size());
  for (const TodoItemRef item : *this) items.push_back(item.toTodoItem());
  return items;
}

bool operator==(const TodoItemList& a, const TodoItemList& b) {
  return std::ranges::equal(a, b);
}

void appendTextForm(std::string& out, const TodoItemList& items, int /*precedence*/) {
  appendListForm(out, items);
}

}  // namespace taskary
