#include "helpers/bidi_marks.h"

#include "helpers/proper_case.h"

bool IsBidiControl(wchar_t character) {
  return character == L'\u200E' || character == L'\u200F' || (character >= L'\u202A' && character <= L'\u202E') ||
         (character >= L'\u2066' && character <= L'\u2069');
}

void MarkBidiControlsInto(std::wstring_view source, wchar_t *destination) {
  for (std::size_t i = 0; i < source.size(); ++i)
    destination[i] = IsBidiControl(source[i]) ? kBidiControlMark : source[i];
}

bool HoldsRightToLeft(std::wstring_view text) {
  for (const wchar_t character : text) {
    const auto code = static_cast<unsigned>(character);
    // U+10800-U+10FFF and U+1E800-U+1EFFF, the right-to-left scripts beyond the BMP: in UTF-16
    // their high surrogates, where a wchar_t holds a whole code point the code points themselves.
    if ((code >= 0x0590 && code <= 0x08FF) || (code >= 0xFB1D && code <= 0xFDFF) ||
        (code >= 0xFE70 && code <= 0xFEFE) || (code >= 0xD802 && code <= 0xD803) ||
        (code >= 0xD83A && code <= 0xD83B) || (code >= 0x10800 && code <= 0x10FFF) ||
        (code >= 0x1E800 && code <= 0x1EFFF))
      return true;
  }
  return false;
}

void ShownNameInto(std::wstring_view source, wchar_t *destination) {
  ProperCaseInto(source, destination);
  MarkBidiControlsInto({destination, source.size()}, destination);
}
