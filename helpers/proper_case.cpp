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

void ProperCaseInPlace(std::wstring &text) {
  // The system maps upper and lower case within one buffer.
  LowerCaseInto(text, text.data());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i == 0 || EndsWord(text[i - 1])) {
      const wchar_t lower = text[i];
      UpperCaseInto({&lower, 1}, &text[i]);
    }
  }
}

std::wstring ProperCase(std::wstring_view text) {
  std::wstring result(text);
  ProperCaseInPlace(result);
  return result;
}
