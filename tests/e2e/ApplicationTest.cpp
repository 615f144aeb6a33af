// Whole runs of the application: exact standard output, standard error and
// exit status for given input bytes and locale.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "Subprocess.h"

namespace taskary::e2e {
namespace {

using namespace std::string_literals;

struct Case {
  std::string name;
  std::string input;
  std::string out;
  std::string err;
  int status;
  std::vector<std::string> environment = {};
};

const std::string kCallStack =
    "CallStack (from HasCallStack):\n"
    "  error, called at src/Runner:37:9 in taskary-0.1.0.0-Qm3rVx8TbN2wKc5LpY7dHs:Runner\n";

// The message of a query line that does not parse, given the text of its
// error and the literal of the line.
std::string parseFailure(const std::string& error, const std::string& lineLiteral) {
  return "application: ParseErrorBundle {bundleErrors = " + error +
         " :| [], bundlePosState = PosState {pstateInput = " + lineLiteral +
         ", pstateOffset = 0, pstateSourcePos = SourcePos {sourceName = \"-\", sourceLine = Pos 1, "
         "sourceColumn = Pos 1}, pstateTabWidth = Pos 8, pstateLinePrefix = \"\"}}\n" +
         kCallStack;
}

const std::string kEndOfInput = "application: <stdin>: Data.ByteString.hGetLine: end of file\n";
const std::string kNoParse = "application: Prelude.read: no parse\n";
const std::string kUndecodable =
    "application: <stdin>: hGetLine: invalid argument (invalid byte sequence)\n";
const std::string kTwoDone = "done 0\ndone 1\n";

// Each case is run with standard input a pipe and with it a file: input
// that may keep a read waiting is read a line at a time, a file is read
// ahead, and the two must answer alike.
void runCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    for (const Stream input : {Stream::kPipe, Stream::kFile}) {
      SCOPED_TRACE(c.name + (input == Stream::kPipe ? " (pipe)" : " (file)"));
      const RunResult result =
          run(RunOptions{.input = c.input, .environment = c.environment, .standardInput = input});
      EXPECT_EQ(result.out, c.out);
      EXPECT_EQ(result.err, c.err);
      EXPECT_TRUE(result.exited);
      EXPECT_EQ(result.exitCode, c.status);
    }
  }
}

TEST(Application, WorkedExamples) {
  runCases({
      {"an empty query line", "1\n\n", "",
       "application: ParseErrorBundle {bundleErrors = TrivialError 0 (Just EndOfInput) (fromList "
       "[Tokens (97 :| [100,100]),Tokens (100 :| [111,110,101]),Tokens (115 :| "
       "[101,97,114,99,104])]) :| [], bundlePosState = PosState {pstateInput = \"\", pstateOffset "
       "= 0, pstateSourcePos = SourcePos {sourceName = \"-\", sourceLine = Pos 1, sourceColumn = "
       "Pos 1}, pstateTabWidth = Pos 8, pstateLinePrefix = \"\"}}\n"
       "CallStack (from HasCallStack):\n"
       "  error, called at src/Runner:37:9 in taskary-0.1.0.0-Qm3rVx8TbN2wKc5LpY7dHs:Runner\n",
       1},
      {"an unclosed description after a good line", "2\nadd \"buy milk\" #shop\nadd \"milk\n",
       "0\n",
       parseFailure("TrivialError 9 (Just EndOfInput) (fromList [Tokens (34 :| [])])",
                    R"("add \"milk")"),
       1},
      {"a done without digits", "1\ndone x\n", "",
       parseFailure("TrivialError 5 (Just (Tokens (120 :| []))) (fromList [Label ('i' :| "
                    "\"nteger\"),Label ('w' :| \"hite space\")])",
                    R"("done x")"),
       1},
      {"a high byte in the failing line", "1\nsearch caf\xE9 #\n", "",
       parseFailure("TrivialError 13 (Just EndOfInput) (fromList [])", R"("search caf\233 #")"), 1},
      {"input that ends early", "2\ndone 0\n", "done\n", kEndOfInput, 1},
      {"no input at all", "", "", "application: <stdin>: hGetLine: end of file\n", 1},
      {"a count that is a word", "ten\n", "", kNoParse, 1},
      {"add then search", "2\nadd \"buy milk\" #shop\nsearch milk #sh\n",
       "0\n1 item(s) found\n0 \"buy milk\" #shop\n", "", 0},
      {"three good queries", "3\nadd \"buy milk\" #shop #food\nadd \"call mom\"\nsearch\n",
       "0\n1\n2 item(s) found\n1 \"call mom\"\n0 \"buy milk\" #shop #food\n", "", 0},
  });
}

TEST(Application, CountLine) {
  std::vector<Case> cases;
  for (const std::string count : {"0", "-1", "-0", "0x0", "- 2", "-9223372036854775808"})
    cases.push_back({"count " + count, count + "\nnot a query\n", "", "", 0});
  for (const std::string count : {" 2 ", "(2)", "( ( 2 ) )", "0x2", "0X02", "0o2", "2\r", "002"})
    cases.push_back({"count " + count, count + "\n" + kTwoDone, "done\ndone\n", "", 0});
  for (const std::string count :
       {"+2", "2.0", "2e0", "2 2", "two", "0x", "1_0", "", "-(2)", "--2", "(2", "2)", "0b10"})
    cases.push_back({"count " + count, count + "\n" + kTwoDone, "", kNoParse, 1});
  cases.push_back({"a count without a line feed", "2", "", kEndOfInput, 1});
  runCases(cases);
}

// Counts beyond the signed 64-bit range are clamped: the run answers the
// lines there are and reports the early end, instead of wrapping round to
// a count of 0 or -1 and answering nothing.
TEST(Application, HugeCountsAreClamped) {
  runCases({
      {"2^64", "18446744073709551616\n" + kTwoDone, "done\ndone\n", kEndOfInput, 1},
      {"2^64 - 1", "18446744073709551615\n" + kTwoDone, "done\ndone\n", kEndOfInput, 1},
      {"2^63", "9223372036854775808\n" + kTwoDone, "done\ndone\n", kEndOfInput, 1},
      {"below -2^63", "-99999999999999999999\n" + kTwoDone, "", "", 0},
  });
}

TEST(Application, LocaleDecodesTheCountLineOnly) {
  const std::vector<std::string> utf8 = {"LANG=C.UTF-8"};
  runCases({
      {"ASCII rejects a high byte", "2\xC2\xA0\n" + kTwoDone, "", kUndecodable, 1},
      {"ASCII rejects a high byte anywhere",
       "\xFF"
       "2\n" +
           kTwoDone,
       "", kUndecodable, 1},
      {"UTF-8 no-break spaces",
       "\xC2\xA0"
       "2\xC2\xA0\n" +
           kTwoDone,
       "done\ndone\n", "", 0, utf8},
      {"UTF-8 ideographic space",
       "\xE3\x80\x80"
       "2\n" +
           kTwoDone,
       "done\ndone\n", "", 0, utf8},
      {"UTF-8 lone A0", "2\xA0\n" + kTwoDone, "", kUndecodable, 1, utf8},
      {"UTF-8 digits of another script", "\xEF\xBC\x92\n" + kTwoDone, "", kNoParse, 1, utf8},
      {"LC_ALL first",
       "\xC2\xA0"
       "2\n" +
           kTwoDone,
       "",
       kUndecodable,
       1,
       {"LC_ALL=C", "LANG=C.UTF-8"}},
      {"LC_CTYPE before LANG",
       "\xC2\xA0"
       "2\n" +
           kTwoDone,
       "done\ndone\n",
       "",
       0,
       {"LC_CTYPE=C.UTF-8", "LANG=C"}},
      {"a locale that is not installed reads ASCII",
       "\xC2\xA0"
       "2\n" +
           kTwoDone,
       "",
       kUndecodable,
       1,
       {"LANG=xx_YY.UTF-8"}},
      {"query lines are never decoded", "1\nadd \"caf\xE9 \xC3\" #\xE9t\n", "0\n", "", 0, utf8},
  });
}

TEST(Application, QueryLines) {
  runCases({
      {"lines after the count's last are not read", "2\ndone 0\ndone 1\nnot a query\n",
       "done\ndone\n", "", 0},
      {"three lines wanted, two there", "3\ndone 0\ndone 1\n", "done\ndone\n", kEndOfInput, 1},
      {"the last line without a line feed", "2\nadd \"a\"\nsearch", "0\n1 item(s) found\n0 \"a\"\n",
       "", 0},
      {"a carriage return before the line feed", "1\ndone 0\r\n", "done\n", "", 0},
      {"bytes after a complete query", "1\ndone 3 junk\n", "done\n", "", 0},
      {"a bad line after good ones", "4\nadd \"a\"\ndone 0\nAdd \"b\"\nadd \"c\"\n", "0\ndone\n",
       parseFailure("TrivialError 0 (Just (Tokens (65 :| [100,100,32,34,98]))) (fromList [Tokens "
                    "(97 :| [100,100]),Tokens (100 :| [111,110,101]),Tokens (115 :| "
                    "[101,97,114,99,104])])",
                    R"("Add \"b\"")"),
       1},
      {"done on an index no item has", "1\ndone 42\n", "done\n", "", 0},
      {"the failing line is shown whole and escaped", "1\nadd \"a\x01\\\xFF\" #\r\n", "",
       parseFailure("TrivialError 6 (Just (Tokens (1 :| []))) (fromList [Tokens (34 :| [])])",
                    R"("add \"a\SOH\\\255\" #\r")"),
       1},
      {"descriptions and tags are answered byte for byte",
       "2\nadd \"caf\xE9 \\ x\xA0y\" #\xC3#B\nsearch CAF\xC9\n",
       "0\n1 item(s) found\n0 \"caf\xE9 \\ x\xA0y\" #\xC3 #B\n", "", 0},
  });
}

// An index that no item has yet, or one too large for any item, changes
// nothing: the items added later are found like any other.
TEST(Application, DoneOnMissingIndexesLosesNothing) {
  runCases({
      {"a done before the item exists", "4\ndone 1\nadd \"a\"\nadd \"b\"\nsearch\n",
       "done\n0\n1\n2 item(s) found\n1 \"b\"\n0 \"a\"\n", "", 0},
      {"digits past 2^64 - 1 saturate",
       "4\nadd \"a\"\ndone 18446744073709551616\ndone 99999999999999999999\nsearch\n",
       "0\ndone\ndone\n1 item(s) found\n0 \"a\"\n", "", 0},
      {"done then search", "4\nadd \"a\"\nadd \"b\"\ndone 0\nsearch\n",
       "0\n1\ndone\n1 item(s) found\n1 \"b\"\n", "", 0},
  });
}

// Listings too long for one piece, from a pipe and from a mapped file,
// with lines of every length around the copy sizes and items done among
// them: every answer reads as the items one by one, newest first.
TEST(Application, LongListingsReadAsTheirItemsOneByOne) {
  std::string input = "20003\n";
  std::string expected;
  std::vector<std::string> lines;
  std::vector<bool> done;
  for (std::size_t i = 0; i < 20000; ++i) {
    const std::string line = "\"" + std::string(i % 5 == 4 ? "other" : "task") + " " +
                             std::string(i % 131, 'x') + "\"" + (i % 3 == 0 ? " #t" : "");
    if (i % 7 == 3) {
      input += "done " + std::to_string(i / 2) + "\n";
      expected += "done\n";
      done[i / 2] = true;
    }
    input += "add " + line + "\n";
    expected += std::to_string(lines.size()) + "\n";
    lines.push_back(line);
    done.push_back(false);
  }
  input += "search\nsearch TASK\nsearch #t\n";
  for (const std::string& term : {std::string(), std::string("task"), std::string(" #t")}) {
    std::string found;
    std::size_t count = 0;
    for (std::size_t i = lines.size(); i-- > 0;) {
      if (done[i] || lines[i].find(term) == std::string::npos) continue;
      found += "\n" + std::to_string(i) + " " + lines[i];
      ++count;
    }
    expected += std::to_string(count) + " item(s) found" + found + "\n";
  }
  const std::size_t dones = static_cast<std::size_t>(std::count(done.begin(), done.end(), true));
  input = std::to_string(20003 + dones) + input.substr(input.find('\n'));
  for (const Stream stream : {Stream::kPipe, Stream::kFile}) {
    const RunResult result = run(RunOptions{.input = input, .standardInput = stream});
    EXPECT_TRUE(result.out == expected);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitCode, 0);
  }
}

// Searches among many adds and dones, each answered from the items and
// marks before it, and a line that fails near the end: a file, whose
// searches are answered while the lines after them are read, answers as a
// pipe, read a line at a time, does.
TEST(Application, SearchesAmongManyAddsAnswerAlikeFromAPipeOrAFile) {
  const std::string words[] = {"milk", "Mail", "lime", "smile", "aim", "mimic"};
  std::string lines;
  std::size_t count = 0;
  for (std::size_t i = 0; i < 30000; ++i, ++count) {
    if (i % 101 == 0) {
      lines += "search " + words[i % 6].substr(0, 2 + i % 3) + (i % 4 ? "" : " #T") + "\n";
    } else if (i % 7 == 0) {
      lines += "done " + std::to_string(i / 2 + i % 5) + "\n";
    } else {
      lines += "add \"" + words[i % 6] + " " + words[(i / 6) % 6] + " " + std::to_string(i) + "\"" +
               (i % 3 ? "" : " #tag") + "\n";
    }
  }
  for (const std::string& ending : {std::string(), std::string("add milk\n")}) {
    const std::string input =
        std::to_string(count + (ending.empty() ? 0 : 1)) + "\n" + lines + ending;
    const RunResult piped = run(RunOptions{.input = input, .standardInput = Stream::kPipe});
    const RunResult fromFile = run(RunOptions{.input = input, .standardInput = Stream::kFile});
    EXPECT_EQ(piped.exitCode, ending.empty() ? 0 : 1);
    EXPECT_EQ(fromFile.exitCode, piped.exitCode);
    EXPECT_EQ(fromFile.err, piped.err);
    EXPECT_EQ(fromFile.out.size(), piped.out.size());
    EXPECT_TRUE(fromFile.out == piped.out);
  }
}

TEST(Application, ProgramNameIsTheLastPathComponent) {
  struct NameCase {
    std::string invokedAs, prefix;
  };
  for (const NameCase& c : std::vector<NameCase>{
           {"/usr/local/bin/application", "application: "}, {"./tool", "tool: "}, {"x", "x: "}}) {
    const RunResult result = run(RunOptions{.input = "ten\n", .invokedAs = c.invokedAs});
    EXPECT_EQ(result.err, c.prefix + "Prelude.read: no parse\n");
  }
}

}  // namespace
}  // namespace taskary::e2e
