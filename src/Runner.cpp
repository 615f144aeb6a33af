#include "Runner.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DeferredAnswers.h"
#include "FatalError.h"
#include "IoErrorText.h"
#include "ParseFailure.h"
#include "PendingSearch.h"
#include "ReadAhead.h"
#include "TodoItemList.h"

namespace taskary {

namespace {

// Reads through `input` with `read`, turning a failed read into the
// failure that names the stream and the operation.
template <class Read>
auto readInput(LineReader& input, std::string_view operation, Read read) {
  try {
    return read(input);
  } catch (const ReadFailure& failure) {
    throw FatalError(ioErrorText("<stdin>", operation, failure.errorNumber));
  }
}

}  // namespace

std::string_view readInputLine(LineReader& input, std::string_view operation) {
  const std::optional<std::string_view> line =
      readInput(input, operation, [](LineReader& reader) { return reader.nextLine(); });
  if (!line) throw FatalError(endOfFileText("<stdin>", operation));
  return *line;
}

std::size_t readInputLines(LineReader& input, std::string_view operation, std::size_t most,
                           std::vector<char>& bytes,
                           std::vector<std::pair<std::size_t, std::size_t>>& lines) {
  const std::size_t read = readInput(
      input, operation, [&](LineReader& reader) { return reader.appendLines(most, bytes, lines); });
  if (read == 0 && most != 0) throw FatalError(endOfFileText("<stdin>", operation));
  return read;
}

QueryResult performQuery(MonadTaskary& store, const QueryView& query) {
  struct Perform {
    MonadTaskary& store;
    QueryResult operator()(const AddView& add) const {
      return Added{store.add(add.description, add.tags)};
    }
    QueryResult operator()(const MakeDone& done) const {
      store.done(done.index);
      return Done{};
    }
    QueryResult operator()(const Search& search) const {
      return Found{store.search(search.params)};
    }
  };
  return std::visit(Perform{store}, query);
}

QueryResult performQuery(MonadTaskary& store, const Query& query) {
  if (const Add* add = std::get_if<Add>(&query)) {
    const std::vector<std::string_view> tags = tagViews(add->tags);
    return performQuery(store, QueryView(AddView{add->description.getDescription(), tags}));
  }
  if (const MakeDone* done = std::get_if<MakeDone>(&query))
    return performQuery(store, QueryView(*done));
  return performQuery(store, QueryView(std::get<Search>(query)));
}

namespace {

// The query of a line that the loop parses itself, whose views may point
// into `line` and `tagScratch`. Throws FatalError when the line does not
// parse.
QueryView queryOfLine(std::string_view line, std::vector<std::string_view>& tagScratch) {
  auto parsed = parseQueryView(line, tagScratch);
  if (const auto* error = std::get_if<TrivialError>(&parsed))
    throw FatalError(parseFailureText(line, *error));
  return std::get<QueryView>(std::move(parsed));
}

// Answers one line that the loop parses itself.
void answerLine(MonadTaskary& store, std::string_view line,
                std::vector<std::string_view>& tagScratch, AnswerWriter& output) {
  emitBytestring(output, performQuery(store, queryOfLine(line, tagScratch)));
}

// The lines of input that may keep a read waiting, one at a time, so that
// each answer goes out before the next line is waited for.
void answerEachLine(MonadTaskary& store, std::int64_t count, LineReader& input,
                    AnswerWriter& output) {
  // Reused from line to line, so that an add line allocates nothing.
  std::vector<std::string_view> tagScratch;
  for (std::int64_t step = 0; step < count; ++step) {
    answerLine(store, readInputLine(input, "Data.ByteString.hGetLine"), tagScratch, output);
    output.endAnswer();
  }
}

// Answers the lines of `batch`, each into `answers.current()`; a search,
// when `later`, is found while the lines after it are answered.
void answerBatch(MonadTaskary& store, const ReadAhead::Batch& batch, bool later,
                 std::vector<std::string_view>& tagScratch, DeferredAnswers& answers) {
  for (const ReadAhead::Line& line : batch.lines()) {
    AnswerWriter& output = answers.current();
    switch (line.kind()) {
      case ReadAhead::Line::Kind::kAdd:
        emitAdded(output, store.add(line.description(), batch.tags(line)));
        break;
      case ReadAhead::Line::Kind::kHeldAdd:
        emitAdded(output,
                  store.addHeld(batch.owner(), line.text(), line.description(), batch.tags(line)));
        break;
      case ReadAhead::Line::Kind::kDone:
        emitBytestring(output, performQuery(store, QueryView(MakeDone{line.doneIndex()})));
        break;
      case ReadAhead::Line::Kind::kOther: {
        const QueryView query = queryOfLine(line.text(), tagScratch);
        if (const Search* search = std::get_if<Search>(&query); search && later) {
          // Ended with its line feed once found.
          answers.defer(store.searchLater(search->params));
          continue;
        }
        emitBytestring(output, performQuery(store, query));
        break;
      }
    }
    output.endAnswer();
  }
}

// The lines as a thread reads them ahead; add and done queries come read,
// and an add goes straight to the store, which may keep a line that stands
// in the mapped input instead of copying it. Unless each answer is to show
// at once, a search's answer is found while the lines after it are
// answered.
void answerReadAhead(MonadTaskary& store, ReadAhead& ahead, AnswerWriter& output) {
  std::vector<std::string_view> tagScratch;
  DeferredAnswers answers(output);
  const bool later = !output.lineBuffered();
  try {
    while (std::optional<ReadAhead::Batch> batch = ahead.next()) {
      answerBatch(store, *batch, later, tagScratch, answers);
      if (batch->end) std::rethrow_exception(batch->end);
      ahead.recycle(std::move(*batch));
      answers.emitReady();
    }
  } catch (...) {
    // The answers of the lines before the failure go out first.
    answers.emitAll();
    throw;
  }
  answers.emitAll();
}

}  // namespace

void runNQueries(MonadTaskary& store, std::int64_t count, LineReader& input, AnswerWriter& output) {
  if (count <= 0) return;
  if (!input.readsCanWait()) {
    if (const std::unique_ptr<ReadAhead> ahead = ReadAhead::start(input, count))
      return answerReadAhead(store, *ahead, output);
  }
  answerEachLine(store, count, input, output);
}

}  // namespace taskary
