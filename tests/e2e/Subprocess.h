// Runs the real application binary as a child process with chosen
// standard streams and environment, and collects what it wrote and how it
// ended.

#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace taskary::e2e {

/// Where a standard stream of the child is connected.
enum class Stream {
  kPipe,       // a pipe to the test (stdin: fed with `input`; outputs: collected)
  kFile,       // stdin only: a regular file that holds `input`
  kClosed,     // not open at all
  kDirectory,  // stdin only: a directory opened for reading
  kDevFull,    // stdout only: /dev/full, where every write fails for lack of space
};

struct RunOptions {
  std::string input = {};
  /// The whole environment, as NAME=VALUE entries.
  std::vector<std::string> environment = {};
  /// The name the program is invoked under (its argv[0]).
  std::string invokedAs = "application";
  Stream standardInput = Stream::kPipe;
  Stream standardOutput = Stream::kPipe;
  /// Close the test's reading end of stdout after this many bytes (-1: never).
  long closeOutputAfter = -1;
};

struct RunResult {
  std::string out;
  std::string err;
  bool exited = false;
  int exitCode = -1;
  bool signaled = false;
  int signal = 0;
};

/// The path of the application binary under test.
std::string applicationPath();

/// Runs the application to its end.
RunResult run(const RunOptions& options);

/// A child still running, with a pipe on each standard stream.
class RunningChild {
 public:
  explicit RunningChild(const RunOptions& options);
  ~RunningChild();
  RunningChild(const RunningChild&) = delete;
  RunningChild& operator=(const RunningChild&) = delete;

  /// Writes to the child's stdin, which stays open.
  void feed(const std::string& bytes);
  /// Waits until the child has read everything fed to it and sleeps.
  void awaitIdle();
  void sendSignal(int signal);
  /// Closes stdin, collects the outputs and waits for the end.
  RunResult finish();

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1, err_ = -1;
};

}  // namespace taskary::e2e
