#include "MappedInput.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

namespace taskary {

std::shared_ptr<const MappedInput> MappedInput::map(int fd, std::uint64_t offset) {
  const int saved = errno;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0 ||
      static_cast<std::uint64_t>(status.st_size) <= offset) {
    errno = saved;
    return nullptr;
  }
  const auto size = static_cast<std::uint64_t>(status.st_size);
  const long page = ::sysconf(_SC_PAGESIZE);
  const std::uint64_t start = page > 0 ? offset - offset % static_cast<std::uint64_t>(page) : 0;
  if (size - start > std::numeric_limits<std::size_t>::max()) {
    errno = saved;
    return nullptr;
  }
  const auto length = static_cast<std::size_t>(size - start);
  void* const base =
      ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, static_cast<off_t>(start));
  if (base == MAP_FAILED) {
    errno = saved;
    return nullptr;
  }
  errno = saved;
  const std::string_view bytes(static_cast<const char*>(base) + (offset - start),
                               static_cast<std::size_t>(size - offset));
  return std::make_shared<const MappedInput>(base, length, bytes, Key{});
}

MappedInput::~MappedInput() {
  ::munmap(base_, length_);
}

}  // namespace taskary
