/*
 * Starts the application with fork and execve, exchanges bytes with it over pipes and turns its
 * wait status into a RunResult. run makes the whole trip in one call: it opens the child's
 * streams, spawns, pumps until the pipes close, then reaps. RunningChild splits the same trip into
 * steps, so that a test can act on the child between feed and finish. Descriptors are plain ints,
 * with -1 for none.
 */
#include "Subprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace taskary::e2e {

namespace {

// Reads errno, so it must directly follow the call it judges.
void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// Has no destructor: whoever takes an end must close it. Both ends are close-on-exec, so the
// program keeps just the copies that dup2 makes; a stray write end of its own stdin would hide the
// end of input from it.
struct Pipe {
  int read = -1, write = -1;
  Pipe() {
    int ends[2];
    check(::pipe2(ends, O_CLOEXEC) == 0, "pipe2");
    read = ends[0];
    write = ends[1];
  }
};

// In the child: puts `fd` at `target`, or closes `target` when fd < 0.
void place(int fd, int target) {
  if (fd < 0) {
    ::close(target);
  } else if (::dup2(fd, target) < 0) {
    ::_exit(126);
  }
}

// What needs memory is built before fork, leaving the child plain system calls up to execve. A
// child that fails in dup2 ends with 126, one that fails in execve with 127, and the test sees
// either as an ordinary exit code.
pid_t spawn(const RunOptions& options, int in, int out, int err) {
  std::vector<std::string> env = options.environment;
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string path = applicationPath();
  std::string invoked = options.invokedAs;
  char* argv[] = {invoked.data(), nullptr};

  const pid_t pid = ::fork();
  check(pid >= 0, "fork");
  if (pid == 0) {
    // The test may ignore or block signals; the program must start clean.
    ::signal(SIGPIPE, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    place(in, STDIN_FILENO);
    place(out, STDOUT_FILENO);
    place(err, STDERR_FILENO);
    ::execve(path.c_str(), argv, envp.data());
    ::_exit(127);
  }
  return pid;
}

RunResult waitFor(pid_t pid) {
  RunResult result;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) check(errno == EINTR, "waitpid");
  // A child killed by SIGINT gives exited false, exitCode -1, signaled true and signal 2.
  result.exited = WIFEXITED(status);
  result.exitCode = result.exited ? WEXITSTATUS(status) : -1;
  result.signaled = WIFSIGNALED(status);
  result.signal = result.signaled ? WTERMSIG(status) : 0;
  return result;
}

// Feeds `input` to `in` while draining `out` and `err`, until both close.
void pump(std::string_view input, int in, int out, int err, RunResult& result,
          long closeOutputAfter) {
  // A blocking write of a large input could wait for the child to read while the child waits for
  // its output to be drained, and neither would move on.
  if (in >= 0) ::fcntl(in, F_SETFL, O_NONBLOCK);
  if (in >= 0 && input.empty()) {
    ::close(in);
    in = -1;
  }
  char buffer[1 << 16];
  while (in >= 0 || out >= 0 || err >= 0) {
    // poll skips negative descriptors and sets their revents to 0, so a closed stream can keep its
    // slot.
    pollfd fds[3] = {{in, POLLOUT, 0}, {out, POLLIN, 0}, {err, POLLIN, 0}};
    if (::poll(fds, 3, -1) < 0) {
      check(errno == EINTR, "poll");
      continue;
    }
    if (in >= 0 && fds[0].revents != 0) {
      const ssize_t put = ::write(in, input.data(), input.size());
      if (put > 0) input.remove_prefix(static_cast<std::size_t>(put));
      if (put < 0 || input.empty()) {  // done, or the child stopped reading
        ::close(in);
        in = -1;
      }
    }
    for (int i : {1, 2}) {
      int& fd = i == 1 ? out : err;
      if (fd < 0 || fds[i].revents == 0) continue;
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      std::string& into = i == 1 ? result.out : result.err;
      if (got > 0) into.append(buffer, static_cast<std::size_t>(got));
      // Tested after a whole read is stored, so the output may exceed the limit: with a limit of
      // 2, a read of 4 bytes keeps all 4. A limit of 0 closes after the first read.
      const bool enough =
          i == 1 && closeOutputAfter >= 0 && static_cast<long>(into.size()) >= closeOutputAfter;
      if (got <= 0 || enough) {
        ::close(fd);
        fd = -1;
      }
    }
  }
}

}  // namespace

namespace {

// An unnamed regular file holding `bytes`, open for reading from its start.
int fileWith(const std::string& bytes) {
  char path[] = "/tmp/taskary-e2e-XXXXXX";
  const int fd = ::mkostemp(path, O_CLOEXEC);
  check(fd >= 0, "mkostemp");
  ::unlink(path);
  for (std::size_t at = 0; at < bytes.size();) {
    const ssize_t put = ::write(fd, bytes.data() + at, bytes.size() - at);
    check(put > 0, "write the input file");
    at += static_cast<std::size_t>(put);
  }
  // The child's descriptor shares this offset, which the writes left at the end; without the
  // rewind it would read nothing.
  check(::lseek(fd, 0, SEEK_SET) == 0, "lseek");
  return fd;
}

}  // namespace

std::string applicationPath() {
  return TASKARY_APPLICATION_PATH;
}

RunResult run(const RunOptions& options) {
  // A child that stops reading must not kill the test with SIGPIPE.
  ::signal(SIGPIPE, SIG_IGN);
  // An end left at -1 makes place close that stream in the child and pump pass over it.
  int childIn = -1, testIn = -1, childOut = -1, testOut = -1;
  if (options.standardInput == Stream::kPipe) {
    Pipe p;
    childIn = p.read;
    testIn = p.write;
  } else if (options.standardInput == Stream::kFile) {
    childIn = fileWith(options.input);
  } else if (options.standardInput == Stream::kDirectory) {
    childIn = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    check(childIn >= 0, "open /");
  }
  if (options.standardOutput == Stream::kPipe) {
    Pipe p;
    childOut = p.write;
    testOut = p.read;
  } else if (options.standardOutput == Stream::kDevFull) {
    childOut = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    check(childOut >= 0, "open /dev/full");
  }
  Pipe errors;
  const pid_t pid = spawn(options, childIn, childOut, errors.write);
  // While the test held a write end, pump would never see the end of the outputs.
  for (int fd : {childIn, childOut, errors.write})
    if (fd >= 0) ::close(fd);

  RunResult collected;
  // Draining comes before waiting, since a child blocked on a full pipe would never exit.
  pump(options.input, testIn, testOut, errors.read, collected, options.closeOutputAfter);
  RunResult result = waitFor(pid);
  result.out = std::move(collected.out);
  result.err = std::move(collected.err);
  return result;
}

RunningChild::RunningChild(const RunOptions& options) {
  ::signal(SIGPIPE, SIG_IGN);
  Pipe in, out, err;
  pid_ = spawn(options, in.read, out.write, err.write);
  ::close(in.read);
  ::close(out.write);
  ::close(err.write);
  in_ = in.write;
  out_ = out.read;
  err_ = err.read;
}

RunningChild::~RunningChild() {
  for (int fd : {in_, out_, err_})
    if (fd >= 0) ::close(fd);
  // Still set when finish did not complete: the child is killed and reaped so that it does not
  // outlive the test.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

// Does not drain the outputs meanwhile, so the answers to what is fed must fit in their pipes.
void RunningChild::feed(const std::string& bytes) {
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const ssize_t put = ::write(in_, rest.data(), rest.size());
    check(put > 0, "write to child");
    rest.remove_prefix(static_cast<std::size_t>(put));
  }
}

namespace {

// Whether the child has a handler of its own for SIGINT: it has started
// the program and got past setting up its interrupt handling.
bool catchesInterrupts(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigCgt:", 0) == 0) {
      // The mask is hexadecimal with signal n at bit n - 1: SIGINT is 2, so a mask of 2 shifted
      // right by 1 gives 1.
      const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
      return (caught >> (SIGINT - 1) & 1) != 0;
    }
  }
  return false;
}

// The scheduler state of the child: "S" while it sleeps, waiting.
std::string schedulerState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string pidField, name, state;
  stat >> pidField >> name >> state;
  return state;
}

}  // namespace

void RunningChild::awaitIdle() {
  using namespace std::chrono_literals;
  for (int attempt = 0; attempt < 20000; ++attempt) {
    int unread = 0;
    check(::ioctl(in_, FIONREAD, &unread) == 0, "FIONREAD");
    // Sleeping alone proves little, as the child may also sleep during startup or with input left
    // to read. The loop gives up after 20000 tries, at least 20 seconds.
    if (unread == 0 && catchesInterrupts(pid_) && schedulerState(pid_) == "S") return;
    std::this_thread::sleep_for(1ms);
  }
  throw std::runtime_error("the child never went idle");
}

void RunningChild::sendSignal(int signal) {
  check(::kill(pid_, signal) == 0, "kill");
}

RunResult RunningChild::finish() {
  ::close(in_);
  in_ = -1;
  RunResult collected;
  pump({}, -1, out_, err_, collected, -1);
  out_ = err_ = -1;
  RunResult result = waitFor(pid_);
  // The process is reaped, so the destructor must not signal a number that may by now belong to
  // another one.
  pid_ = -1;
  result.out = std::move(collected.out);
  result.err = std::move(collected.err);
  return result;
}

}  // namespace taskary::e2e
