// Input built to hurt: lines of many megabytes, every byte that is not
// printable ASCII in every place of a line, counts that never run out, and
// runs of a million queries. Each run must still end with the exact
// answers, message and exit status, and without a crash, a hang or (in the
// sanitizer build, whose leak check runs at exit) a leak.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "Subprocess.h"

namespace taskary::e2e {
namespace {

const std::string kEndOfInput = "application: <stdin>: Data.ByteString.hGetLine: end of file\n";
const std::string kNoParse = "application: Prelude.read: no parse\n";
const std::string kUndecodable =
    "application: <stdin>: hGetLine: invalid argument (invalid byte sequence)\n";

const std::string kQuote = "fromList [Tokens (34 :| [])]";
const std::string kKeywords =
    "fromList [Tokens (97 :| [100,100]),Tokens (100 :| [111,110,101]),Tokens (115 :| "
    "[101,97,114,99,104])]";
const std::string kQuoteOrSpace = "fromList [Tokens (34 :| []),Label ('w' :| \"hite space\")]";
const std::string kInteger = "fromList [Label ('i' :| \"nteger\"),Label ('w' :| \"hite space\")]";
const std::string kNothing = "fromList []";

constexpr std::size_t k64MiB = std::size_t{64} << 20;

// The string literal of a line as the failure message shows it.
std::string literal(std::string_view bytes) {
  static const char* const kControl[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "a",
                                           "b",   "t",   "n",   "v",   "f",   "r",   "SO",  "SI",
                                           "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                           "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
  std::string out = "\"";
  out.reserve(bytes.size() + 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    const char next = i + 1 < bytes.size() ? bytes[i + 1] : '"';
    if (b == '"' || b == '\\') {
      out += '\\';
      out += static_cast<char>(b);
    } else if (b >= 0x20 && b < 0x7F) {
      out += static_cast<char>(b);
    } else if (b == 0x7F) {
      out += "\\DEL";
    } else if (b >= 0x80) {
      out += '\\' + std::to_string(b);
      if (next >= '0' && next <= '9') out += "\\&";
    } else {
      out += '\\';
      out += kControl[b];
      if (b == 0x0E && next == 'H') out += "\\&";
    }
  }
  return out + '"';
}

// "Tokens (b1 :| [b2,...])" as the message shows it, in parentheses.
std::string tokens(std::string_view bytes) {
  std::string text = "(Tokens (" + std::to_string(static_cast<unsigned char>(bytes[0])) + " :| [";
  for (std::size_t i = 1; i < bytes.size(); ++i) {
    if (i > 1) text += ',';
    text += std::to_string(static_cast<unsigned char>(bytes[i]));
  }
  return text + "]))";
}

// The message of `line` failing at `offset`, having found `found` (the
// bytes there, or the end of the line when empty) instead of `expected`.
std::string parseFailure(std::string_view line, std::size_t offset, std::string_view found,
                         const std::string& expected) {
  const std::string unexpected = found.empty() ? "EndOfInput" : tokens(found);
  return "application: ParseErrorBundle {bundleErrors = TrivialError " + std::to_string(offset) +
         " (Just " + unexpected + ") (" + expected +
         ") :| [], bundlePosState = PosState {pstateInput = " + literal(line) +
         ", pstateOffset = 0, pstateSourcePos = SourcePos {sourceName = \"-\", sourceLine = Pos 1, "
         "sourceColumn = Pos 1}, pstateTabWidth = Pos 8, pstateLinePrefix = \"\"}}\n"
         "CallStack (from HasCallStack):\n"
         "  error, called at src/Runner:37:9 in taskary-0.1.0.0-Qm3rVx8TbN2wKc5LpY7dHs:Runner\n";
}

struct Expected {
  std::string out;
  std::string err;
  int status;
};

// Compares what the run wrote, without printing megabytes when it differs.
void expectRun(const RunOptions& options, const Expected& expected) {
  const RunResult result = run(options);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitCode, expected.status);
  if (expected.out.size() + expected.err.size() < 4096) {
    EXPECT_EQ(result.out, expected.out);
    EXPECT_EQ(result.err, expected.err);
    return;
  }
  EXPECT_EQ(result.out.size(), expected.out.size());
  EXPECT_TRUE(result.out == expected.out) << "standard output differs";
  EXPECT_EQ(result.err.size(), expected.err.size());
  EXPECT_TRUE(result.err == expected.err)
      << "standard error differs: " << result.err.substr(0, 300);
}

void expectRun(const std::string& input, const Expected& expected) {
  for (const Stream from : {Stream::kPipe, Stream::kFile})
    expectRun(RunOptions{.input = input, .standardInput = from}, expected);
}

struct Case {
  std::string name;
  std::string input;
  Expected expected;
};

void runCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectRun(c.input, c.expected);
  }
}

std::string byte(unsigned b) {
  return std::string(1, static_cast<char>(b));
}

bool isLetterByte(unsigned b) {
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == 0xAA || b == 0xB5 || b == 0xBA ||
         (b >= 0xC0 && b != 0xD7 && b != 0xF7);
}

// NUL and every byte from 80 to FF.
std::vector<unsigned> hostileBytes() {
  std::vector<unsigned> bytes = {0x00};
  for (unsigned b = 0x80; b <= 0xFF; ++b) bytes.push_back(b);
  return bytes;
}

TEST(HostileInput, A64MiBLineIsAcceptedAndAnsweredWhole) {
  const std::string description(k64MiB, 'a');
  expectRun("2\nadd \"" + description + "\" #t\nsearch A #T\n",
            {"0\n1 item(s) found\n0 \"" + description + "\" #t\n", "", 0});
}

// The line is the last of the input and has no line feed: the run must
// neither wait for one nor cut the line short in the message.
TEST(HostileInput, A64MiBLineFailingAtItsEndIsShownWhole) {
  const std::string line = "add \"" + std::string(k64MiB, 'a');
  expectRun("2\nadd \"x\"\n" + line, {"0\n", parseFailure(line, line.size(), "", kQuote), 1});
}

TEST(HostileInput, LongRunsInsideOneLine) {
  std::string manyTags, manyTagsAnswer;
  for (int i = 0; i < 200000; ++i) {
    manyTags += "#t";
    manyTagsAnswer += " #t";
  }
  const std::string digits(1 << 20, '9');
  const std::string blanks(1 << 20, ' ');
  runCases({
      {"200000 tags",
       "2\nadd \"x\" " + manyTags + "\nsearch " + manyTags + "\n",
       {"0\n1 item(s) found\n0 \"x\"" + manyTagsAnswer + "\n", "", 0}},
      {"a MiB of digits saturates",
       "3\nadd \"x\"\ndone " + digits + "\nsearch\n",
       {"0\ndone\n1 item(s) found\n0 \"x\"\n", "", 0}},
      {"a MiB of white space after a keyword",
       "1\ndone" + blanks + "\n",
       {"", parseFailure("done" + blanks, 4 + blanks.size(), "", kInteger), 1}},
      {"a MiB of zeros and parentheses in the count",
       std::string(1 << 19, '(') + std::string(1 << 19, '0') + "1" + std::string(1 << 19, ')') +
           "\ndone 0\n",
       {"done\n", "", 0}},
  });
}

// Hand-picked places; the sweeps below go through every byte at two of them.
TEST(HostileInput, NulAndHighBytesInEveryPlace) {
  // Bytes that a literal cannot hold as they are: NUL would end it, and a
  // hex digit after an escape would join it.
  const std::string nul = byte(0x00), e9 = byte(0xE9), ff = byte(0xFF);
  runCases({
      // The count line: NUL decodes but is no white space; a high byte does not decode.
      {"NUL after the count", "1" + nul + "\ndone 0\n", {"", kNoParse, 1}},
      {"NUL as the count", nul + "\ndone 0\n", {"", kNoParse, 1}},
      {"a high byte after the count", "1\xFF\ndone 0\n", {"", kUndecodable, 1}},
      // Keywords.
      {"NUL before a keyword",
       "1\n" + nul + "add \"x\"\n",
       {"", parseFailure(nul + "add \"x\"", 0, nul + "add \"", kKeywords), 1}},
      {"NUL inside a keyword",
       "1\nad" + nul + "d \"x\"\n",
       {"", parseFailure("ad" + nul + "d \"x\"", 0, "ad" + nul + "d \"", kKeywords), 1}},
      {"a high byte inside a keyword",
       "1\nsea" + ff + "ch\n",
       {"", parseFailure("sea" + ff + "ch", 0, "sea" + ff + "ch", kKeywords), 1}},
      {"NUL after add",
       "1\nadd" + nul + "\"x\"\n",
       {"", parseFailure("add" + nul + "\"x\"", 3, nul, kQuoteOrSpace), 1}},
      {"A0 after add is white space", "1\nadd\xA0\"x\"\n", {"0\n", "", 0}},
      {"85 after add is not",
       "1\nadd \x85\"x\"\n",
       {"", parseFailure("add \x85\"x\"", 4, "\x85", kQuoteOrSpace), 1}},
      {"NUL after done",
       "1\ndone" + nul + "1\n",
       {"", parseFailure("done" + nul + "1", 4, nul, kInteger), 1}},
      {"A0 after done is white space", "1\ndone" + byte(0xA0) + "5\n", {"done\n", "", 0}},
      {"NUL after search ends the items",
       "2\nadd \"a\"\nsearch" + nul + "zzz\n",
       {"0\n1 item(s) found\n0 \"a\"\n", "", 0}},
      // Descriptions.
      {"NUL in a description",
       "1\nadd \"a" + nul + "b\"\n",
       {"", parseFailure("add \"a" + nul + "b\"", 6, nul, kQuote), 1}},
      {"the empty escapes in the failing line",
       "1\nadd \"" + e9 + "1\x0EH\x01\"\n",
       {"", parseFailure("add \"" + e9 + "1\x0EH\x01\"", 7, "\x0E", kQuote), 1}},
      {"the soft hyphen ends a description",
       "1\nadd \"a\xAD\"\n",
       {"", parseFailure("add \"a\xAD\"", 6, "\xAD", kQuote), 1}},
      {"other high bytes are kept raw",
       "2\nadd \"\xA0\xFF \xE9t\xE9 \xC3\xA9\"\nsearch \xC9T\n",
       {"0\n1 item(s) found\n0 \"\xA0\xFF \xE9t\xE9 \xC3\xA9\"\n", "", 0}},
      // Tags.
      {"NUL right after #",
       "1\nadd \"x\" #" + nul + "\n",
       {"", parseFailure("add \"x\" #" + nul, 9, nul, kNothing), 1}},
      {"NUL inside a tag ends the list",
       "2\nadd \"x\" #ab" + nul + "#c\nsearch\n",
       {"0\n1 item(s) found\n0 \"x\" #ab\n", "", 0}},
      {"a UTF-8 letter in a tag keeps its first byte",
       "2\nadd \"x\" #\xC3\xA9t #u\nsearch #\xE3\n",
       {"0\n1 item(s) found\n0 \"x\" #\xC3\n", "", 0}},
      // Search words and tags.
      {"NUL ends a search word",
       "3\nadd \"caf\"\nadd \"cab\"\nsearch caf" + nul + "b\n",
       {"0\n1\n1 item(s) found\n0 \"caf\"\n", "", 0}},
      {"a high non-letter after # in a search",
       "1\nsearch #\xD7\n",
       {"", parseFailure("search #\xD7", 8, "\xD7", kNothing), 1}},
      // After a complete query.
      {"NUL and high bytes after a query",
       "2\ndone 1" + nul + "\xFF\ndone 2\x80\n",
       {"done\ndone\n", "", 0}},
      {"NUL between digits",
       "3\nadd \"x\"\ndone 0" + nul + "1\nsearch\n",
       {"0\ndone\n0 item(s) found\n", "", 0}},
  });
}

// A description may hold every byte from A0 to FF except the soft hyphen
// AD; NUL, 80 to 9F and AD end it before its closing quote.
TEST(HostileInput, EveryHostileByteInADescription) {
  std::string accepted, added, listed;
  int count = 0;
  for (const unsigned b : hostileBytes()) {
    const std::string line = "add \"a" + byte(b) + "\"";
    if (b >= 0xA0 && b != 0xAD) {
      accepted += line + "\n";
      added += std::to_string(count) + "\n";
      listed = "\n" + std::to_string(count) + " \"a" + byte(b) + "\"" + listed;
      ++count;
      continue;
    }
    SCOPED_TRACE(b);
    expectRun("1\n" + line + "\n", {"", parseFailure(line, 6, byte(b), kQuote), 1});
  }
  expectRun(std::to_string(count + 1) + "\n" + accepted + "search\n",
            {added + std::to_string(count) + " item(s) found" + listed + "\n", "", 0});
}

// A tag must begin with a letter, and a high byte is one when its Latin-1
// character is.
TEST(HostileInput, EveryHostileByteAfterATagMark) {
  std::string accepted, added, listed;
  int count = 0;
  for (const unsigned b : hostileBytes()) {
    const std::string line = "add \"x\" #" + byte(b);
    if (isLetterByte(b)) {
      accepted += line + "\n";
      added += std::to_string(count) + "\n";
      listed = "\n" + std::to_string(count) + " \"x\" #" + byte(b) + listed;
      ++count;
      continue;
    }
    SCOPED_TRACE(b);
    expectRun("1\n" + line + "\n", {"", parseFailure(line, 9, byte(b), kNothing), 1});
  }
  expectRun(std::to_string(count + 1) + "\n" + accepted + "search\n",
            {added + std::to_string(count) + " item(s) found" + listed + "\n", "", 0});
}

// The greatest count there is sets nothing up in advance: the run answers
// the lines there are and reports the end of the input.
TEST(HostileInput, TheGreatestCountWithThreeLines) {
  expectRun("9223372036854775807\nadd \"a\"\ndone 0\nsearch\n",
            {"0\ndone\n0 item(s) found\n", kEndOfInput, 1});
}

// The five letters that spell `n` in base 26, unique to each item, so that
// a search for them finds that item alone.
std::string letters(int n) {
  std::string word(5, 'a');
  for (int i = 4; i >= 0; --i, n /= 26) word[i] = static_cast<char>('a' + n % 26);
  return word;
}

// One item's add line and its line in a search answer.
std::string addLine(int item) {
  return "add \"task " + letters(item) + "\" #" + letters(item) + " #all\n";
}
std::string itemLine(int item) {
  return std::to_string(item) + " \"task " + letters(item) + "\" #" + letters(item) + " #all\n";
}

// Adds, each fourth query marking the item just added done, now and then
// a search for one item still open and for one done, and at the end one
// that lists every open item. In the sanitizer build the leak check at
// exit covers every item of the run.
TEST(HostileInput, AMillionQueries) {
  constexpr int kQueries = 1000000;
  std::string input = std::to_string(kQueries) + "\n", out;
  input.reserve(std::size_t{40} << 20);
  out.reserve(std::size_t{40} << 20);
  std::vector<bool> done;
  auto searchFor = [&](int item) {
    input += "search " + letters(item) + " #" + letters(item) + "\n";
    out += done[item] ? "0 item(s) found\n" : "1 item(s) found\n" + itemLine(item);
  };
  for (int q = 0; q + 1 < kQueries; ++q) {
    const int items = static_cast<int>(done.size());
    if (q % 100000 == 99998) {
      searchFor(items - 1);
    } else if (q % 100000 == 99999) {
      searchFor(items - 2);
    } else if (q % 4 == 3) {
      done[items - 1] = true;
      input += "done " + std::to_string(items - 1) + "\n";
      out += "done\n";
    } else {
      input += addLine(items);
      out += std::to_string(items) + "\n";
      done.push_back(false);
    }
  }
  input += "search #all\n";
  out += std::to_string(std::count(done.begin(), done.end(), false)) + " item(s) found\n";
  for (int item = static_cast<int>(done.size()); item-- > 0;)
    if (!done[item]) out += itemLine(item);

  // Through a pipe, line by line, and from a file, read ahead.
  for (const Stream from : {Stream::kPipe, Stream::kFile}) {
    const RunResult result = run(RunOptions{
        .input = input, .environment = {"ASAN_OPTIONS=detect_leaks=1"}, .standardInput = from});
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'),
              std::count(out.begin(), out.end(), '\n'));
    EXPECT_TRUE(result.out == out) << "standard output differs";
  }
}

}  // namespace
}  // namespace taskary::e2e
