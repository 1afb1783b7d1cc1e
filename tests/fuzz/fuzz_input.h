#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reads fuzzer bytes as UTF-16 code units, two bytes each, as the interface's texts hold them.
inline std::wstring UnitsOf(const std::uint8_t *data, std::size_t size) {
  std::wstring text;
  text.reserve(size / 2);
  for (std::size_t i = 0; i + 1 < size; i += 2)
    text.push_back(static_cast<wchar_t>(data[i] | (data[i + 1] << 8)));
  return text;
}

// Cuts units at every NUL into pieces (empty pieces included).
inline std::vector<std::wstring> PiecesOf(const std::wstring &units) {
  std::vector<std::wstring> pieces(1);
  for (wchar_t unit : units) {
    if (unit == L'\0')
      pieces.emplace_back();
    else
      pieces.back().push_back(unit);
  }
  return pieces;
}
