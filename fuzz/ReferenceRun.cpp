/*
 * Models a whole run in memory: Lines cuts the input, the first line gives the count, and each
 * further line goes through referenceParse to Store, which appends its answer. Any failure is
 * thrown as Fatal and stops the run at once. referenceRun turns it into status 1 and an error
 * message, keeping the answers already written.
 */
#include "ReferenceRun.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "CountLine.h"
#include "ReferenceBytes.h"
#include "ReferenceParser.h"
#include "ReferenceText.h"

namespace taskary::fuzz {

namespace {

struct Fatal {
  std::string message;
};

// Adds 0x20 to 0x41-0x5A and to 0xC0-0xDE except 0xD7, so 0xC9 becomes 0xE9; other bytes, such as
// 0xDF, stay as they are.
unsigned char lowerByte(unsigned char b) {
  const bool upper = (b >= 0x41 && b <= 0x5A) || (b >= 0xC0 && b <= 0xDE && b != 0xD7);
  return upper ? static_cast<unsigned char>(b + 0x20) : b;
}

// Whether the bytes of `term` occur in `text` in order, gaps allowed and case ignored: "mk"
// matches "Milk", "km" does not. Taking the earliest match for each byte is enough. An empty term
// matches everything.
bool subseq(std::string_view term, std::string_view text) {
  std::size_t matched = 0;
  for (std::size_t i = 0; i < text.size() && matched < term.size(); ++i) {
    if (lowerByte(static_cast<unsigned char>(term[matched])) ==
        lowerByte(static_cast<unsigned char>(text[i])))
      ++matched;
  }
  return matched == term.size();
}

// Splits at white space and drops a piece whole if it holds any non-letter: "buy 2 eggs, milk"
// gives "buy" and "milk". Repeated spaces make empty pieces, which are dropped too.
std::vector<std::string> descriptionWords(std::string_view description) {
  std::vector<std::string> words;
  std::string piece;
  auto endPiece = [&] {
    bool letters = !piece.empty();
    for (const char c : piece) letters = letters && isLetter(static_cast<unsigned char>(c));
    if (letters) words.push_back(piece);
    piece.clear();
  };
  for (const char c : description) {
    if (isSpace(static_cast<unsigned char>(c))) {
      endPiece();
    } else {
      piece += c;
    }
  }
  // The last piece has no white space after it to end it.
  endPiece();
  return words;
}

struct Item {
  std::string description;
  std::vector<std::string> tags;
  std::vector<std::string> words;
  bool done = false;
};

// False when there are no texts, so a tag term rules out an item without tags.
bool anyMatches(const std::string& term, const std::vector<std::string>& texts) {
  for (const std::string& text : texts) {
    if (subseq(term, text)) return true;
  }
  return false;
}

// Items are never removed, only marked done, so an item's place in the list stays its index for
// the whole run.
class Store {
 public:
  // Appends the answer, without its line feed.
  void perform(const Query& query, std::string& out) {
    if (const auto* add = std::get_if<Add>(&query)) {
      Item item{add->description.getDescription(),
                {},
                descriptionWords(add->description.getDescription())};
      for (const Tag& tag : add->tags) item.tags.push_back(tag.getTag());
      // Taken before the item is appended, so the first item is answered with 0.
      out += std::to_string(items_.size());
      items_.push_back(std::move(item));
    } else if (const auto* done = std::get_if<MakeDone>(&query)) {
      // An index that no item has changes nothing.
      if (done->index.getIndex() < items_.size()) items_[done->index.getIndex()].done = true;
      // The answer is the same whether or not the index exists.
      out += "done";
    } else {
      search(std::get<Search>(query).params, out);
    }
  }

 private:
  // An item must satisfy every word and every tag; with no terms, all items not yet done match.
  // The lines are gathered apart because the count precedes them, as in: 1 item(s) found, then 0
  // "buy milk" #food.
  void search(const SearchParams& params, std::string& out) const {
    std::string lines;
    std::size_t found = 0;
    // Newest first. The test comes before the decrement, so the unsigned index reaches 0 and stops
    // there without wrapping.
    for (std::size_t i = items_.size(); i-- > 0;) {
      const Item& item = items_[i];
      if (item.done) continue;
      bool matches = true;
      for (const SearchWord& word : params.spWords)
        matches = matches && anyMatches(word.getSearchWord(), item.words);
      for (const Tag& tag : params.spTags) matches = matches && anyMatches(tag.getTag(), item.tags);
      if (!matches) continue;
      ++found;
      // Each line brings its own leading feed, which leaves the answer without a final one; run()
      // adds that.
      lines += '\n' + std::to_string(i) + " \"" + item.description + '"';
      for (const std::string& tag : item.tags) lines += " #" + tag;
    }
    out += std::to_string(found) + " item(s) found" + lines;
  }

  std::vector<Item> items_;
};

// Hands out the lines of the input the way a run reads them.
class Lines {
 public:
  Lines(std::string_view input, bool readFails) : input_(input), readFails_(readFails) {}

  // The next line; nothing at the end of the input. Throws Fatal with
  // `failure` where the input fails.
  std::optional<std::string_view> next(const std::string& failure) {
    // Lines that end in a feed are handed out even when the input is set to fail; the failure only
    // strikes what follows the last feed.
    const std::size_t feed = input_.find('\n', at_);
    if (feed != std::string_view::npos) {
      const std::string_view line = input_.substr(at_, feed - at_);
      at_ = feed + 1;
      return line;
    }
    // Whatever is left is only known to be a whole line once the input has ended.
    if (readFails_) throw Fatal{failure};
    // A final feed does not open another, empty line: "a\n" and "a" both give one line.
    if (at_ == input_.size()) return std::nullopt;
    const std::string_view last = input_.substr(at_);
    at_ = input_.size();
    return last;
  }

 private:
  std::string_view input_;
  bool readFails_;
  std::size_t at_ = 0;
};

constexpr std::string_view kReadFault = "hardware fault (Input/output error)";

void run(std::string_view input, TextEncoding encoding, bool readFails, std::string& out) {
  Lines lines(input, readFails);
  const std::optional<std::string_view> countLine =
      lines.next("<stdin>: hGetLine: " + std::string(kReadFault));
  if (!countLine) throw Fatal{"<stdin>: hGetLine: end of file"};
  const std::optional<std::u32string> text = decodeText(*countLine, encoding);
  if (!text) throw Fatal{"<stdin>: hGetLine: invalid argument (invalid byte sequence)"};
  const std::optional<std::int64_t> count = readCount(*text);
  if (!count) throw Fatal{"Prelude.read: no parse"};

  Store store;
  // A zero or negative count answers nothing, and lines beyond the count are not read. A count
  // larger than the input ends in the end-of-file failure below.
  for (std::int64_t step = 0; step < *count; ++step) {
    const std::optional<std::string_view> line =
        lines.next("<stdin>: Data.ByteString.hGetLine: " + std::string(kReadFault));
    if (!line) throw Fatal{"<stdin>: Data.ByteString.hGetLine: end of file"};
    const auto parsed = referenceParse(*line);
    if (const auto* error = std::get_if<TrivialError>(&parsed))
      throw Fatal{referenceFailureText(*line, *error)};
    store.perform(std::get<Query>(parsed), out);
    out += '\n';
  }
}

}  // namespace

RunOutcome referenceRun(std::string_view programName, std::string_view input, TextEncoding encoding,
                        bool readFails) {
  RunOutcome outcome;
  try {
    // The answers go straight into the outcome, so those given before a Fatal survive it.
    run(input, encoding, readFails, outcome.out);
  } catch (const Fatal& fatal) {
    outcome.status = 1;
    outcome.err = std::string(programName) + ": " + fatal.message + '\n';
  }
  return outcome;
}

}  // namespace taskary::fuzz
