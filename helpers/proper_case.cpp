#include "helpers/proper_case.h"

#include "helpers/letter_case.h"

namespace {

bool EndsWord(wchar_t character) {
  switch (character) {
  case L' ':
  case L'\t':
  case L'\n':
  case L'\v':
  case L'\f':
  case L'\r':
  case L'\0':
    return true;
  default:
    return false;
  }
}

} // namespace

void ProperCaseInto(std::wstring_view source, wchar_t *destination) {
  // The system maps upper and lower case within one buffer. Lower case leaves the characters
  // that end a word as they are, so the word starts can be found in the lower-cased text.
  LowerCaseInto(source, destination);
  for (std::size_t i = 0; i < source.size(); ++i) {
    if (i == 0 || EndsWord(destination[i - 1])) {
      const wchar_t lower = destination[i];
      UpperCaseInto({&lower, 1}, &destination[i]);
    }
  }
}

void ProperCaseInPlace(std::wstring &text) { ProperCaseInto(text, text.data()); }

std::wstring ProperCase(std::wstring_view text) {
  std::wstring result(text);
  ProperCaseInPlace(result);
  return result;
}
