/*
 * Builds the one-line messages for failed stream operations by joining the stream, the operation
 * and the cause with colons. A switch first sorts an errno value into a broad kind, and the
 * system's own text follows it, so that errors sharing a kind can still be told apart.
 */
#include "IoErrorText.h"

#include <cerrno>
#include <cstring>

namespace taskary {

std::string_view ioErrorKind(int error) noexcept {
  switch (error) {
    case EEXIST:
    case EALREADY:
    case EINPROGRESS:
    case EISCONN:
      return "already exists";
    case ENOENT:
    case ENXIO:
    case ESRCH:
    case ECHILD:
    case ECONNREFUSED:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETUNREACH:
    case ENODATA:
    case ENOMSG:
      return "does not exist";
    case EBUSY:
    case EDEADLK:
    case ETXTBSY:
    case EADDRINUSE:
      return "resource busy";
    case ENOSPC:
    case ENOMEM:
    case EMFILE:
    case ENFILE:
    // EWOULDBLOCK has this same value on Linux; a label for it too would not compile there.
    case EAGAIN:
    case E2BIG:
    case EMLINK:
    case EMSGSIZE:
    case ENOBUFS:
    case ENOLCK:
    case ENOSR:
    case ETOOMANYREFS:
    case EUSERS:
      return "resource exhausted";
    case EACCES:
    case EPERM:
    case EROFS:
    // A used-up quota and a file grown too large count as denied, unlike the full device of ENOSPC
    // above.
    case EDQUOT:
    case EFBIG:
      return "permission denied";
    case EBADF:
    case EINVAL:
    case EDOM:
    case EILSEQ:
    case ELOOP:
    case ENAMETOOLONG:
    case ENOEXEC:
    case ENOSTR:
    case ENOTBLK:
    case ENOTCONN:
    case ENOTSOCK:
    case EDESTADDRREQ:
      return "invalid argument";
    case EISDIR:
    case ENOTDIR:
    case EBADMSG:
      return "inappropriate type";
    case EIO:
      return "hardware fault";
    case ENOTTY:
    case ESHUTDOWN:
    case EREMOTE:
      return "illegal operation";
    case EPIPE:
    case ECONNRESET:
    case ECOMM:
    case EIDRM:
    case ENETDOWN:
    case ENETRESET:
    case ENOLINK:
    case ESTALE:
    case EREMCHG:
      return "resource vanished";
    case ENOSYS:
    case ENODEV:
    case ESPIPE:
    case EXDEV:
    case ERANGE:
    case EOPNOTSUPP:
    case EAFNOSUPPORT:
    case EPFNOSUPPORT:
    case ESOCKTNOSUPPORT:
    case ENOPROTOOPT:
    case EADDRNOTAVAIL:
    case EMULTIHOP:
      return "unsupported operation";
    case EPROTO:
    case EPROTONOSUPPORT:
    case EPROTOTYPE:
      return "protocol error";
    case ETIME:
    case ETIMEDOUT:
      return "timeout";
    case EINTR:
      return "interrupted";
    case ENOTEMPTY:
      return "unsatisfied constraints";
    default:
      // Any value without a label lands here, 0 included.
      return "failed";
  }
}

// Reaching the end of input sets no errno, so there is no kind or system text to add.
std::string endOfFileText(std::string_view stream, std::string_view operation) {
  std::string text;
  text += stream;
  text += ": ";
  text += operation;
  text += ": end of file";
  return text;
}

// The error comes in as an argument, so the allocations made here cannot change it as they could
// errno.
std::string ioErrorText(std::string_view stream, std::string_view operation, int error) {
  std::string text;
  text += stream;
  text += ": ";
  text += operation;
  text += ": ";
  text += ioErrorKind(error);
  text += " (";
  text += std::strerror(error);
  text += ')';
  return text;
}

}  // namespace taskary
