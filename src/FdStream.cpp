#include "FdStream.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "MappedInput.h"

namespace taskary {

namespace {

// Whether the wake-up descriptor has become readable, without waiting.
// Nothing ever drains it, so once woken it stays woken.
bool woken(int wakeFd) {
  if (wakeFd < 0) return false;
  const int saved = errno;
  pollfd wake{wakeFd, POLLIN, 0};
  const bool readable = ::poll(&wake, 1, 0) > 0 && (wake.revents & POLLIN) != 0;
  errno = saved;
  return readable;
}

// Waits until `fd` is readable or the wake-up descriptor is. A signal can
// arrive after poll has seen `fd` ready but before it returns, so the
// wake-up descriptor is asked again afterwards.
void awaitReadable(int fd, int wakeFd) {
  if (wakeFd < 0) return;
  pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
  while (::poll(fds, 2, -1) < 0 && errno == EINTR) {
    if (woken(wakeFd)) throw Interrupted();
  }
  if (woken(wakeFd)) throw Interrupted();
}

}  // namespace

// Only a regular file is sure never to keep a read waiting.
FdSource::FdSource(int fd, int wakeFd) noexcept : fd_(fd), wakeFd_(wakeFd) {
  const int saved = errno;
  struct stat status {};
  readsCanWait_ = ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode);
  errno = saved;
}

std::size_t FdSource::read(char* buffer, std::size_t capacity) {
  if (resume_) {
    if (::lseek(fd_, static_cast<off_t>(resumeFrom_), SEEK_SET) < 0) throw ReadFailure(errno);
    resume_ = false;
  }
  for (;;) {
    awaitReadable(fd_, wakeFd_);
    const ssize_t got = ::read(fd_, buffer, capacity);
    // An interrupt wins over whatever the read brought, the end included.
    if (woken(wakeFd_)) throw Interrupted();
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw ReadFailure(errno);
  }
}

std::shared_ptr<const MappedInput> FdSource::mapRest(std::size_t unread) {
  if (readsCanWait_) return nullptr;
  const int saved = errno;
  const off_t position = ::lseek(fd_, 0, SEEK_CUR);
  errno = saved;
  if (position < 0 || static_cast<std::uint64_t>(position) < unread) return nullptr;
  const std::uint64_t from = static_cast<std::uint64_t>(position) - unread;
  std::shared_ptr<const MappedInput> mapped = MappedInput::map(fd_, from);
  if (mapped) mappedFrom_ = from;
  return mapped;
}

void FdSource::resumeAt(std::size_t offset) noexcept {
  resumeFrom_ = mappedFrom_ + offset;
  resume_ = true;
}

void FdSource::checkInterrupted() {
  if (woken(wakeFd_)) throw Interrupted();
}

void FdSink::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd_, bytes.data(), bytes.size());
    if (put >= 0) {
      bytes.remove_prefix(static_cast<std::size_t>(put));
      continue;
    }
    if (errno != EINTR) throw WriteFailure(errno);
    // Only a write that an interrupt stopped gives up: the flush after an
    // interrupt must still get everything out.
    if (woken(wakeFd_)) throw Interrupted();
  }
}

bool isTerminal(int fd) noexcept {
  return ::isatty(fd) == 1;
}

}  // namespace taskary
