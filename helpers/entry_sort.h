#pragma once

#include <cstddef>
#include <span>
#include <string>

// Sorts the entries in place into ascending order by UTF-16 code unit (no locale, case
// distinct): an iterative quicksort that handles the smaller part of each partition first and
// defers the larger one on a fixed stack of 128 ranges, so it needs no recursion and allocates
// nothing. With the listing's entry format, folders come before files.
// Returns the most ranges the stack held at once, never more than log2 of the entry count.
std::size_t SortEntries(std::span<std::wstring> entries);
