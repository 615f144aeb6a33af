#include "Interrupt.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace taskary {

namespace {

// The one piece of process-wide state: a signal handler can reach nothing
// else. Written once, before the handler is installed.
int wakeWriteEnd = -1;

extern "C" void onInterrupt(int) {
  const int saved = errno;
  const char byte = 1;
  // The pipe is non-blocking: a handler must never wait.
  [[maybe_unused]] const ssize_t ignored = ::write(wakeWriteEnd, &byte, 1);
  errno = saved;
}

// Moves `fd` above the standard streams: started with one of them closed,
// the program must not find its pipe standing in for that stream.
int aboveStandardStreams(int fd) noexcept {
  if (fd > STDERR_FILENO) return fd;
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  ::close(fd);
  return moved;
}

}  // namespace

int watchInterrupts() noexcept {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
  ends[0] = aboveStandardStreams(ends[0]);
  ends[1] = aboveStandardStreams(ends[1]);
  if (ends[0] < 0 || ends[1] < 0) return -1;
  wakeWriteEnd = ends[1];
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocked read or write returns, and the run notices.
  // SA_RESETHAND: a second interrupt finds the default action and kills.
  action.sa_flags = SA_RESETHAND;
  if (::sigaction(SIGINT, &action, nullptr) != 0) return -1;
  return ends[0];
}

void endByInterrupt() noexcept {
  ::signal(SIGINT, SIG_DFL);
  sigset_t interrupt;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  ::sigprocmask(SIG_UNBLOCK, &interrupt, nullptr);
  ::raise(SIGINT);
  std::_Exit(128 + SIGINT);  // only if the signal could not end the process
}

}  // namespace taskary
