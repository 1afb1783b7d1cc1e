#include "helpers/letter_case.h"

#include <windows.h>

#include <algorithm>

namespace {

void MapInto(std::wstring_view source, wchar_t *destination, DWORD mapping) {
  if (source.empty())
    return;
  const int length = static_cast<int>(source.size());
  // Plain upper/lower case mapping (no linguistic casing) maps one code unit to one.
  const int written = LCMapStringW(LOCALE_SYSTEM_DEFAULT, mapping, source.data(), length, destination, length);
  if (written != length)
    std::copy(source.begin(), source.end(), destination);
}

} // namespace

void UpperCaseInto(std::wstring_view source, wchar_t *destination) { MapInto(source, destination, LCMAP_UPPERCASE); }

void LowerCaseInto(std::wstring_view source, wchar_t *destination) { MapInto(source, destination, LCMAP_LOWERCASE); }
