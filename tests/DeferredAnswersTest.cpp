#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "DeferredAnswers.h"
#include "MemoryStream.h"
#include "Todo.h"

namespace taskary {
namespace {

// A store of two items, and the list of both, newest first.
struct TwoItems {
  TwoItems() {
    add(store, "one", {});
    add(store, "two", {});
  }
  TodoItemList both() const { return search(store, SearchParams{}); }

  Taskary store;
};

// Answers deferred on the way to an output in memory.
struct Deferring {
  StringSink sink;
  AnswerWriter output{sink, false};
  DeferredAnswers answers{output};

  // What went out, once the output is flushed.
  const std::string& written() {
    output.flush();
    return sink.written();
  }
};

void answer(AnswerWriter& output, std::string_view bytes) {
  output.append(bytes);
  output.endAnswer();
}

// The answers after a search wait for it, and then go out after its own.
TEST(DeferredAnswers, HoldAnswersBackUntilTheSearchBeforeThemIsFound) {
  const TwoItems items;
  Deferring deferring;
  DeferredAnswers& answers = deferring.answers;
  answer(answers.current(), "0");
  // Found already, and with nothing before it to wait for.
  answers.defer(PendingSearch::found(TodoItemList()));
  EXPECT_EQ(&answers.current(), &deferring.output);
  PendingSearch first;
  answers.defer(first);
  answer(answers.current(), "1");
  answers.defer(PendingSearch::found(TodoItemList()));
  answer(answers.current(), "2");
  answers.emitReady();
  EXPECT_EQ(deferring.written(), "0\n0 item(s) found\n");

  first.fulfil(items.both());
  answers.emitReady();
  EXPECT_EQ(deferring.written(),
            "0\n0 item(s) found\n2 item(s) found\n1 \"two\"\n0 \"one\"\n1\n0 item(s) found\n2\n");
  // Nothing is held any more: answers go straight to the output.
  EXPECT_EQ(&answers.current(), &deferring.output);
}

TEST(DeferredAnswers, WriteEverythingOnceTheSearchesAreFoundElsewhere) {
  const TwoItems items;
  Deferring deferring;
  DeferredAnswers& answers = deferring.answers;
  PendingSearch pending;
  answers.defer(pending);
  answer(answers.current(), "after");
  std::thread finder([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    pending.fulfil(items.both());
  });
  answers.emitAll();
  finder.join();
  EXPECT_EQ(deferring.written(), "2 item(s) found\n1 \"two\"\n0 \"one\"\nafter\n");
}

// A search that failed throws its failure where its answer would go; the
// answers before it are out.
TEST(DeferredAnswers, ThrowWhatASearchFailedWith) {
  Deferring deferring;
  DeferredAnswers& answers = deferring.answers;
  answer(answers.current(), "before");
  PendingSearch pending;
  answers.defer(pending);
  answer(answers.current(), "after");
  pending.fail(std::make_exception_ptr(std::runtime_error("no memory")));
  EXPECT_THROW(answers.emitAll(), std::runtime_error);
  EXPECT_EQ(deferring.written(), "before\n");
}

// More searches than are ever waited for at once, found on another thread
// while they are asked for: their answers keep the order of the lines.
TEST(DeferredAnswers, KeepTheOrderOfManySearchesFoundMeanwhile) {
  Deferring deferring;
  DeferredAnswers& answers = deferring.answers;
  std::vector<PendingSearch> pending(100);
  std::thread finder([&] {
    for (PendingSearch& search : pending) search.fulfil(TodoItemList());
  });
  std::string expected;
  for (std::size_t i = 0; i < pending.size(); ++i) {
    answers.defer(pending[i]);
    answer(answers.current(), std::to_string(i));
    expected += "0 item(s) found\n" + std::to_string(i) + "\n";
  }
  answers.emitAll();
  finder.join();
  EXPECT_EQ(deferring.written(), expected);
}

// Answers held past a bound make the loop wait for the searches before
// them, rather than hold the rest of a long run in memory.
TEST(DeferredAnswers, WaitForTheSearchesBeforeAnswersHeldPastABound) {
  Deferring deferring;
  DeferredAnswers& answers = deferring.answers;
  PendingSearch pending;
  answers.defer(pending);
  const std::string line(1 << 16, 'x');
  for (int i = 0; i < 1100; ++i) answer(answers.current(), line);
  std::atomic<bool> found{false};
  std::thread finder([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    found.store(true);
    pending.fulfil(TodoItemList());
  });
  answers.emitReady();
  EXPECT_TRUE(found.load());
  finder.join();
  EXPECT_EQ(deferring.written().size(), 16 + 1100 * (line.size() + 1));
}

// Searches that may list very many items in all make the loop wait for
// the oldest, as the items they find take memory until they go out.
TEST(DeferredAnswers, WaitForTheOldestSearchWhenThoseWaitedForMayListVeryManyItems) {
  Deferring deferring;
  DeferredAnswers& answers = deferring.answers;
  PendingSearch first(std::size_t{1} << 23);
  answers.defer(first);
  answers.defer(PendingSearch(std::size_t{1} << 22));
  std::atomic<bool> found{false};
  std::thread finder([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    found.store(true);
    first.fulfil(TodoItemList());
  });
  answers.defer(PendingSearch(std::size_t{1} << 23));
  EXPECT_TRUE(found.load());
  finder.join();
  EXPECT_EQ(deferring.written(), "0 item(s) found\n");
}

}  // namespace
}  // namespace taskary
