#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// Where a name stands in a NameArena.
struct NameRef {
  std::uint32_t offset; // the block's number in the high bits, the position in it in the low ones
  std::uint32_t length; // in UTF-16 code units
};

// Names kept one after another in blocks of UTF-16 text, each found again by its NameRef. A
// listing of a million names makes a few dozen allocations instead of a million, and the arena
// grows without ever moving what it holds, so its peak is what it holds and one block.
class NameArena {
public:
  static constexpr unsigned kBlockShift = 20;
  static constexpr std::size_t kBlockUnits = std::size_t{1} << kBlockShift; // 2 MB of text

  NameArena() = default;
  NameArena(NameArena &&) noexcept = default;
  NameArena &operator=(NameArena &&) noexcept = default;

  // Stores a copy of the name. A name longer than a block gets a block of its own.
  NameRef Add(std::wstring_view name);
  std::wstring_view Name(NameRef ref) const noexcept {
    return {blocks_[ref.offset >> kBlockShift].get() + (ref.offset & (kBlockUnits - 1)), ref.length};
  }
  // The bytes of text allocated.
  std::size_t Bytes() const noexcept { return bytes_; }
  void Clear() noexcept;

private:
  std::vector<std::unique_ptr<wchar_t[]>> blocks_;
  std::size_t used_ = kBlockUnits; // units taken in the last block; a full block asks for a new one
  std::size_t bytes_ = 0;
};
