#pragma once

#include <string>
#include <string_view>

// Every letter lower case, then upper case for the first character and for each character that
// follows a space, tab, line feed, vertical tab, form feed, carriage return or NUL. Nothing else
// starts a word: C:\PROGRAM FILES\APP becomes C:\program Files\app.
std::wstring ProperCase(std::wstring_view text);

// The same conversion within the text's own storage: no allocation.
void ProperCaseInPlace(std::wstring &text);

// The same conversion written to destination, which holds source.size() characters and may be
// source's own storage.
void ProperCaseInto(std::wstring_view source, wchar_t *destination);
