#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The folder above a path: the text before its last backslash, a trailing backslash ignored;
// empty when the path holds no other backslash. C:\Data\Sub\ gives C:\Data, C:\Data gives C:.
std::wstring ParentFolder(std::wstring_view path);

// The nearest whole number, a value halfway between two going to the even one (12.5 gives 12,
// 13.5 gives 14), as a Basic host converts a single to a whole number. Values beyond the 32-bit
// range give its nearest end.
std::int32_t RoundHalfToEven(float value);
