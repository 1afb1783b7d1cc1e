#pragma once

#include "listing/name_arena.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One entry of a listing: its name in the listing's arena, whether it is a folder, and its sort
// key (EntryKey).
struct EntryRef {
  std::uint32_t offset;
  std::uint32_t length : 31;
  std::uint32_t folder : 1;
  std::uint64_t key;

  NameRef Name() const noexcept { return {offset, length}; }
};

// The first four code units of what an entry's name sorts as (a folder's followed by ">"), one
// after the other in a number, missing ones as 0: two entries of one kind whose keys differ order
// as their keys, so most comparisons of a sort never reach the names, which lie all over the
// arena.
std::uint64_t EntryKey(std::wstring_view name, bool folder) noexcept;

// A folder's listing: the names in one arena, the entries as references to them. Entry i stands
// for the text "<" + prefix + name + ">" (a folder) or prefix + name (a file), so that ordering
// the references by those texts is ordering the texts, without making them.
struct FolderEntries {
  std::wstring prefix; // the folder with its trailing backslash, as given
  NameArena names;
  std::vector<EntryRef> entries;
  // Every name folded by the reading's measure (see NameMeasure), when the reading measured them
  // all.
  std::optional<int> measured;

  std::wstring_view Name(std::size_t i) const noexcept { return names.Name(entries[i].Name()); }
  bool IsFolder(std::size_t i) const noexcept { return entries[i].folder != 0; }
  // The entry as its text.
  std::wstring Text(std::size_t i) const;
};

// The order of the entries' texts by UTF-16 code unit (that of SortEntries), found from the names
// and the common prefix. Two folders compare as their names followed by ">", two files as their
// names; a folder and a file by the first characters of their texts, "<" against the prefix's
// first, which decides for every prefix but one that starts with "<" itself.
class EntryOrder {
public:
  EntryOrder(std::wstring_view prefix, const NameArena &names) noexcept;

  bool operator()(EntryRef a, EntryRef b) const noexcept;
  // Whether every folder comes before every file (else every file before every folder), when
  // the prefix decides it.
  bool FoldersFirst() const noexcept { return foldersFirst_; }
  bool PrefixDecidesKinds() const noexcept { return prefixDecides_; }

private:
  bool TextLess(EntryRef a, EntryRef b) const noexcept;

  std::wstring_view prefix_;
  const NameArena *names_;
  bool prefixDecides_;
  bool foldersFirst_;
};

// Two folder names as they order in their entries: followed by ">".
bool FolderNameLess(std::wstring_view a, std::wstring_view b) noexcept;
// Two file names by code unit, a prefix first.
bool FileNameLess(std::wstring_view a, std::wstring_view b) noexcept;
