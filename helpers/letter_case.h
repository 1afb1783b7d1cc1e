#pragma once

#include <string>
#include <string_view>

// Letter case mapping by the system locale, one UTF-16 code unit for one, so positions in the
// mapped text are positions in the original.

// Writes the upper case of source to destination, which holds source.size() characters.
void UpperCaseInto(std::wstring_view source, wchar_t *destination);
// Writes the lower case of source to destination, which holds source.size() characters.
void LowerCaseInto(std::wstring_view source, wchar_t *destination);

std::wstring UpperCase(std::wstring_view text);
std::wstring LowerCase(std::wstring_view text);
