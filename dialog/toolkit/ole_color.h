#pragma once

#include <windows.h>

#include <cstdint>

// A colour as the component model gives it: 0x00BBGGRR, or with the top bit set a system colour
// index in the low byte (0x80000005 the window background, 0x80000008 the window text).
using OleColor = std::uint32_t;

inline COLORREF ToColorRef(OleColor color) {
  constexpr OleColor kSystemColorFlag = 0x80000000u;
  if (color & kSystemColorFlag)
    return GetSysColor(static_cast<int>(color & 0xFFu));
  return static_cast<COLORREF>(color);
}
