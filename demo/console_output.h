#pragma once

#include <string>
#include <string_view>

// The text as UTF-8 bytes.
std::string ToUtf8(std::wstring_view text);

// Writes a line to standard output as UTF-8, so names outside the ANSI code page survive a pipe.
void PrintLine(std::wstring_view text);
