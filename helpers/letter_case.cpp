#include "helpers/letter_case.h"

std::wstring UpperCase(std::wstring_view text) {
  std::wstring result(text.size(), L'\0');
  UpperCaseInto(text, result.data());
  return result;
}

std::wstring LowerCase(std::wstring_view text) {
  std::wstring result(text.size(), L'\0');
  LowerCaseInto(text, result.data());
  return result;
}
