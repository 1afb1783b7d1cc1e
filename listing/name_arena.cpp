/*
 * Packs names end to end into blocks, so that a 32-bit offset and a length find a name again until
 * Clear frees the blocks.
 */
#include "listing/name_arena.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

NameRef NameArena::Add(std::wstring_view name) {
  if (blocks_.empty() || name.size() > kBlockUnits - used_) {
    // Offsets are 32 bits: 4,095 blocks, 8 GB of names.
    if (blocks_.size() + 1 > (std::size_t{std::numeric_limits<std::uint32_t>::max()} >> kBlockShift))
      throw std::length_error("too many names for one list");
    // A longer name gets a block to itself; used_ is then capped at kBlockUnits, so that the
    // subtraction above gives 0 instead of wrapping.
    const std::size_t units = std::max(kBlockUnits, name.size());
    blocks_.push_back(std::make_unique_for_overwrite<wchar_t[]>(units));
    bytes_ += units * sizeof(wchar_t);
    used_ = 0;
  }
  wchar_t *const start = blocks_.back().get() + used_;
  std::copy(name.begin(), name.end(), start);
  // The block's index sits above the low kBlockShift bits, the position inside the block in them.
  const NameRef ref{static_cast<std::uint32_t>(((blocks_.size() - 1) << kBlockShift) | used_),
                    static_cast<std::uint32_t>(name.size())};
  // A name of a block of its own fills it.
  used_ = name.size() > kBlockUnits ? kBlockUnits : used_ + name.size();
  return ref;
}

void NameArena::Clear() noexcept {
  blocks_.clear();
  blocks_.shrink_to_fit();
  used_ = kBlockUnits;
  bytes_ = 0;
}
