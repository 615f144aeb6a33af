// Large blocks of memory for the store's append-only tables.
//
// Blocks are 2 MiB and aligned to that size, and the system is asked to
// back them with huge pages where it can: a table that grows by millions
// of items would otherwise spend much of its time taking one page fault
// per 4 KiB it touches.

#pragma once

#include <cstddef>
#include <memory>

namespace taskary {

inline constexpr std::size_t kMemoryBlockSize = std::size_t{2} << 20;

struct FreeMemoryBlock {
  void operator()(void* block) const noexcept;
};

using MemoryBlock = std::unique_ptr<char[], FreeMemoryBlock>;

/// An uninitialised block of kMemoryBlockSize bytes. Throws std::bad_alloc.
MemoryBlock allocateMemoryBlock();

}  // namespace taskary
