#pragma once

#include "listing/queue_look.h"

#include <cstddef>
#include <span>
#include <string>

// The entries' order: by UTF-16 code unit, no locale, case distinct, a prefix first.
bool EntryLess(const std::wstring &a, const std::wstring &b) noexcept;

// Sorts the entries in place into that order (listing/bounded_quicksort.h: a quicksort without
// recursion or allocation, n log n in the worst case). With the listing's entry format, folders
// come before files. Returns the most ranges the sort's stack held at once, never more than
// log2 of the entry count. look, when given, runs every few tens of thousands of entries
// partitioned.
std::size_t SortEntries(std::span<std::wstring> entries, const QueueLook &look = nullptr);
