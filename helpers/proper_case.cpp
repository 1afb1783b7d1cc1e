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

std::wstring ProperCase(std::wstring_view text) {
  std::wstring result = LowerCase(text);
  for (std::size_t i = 0; i < result.size(); ++i) {
    if (i == 0 || EndsWord(result[i - 1])) {
      const wchar_t lower = result[i];
      UpperCaseInto({&lower, 1}, &result[i]);
    }
  }
  return result;
}
