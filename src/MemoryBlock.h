// Large blocks of memory for the store's append-only tables.
//
// Blocks are 2 MiB and aligned to that size, and the system may be asked
// to back them with huge pages: a table that grows by millions of items
// would otherwise spend much of its time taking one page fault per 4 KiB
// it touches. A table's first block is left to small pages, as a huge one
// is zeroed whole when first touched: most tables are small, and many
// large ones also hold a table that stays small.

#pragma once

#include <cstddef>
#include <memory>

namespace taskary {

inline constexpr std::size_t kMemoryBlockSize = std::size_t{2} << 20;

struct FreeMemoryBlock {
  void operator()(void* block) const noexcept;
};

using MemoryBlock = std::unique_ptr<char[], FreeMemoryBlock>;

enum class BlockPages { kSmall, kHuge };

/// An uninitialised block of kMemoryBlockSize bytes, backed by pages of
/// that kind where the system can. Throws std::bad_alloc.
MemoryBlock allocateMemoryBlock(BlockPages pages);

/// The kind of pages for the next block of a table that has `blocks`.
inline BlockPages pagesForBlock(std::size_t blocks) noexcept {
  return blocks == 0 ? BlockPages::kSmall : BlockPages::kHuge;
}

}  // namespace taskary
