// Running the parts of one job on threads of their own and waiting for all.

#pragma once

#include <cstddef>
#include <exception>
#include <functional>

namespace taskary {

/// How many parts a job is worth splitting into on this machine, at most
/// `most`, at least 1.
std::size_t usefulParts(std::size_t most) noexcept;

/// Calls `part(i)` for every i below `parts`, the first on the calling
/// thread and the others on threads of their own, and returns when all
/// are done. Parts for which no thread can be started run on the calling
/// thread. Throws the first exception a part threw, once all are done.
void forkJoin(std::size_t parts, const std::function<void(std::size_t)>& part);

}  // namespace taskary
