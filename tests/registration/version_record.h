#pragma once

#include <cstddef>
#include <map>
#include <string>

// The texts of one language block of a version record ("StringFileInfo\<block>"), read from the
// record's own layout so that every key shows, also those a lookup by name would not ask for.
// Throws std::runtime_error when the record is malformed.
std::map<std::wstring, std::wstring> VersionStrings(const void *record, std::size_t size, const std::wstring &block);
