/*
 * Orders a folder's entries as their full texts would order, without building those texts.
 * EntryOrder settles a folder against a file from the prefix where it can, compares two of one
 * kind by key, and reads their names only when the keys are equal. Keys and name comparisons must
 * agree on how a folder's closing ">" sorts, or the order would contradict itself.
 */
#include "listing/folder_entries.h"

#include <algorithm>
#include <cstring>

namespace {

// The first position where the two differ, up to the shorter one's length, a machine word at a
// time: names of a big folder often share a long start ("IMG_2024", "track 0").
std::size_t Mismatch(std::wstring_view a, std::wstring_view b) noexcept {
  using Word = std::uint64_t;
  constexpr std::size_t kUnitsPerWord = sizeof(Word) / sizeof(wchar_t);
  const std::size_t common = std::min(a.size(), b.size());
  std::size_t k = 0;
  for (; k + kUnitsPerWord <= common; k += kUnitsPerWord) {
    Word left;
    Word right;
    std::memcpy(&left, a.data() + k, sizeof(Word));
    std::memcpy(&right, b.data() + k, sizeof(Word));
    // The loop below finds the unit inside the differing word, and also walks the units too few to
    // fill one: with 9 in common, two words cover 0 to 7 and it takes 8.
    if (left != right)
      break;
  }
  while (k < common && a[k] == b[k])
    ++k;
  return k;
}

bool UnitLess(wchar_t a, wchar_t b) noexcept { return std::char_traits<wchar_t>::lt(a, b); }

// Position k of an entry's text, built from its parts; only the rare prefix that starts with "<"
// needs it.
class EntryText {
public:
  EntryText(std::wstring_view prefix, std::wstring_view name, bool folder) noexcept
      : prefix_(prefix), name_(name), folder_(folder) {}
  std::size_t Size() const noexcept { return prefix_.size() + name_.size() + (folder_ ? 2 : 0); }
  wchar_t At(std::size_t k) const noexcept {
    if (folder_) {
      if (k == 0)
        return L'<';
      if (k == Size() - 1)
        return L'>';
      // The leading "<" shifts the rest by one: for prefix "<x\" and folder "ab", position 4
      // becomes 3, just past the prefix, and gives "a".
      --k;
    }
    return k < prefix_.size() ? prefix_[k] : name_[k - prefix_.size()];
  }

private:
  std::wstring_view prefix_;
  std::wstring_view name_;
  bool folder_;
};

} // namespace

std::uint64_t EntryKey(std::wstring_view name, bool folder) noexcept {
  std::uint64_t key = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    // Folder "ab" gives 0x00610062003E0000, file "ab" 0x0061006200000000. A name of four units or
    // more fills the key, which leaves its ">" to FolderNameLess.
    const wchar_t unit = k < name.size() ? name[k] : k == name.size() && folder ? L'>' : L'\0';
    key = key << 16 | static_cast<std::uint16_t>(unit);
  }
  return key;
}

bool FolderNameLess(std::wstring_view a, std::wstring_view b) noexcept {
  const std::size_t k = Mismatch(a, b);
  // Folder "a b" sorts before folder "a": the space (0x20) is below the ">" (0x3E) that follows
  // "a".
  const wchar_t left = k < a.size() ? a[k] : L'>';
  const wchar_t right = k < b.size() ? b[k] : L'>';
  if (left != right)
    return UnitLess(left, right);
  // One name ends where the other has ">" (or both end): the longer one goes on after it.
  return a.size() < b.size();
}

bool FileNameLess(std::wstring_view a, std::wstring_view b) noexcept {
  const std::size_t k = Mismatch(a, b);
  if (k < a.size() && k < b.size())
    return UnitLess(a[k], b[k]);
  return a.size() < b.size();
}

std::wstring FolderEntries::Text(std::size_t i) const {
  const std::wstring_view name = Name(i);
  std::wstring text;
  if (IsFolder(i)) {
    text.reserve(prefix.size() + name.size() + 2);
    text.push_back(L'<');
    text.append(prefix).append(name);
    text.push_back(L'>');
  } else {
    text.reserve(prefix.size() + name.size());
    text.append(prefix).append(name);
  }
  return text;
}

// With "C:\" folders come first, as "<" (0x3C) is below "C" (0x43). Prefix and arena are only
// referred to, so both must outlive the order.
EntryOrder::EntryOrder(std::wstring_view prefix, const NameArena &names) noexcept
    : prefix_(prefix), names_(&names), prefixDecides_(prefix.empty() || prefix.front() != L'<'),
      foldersFirst_(prefix.empty() || UnitLess(L'<', prefix.front())) {}

bool EntryOrder::operator()(EntryRef a, EntryRef b) const noexcept {
  if (a.folder != b.folder) {
    if (prefixDecides_)
      return (a.folder != 0) == foldersFirst_;
    return TextLess(a, b);
  }
  // Keys compare only within one kind, which the branch above ensures.
  if (a.key != b.key)
    return a.key < b.key;
  const std::wstring_view left = names_->Name(a.Name());
  const std::wstring_view right = names_->Name(b.Name());
  return a.folder ? FolderNameLess(left, right) : FileNameLess(left, right);
}

bool EntryOrder::TextLess(EntryRef a, EntryRef b) const noexcept {
  const EntryText left(prefix_, names_->Name(a.Name()), a.folder != 0);
  const EntryText right(prefix_, names_->Name(b.Name()), b.folder != 0);
  const std::size_t common = std::min(left.Size(), right.Size());
  for (std::size_t k = 0; k < common; ++k) {
    if (left.At(k) != right.At(k))
      return UnitLess(left.At(k), right.At(k));
  }
  return left.Size() < right.Size();
}
