#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "AddLineScan.h"
#include "AnswerWriter.h"
#include "ItemTable.h"
#include "MemoryStream.h"

namespace taskary {
namespace {

std::string answerLine(const ItemTable& table, std::size_t position) {
  std::string out;
  table.appendAnswerLine(out, position);
  return out;
}

std::vector<std::string> tagsOf(const TodoItemRef& item) {
  return {item.tiTags.begin(), item.tiTags.end()};
}

// Only the one plain spelling of an add line may be kept as it stands.
TEST(ItemTable, KnowsThePlainAddLine) {
  const struct {
    std::string line;
    bool plain;
  } cases[] = {
      {"add \"buy milk\"", true},
      {"add \"buy milk\" #shop #today", true},
      {"add \"\"", true},
      {"add \"  spaced  out \" #x", true},
      {"add  \"two blanks\"", false},
      {"add\t\"a tab\"", false},
      {"add \"trailing blank\" ", false},
      {"add \"no blank\"#tag", false},
      {"add \"two blanks\"  #tag", false},
      {"add \"tags\" #a  #b", false},
      {"add \"tag then blank\" #a ", false},
      {"add \"tab before tag\"\t#a", false},
      {"add \"bytes after a tag\" #ab\xa9", false},
  };
  for (const auto& c : cases) {
    std::vector<std::string_view> tags;
    const std::optional<AddView> add = scanAddLine(c.line, tags);
    ASSERT_TRUE(add) << c.line;
    EXPECT_EQ(ItemTable::isPlainAddLine(c.line, add->description, add->tags), c.plain) << c.line;
  }
}

// A held line reads back as the copy of the same item does, in a table and
// in its copy, which outlives both the original and the line's owner.
TEST(ItemTable, HeldLinesReadAsCopiesDo) {
  const std::vector<std::string> lines = {
      "add \"buy milk\" #shop #today",
      "add \"\"",
      "add \"caf\xc3\xa9 \xe9t\xe9\" #\xe9t\xe9 #b",
      "add \"" + std::string(70000, 'x') + "\" #long",
  };
  auto owner = std::make_shared<std::string>();
  for (const std::string& line : lines) *owner += line + "\n";
  // A listing may read this far past a held line.
  *owner += std::string(ItemTable::kSlack, '!');

  ItemTable copied;
  auto held = std::make_unique<ItemTable>();
  std::size_t at = 0;
  for (const std::string& text : lines) {
    const std::string_view line(owner->data() + at, text.size());
    at += text.size() + 1;
    std::vector<std::string_view> tags;
    const std::optional<AddView> add = scanAddLine(line, tags);
    ASSERT_TRUE(add);
    copied.append(Index{copied.size()}, add->description, add->tags);
    held->appendHeld(owner, line, add->description, add->tags);
  }
  const ItemTable copyOfHeld(*held);
  held.reset();
  std::weak_ptr<std::string> watched = owner;
  owner.reset();
  ASSERT_FALSE(watched.expired());

  ASSERT_EQ(copyOfHeld.size(), lines.size());
  for (std::size_t position = 0; position < lines.size(); ++position) {
    SCOPED_TRACE(position);
    const TodoItemRef want = copied.item(position);
    const TodoItemRef got = copyOfHeld.item(position);
    EXPECT_EQ(got.tiIndex, want.tiIndex);
    EXPECT_EQ(got.tiDescription, want.tiDescription);
    EXPECT_EQ(got.tiTags.size(), want.tiTags.size());
    EXPECT_EQ(tagsOf(got), tagsOf(want));
    EXPECT_EQ(answerLine(copyOfHeld, position), answerLine(copied, position));
  }
  EXPECT_EQ(answerLine(copied, 0), "\n0 \"buy milk\" #shop #today");

  // Listed into a writer's room, or appended where a line does not fit in
  // its block, the lines come out as they do one by one.
  const std::vector<std::size_t> positions = {3, 2, 1, 0, 2, 2, 0};
  std::string want;
  for (const std::size_t position : positions) want += answerLine(copied, position);
  for (const std::size_t block : {std::size_t{16}, std::size_t{100}, std::size_t{1} << 20}) {
    SCOPED_TRACE(block);
    StringSink sink;
    AnswerWriter writer(sink, false, block);
    copyOfHeld.appendAnswerLines(writer, positions);
    writer.flush();
    EXPECT_EQ(sink.written(), want);
  }
}

// Lines held in several places, whatever their addresses, with copies
// between them, each read back as its copy does.
// A line handed over as held without the check is measured, not read: one
// too short or too long to hold is refused, and one of another form reads
// back wrong but only from its own bytes.
TEST(ItemTable, AHeldLineUncheckedStaysWithinItsBytes) {
  const auto owner = std::make_shared<const std::string>("add \"ab\nadd\n" + std::string(64, ' '));
  ItemTable table;
  EXPECT_THROW(table.appendHeldForm(owner, std::string_view(owner->data() + 8, 3)),
               std::invalid_argument);
  EXPECT_THROW(table.appendHeldForm(owner, std::string(0x10000, 'a')), std::invalid_argument);
  EXPECT_EQ(table.size(), 0u);
  table.appendHeldForm(owner, std::string_view(owner->data(), 7));
  const TodoItemRef item = table.item(0);
  EXPECT_EQ(item.tiDescription, "ab");
  EXPECT_TRUE(item.tiTags.empty());
}

TEST(ItemTable, HeldLinesFromSeveralOwnersReadAsCopiesDo) {
  std::vector<std::shared_ptr<std::string>> owners;
  for (int i = 0; i < 3; ++i) {
    auto owner = std::make_shared<std::string>();
    for (int line = 0; line < 4; ++line)
      *owner += "add \"owner " + std::to_string(i) + " line " + std::to_string(line) + "\" #t\n";
    *owner += std::string(ItemTable::kSlack, '!');
    owners.push_back(owner);
  }
  ItemTable copied;
  ItemTable held;
  for (int line = 0; line < 4; ++line) {
    for (const auto& owner : {owners[2], owners[0], owners[1]}) {
      const std::size_t start = owner->rfind("add", owner->find("line " + std::to_string(line)));
      const std::string_view text(owner->data() + start, owner->find('\n', start) - start);
      std::vector<std::string_view> tags;
      const std::optional<AddView> add = scanAddLine(text, tags);
      ASSERT_TRUE(add) << text;
      copied.append(Index{copied.size()}, add->description, add->tags);
      held.appendHeld(owner, text, add->description, add->tags);
      // And a copy between held lines.
      copied.append(Index{copied.size()}, "copied", {});
      held.append(Index{held.size()}, "copied", {});
    }
  }
  ASSERT_EQ(held.size(), copied.size());
  for (std::size_t position = 0; position < held.size(); ++position) {
    SCOPED_TRACE(position);
    EXPECT_EQ(held.item(position).tiDescription, copied.item(position).tiDescription);
    EXPECT_EQ(tagsOf(held.item(position)), tagsOf(copied.item(position)));
    EXPECT_EQ(answerLine(held, position), answerLine(copied, position));
  }
}

// A snapshot reads each item that the table held when it was made, held
// lines and copies alike, as the table does, however much the table has
// grown since: past the end of a block of places, and on to the lines of
// owners that lie before or after those read so far.
TEST(ItemTable, ASnapshotReadsTheItemsHeldWhenItWasMade) {
  constexpr std::size_t kPerBlock = kMemoryBlockSize / sizeof(std::uint32_t);
  std::vector<std::shared_ptr<std::string>> owners;
  for (const std::size_t count : {std::size_t{1000}, kPerBlock, std::size_t{1000}}) {
    auto owner = std::make_shared<std::string>();
    for (std::size_t i = 0; i < count; ++i)
      *owner += "add \"item " + std::to_string(i) + "\" #t" + std::to_string(i % 3) + "\n";
    *owner += std::string(ItemTable::kSlack, '!');
    owners.push_back(owner);
  }
  ItemTable table;
  auto addLinesOf = [&table](const std::shared_ptr<std::string>& owner) {
    for (std::size_t start = 0; owner->find('\n', start) != std::string::npos;) {
      const std::size_t end = owner->find('\n', start);
      table.appendHeldForm(owner, std::string_view(owner->data() + start, end - start));
      table.append(Index{table.size()}, "copy " + std::to_string(start), {});
      start = end + 1;
    }
  };
  addLinesOf(owners[2]);
  const ItemTable::Snapshot early = table.snapshot();
  const std::size_t earlySize = table.size();
  addLinesOf(owners[0]);
  const ItemTable::Snapshot late = table.snapshot();
  const std::size_t lateSize = table.size();
  addLinesOf(owners[1]);
  for (std::size_t position = 0; position < lateSize; ++position) {
    const TodoItemRef expected = table.item(position);
    if (position < earlySize) {
      ASSERT_EQ(early.item(position), expected) << position;
    }
    ASSERT_EQ(late.item(position), expected) << position;
  }
}

}  // namespace
}  // namespace taskary
