#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// A UTF-16 text as ASCII for test names and failure messages: other code units as \uXXXX.
inline std::string Printable(std::wstring_view text) {
  std::string result;
  for (wchar_t unit : text) {
    if (unit >= 0x20 && unit < 0x7F) {
      result.push_back(static_cast<char>(unit));
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(unit) & 0xFFFF);
      result += escaped;
    }
  }
  return result;
}
