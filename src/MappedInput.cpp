#include "MappedInput.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <optional>

namespace taskary {

namespace {

struct Mapping {
  void* base = nullptr;
  std::size_t length = 0;
  std::size_t skipped = 0;  // bytes before the offset, to a page boundary
  std::size_t size = 0;     // bytes from the offset on
};

// Maps the file from `offset` on; nothing when there is nothing to map or
// it cannot be mapped.
std::optional<Mapping> mapFrom(int fd, std::uint64_t offset) {
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0 ||
      static_cast<std::uint64_t>(status.st_size) <= offset)
    return std::nullopt;
  const auto size = static_cast<std::uint64_t>(status.st_size);
  const long page = ::sysconf(_SC_PAGESIZE);
  const std::uint64_t start = page > 0 ? offset - offset % static_cast<std::uint64_t>(page) : 0;
  if (size - start > std::numeric_limits<std::size_t>::max()) return std::nullopt;
  const auto length = static_cast<std::size_t>(size - start);
  void* const base = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, static_cast<off_t>(start));
  if (base == MAP_FAILED) return std::nullopt;
  return Mapping{base, length, static_cast<std::size_t>(offset - start),
                 static_cast<std::size_t>(size - offset)};
}

}  // namespace

std::shared_ptr<const MappedInput> MappedInput::map(int fd, std::uint64_t offset) {
  // A file that cannot be mapped is read instead: errno stays as it was.
  const int saved = errno;
  const std::optional<Mapping> mapping = mapFrom(fd, offset);
  errno = saved;
  if (!mapping) return nullptr;
  const std::string_view bytes(static_cast<const char*>(mapping->base) + mapping->skipped,
                               mapping->size);
  try {
    return std::make_shared<const MappedInput>(mapping->base, mapping->length, bytes, Key{});
  } catch (...) {
    ::munmap(mapping->base, mapping->length);
    throw;
  }
}

MappedInput::~MappedInput() {
  ::munmap(base_, length_);
}

}  // namespace taskary
