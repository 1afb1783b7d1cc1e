#include "helpers/letter_case.h"

#include <windows.h>

#include <algorithm>

namespace {

// For text of ASCII letters alone the system's mapping is the ASCII one (linguistic casing is
// not asked for), so the common case needs no call into the system per name.
bool MapAsciiInto(std::wstring_view source, wchar_t *destination, DWORD mapping) {
  if (!std::all_of(source.begin(), source.end(), [](wchar_t c) { return c < 0x80; }))
    return false;
  const wchar_t from = mapping == LCMAP_UPPERCASE ? L'a' : L'A';
  const int shift = mapping == LCMAP_UPPERCASE ? -32 : 32;
  for (std::size_t i = 0; i < source.size(); ++i) {
    const wchar_t c = source[i];
    destination[i] = c >= from && c <= from + 25 ? static_cast<wchar_t>(c + shift) : c;
  }
  return true;
}

void MapInto(std::wstring_view source, wchar_t *destination, DWORD mapping) {
  if (source.empty() || MapAsciiInto(source, destination, mapping))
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
