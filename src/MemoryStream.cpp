/*
 * Serves reads from a string and gathers writes in another, with failures at chosen points.
 */
#include "MemoryStream.h"

#include <algorithm>

namespace taskary {

std::size_t StringSource::read(char* buffer, std::size_t capacity) {
  const std::size_t n = std::min({capacity, chunk_, bytes_.size() - at_});
  if (n == 0 && at_ == bytes_.size() && failWith_ != 0) throw ReadFailure(failWith_);
  std::copy_n(bytes_.data() + at_, n, buffer);
  at_ += n;
  return n;
}

void StringSink::write(std::string_view bytes) {
  ++writes_;
  // With failAfter_ 10 and 8 bytes written, room is 2: of 5 more bytes, 2 are kept before the
  // throw.
  const std::size_t room = failAfter_ - std::min(failAfter_, written_.size());
  written_.append(bytes.substr(0, room));
  if (bytes.size() > room) throw WriteFailure(failWith_);
}

}  // namespace taskary
