#pragma once

#include <string_view>

// Writes a line to standard output as UTF-8, so names outside the ANSI code page survive a pipe.
void PrintLine(std::wstring_view text);
