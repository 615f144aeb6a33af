// A file for a test: holding some bytes, open for reading, and removed
// when the test is done with it.

#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

namespace taskary {

class TempFile {
 public:
  explicit TempFile(std::string_view bytes) {
    const char* dir = std::getenv("TMPDIR");
    path_ = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/taskary-XXXXXX";
    const int fd = ::mkstemp(path_.data());
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    for (std::size_t at = 0; at < bytes.size();) {
      const ssize_t put = ::write(fd, bytes.data() + at, bytes.size() - at);
      if (put <= 0) throw std::runtime_error("write failed");
      at += static_cast<std::size_t>(put);
    }
    ::close(fd);
    fd_ = ::open(path_.c_str(), O_RDONLY);
    if (fd_ < 0) throw std::runtime_error("open failed");
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    ::close(fd_);
    ::unlink(path_.c_str());
  }
  int fd() const noexcept { return fd_; }

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace taskary
