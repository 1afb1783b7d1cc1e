// MatchesPattern: a prepared pattern decides like the one-call form, and a pattern without "*"
// matches exactly the names that equal it position by position ("?" taking any character),
// with at most one character left over.
#include "helpers/letter_case.h"
#include "helpers/name_pattern.h"
#include "tests/fuzz/fuzz_input.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool StarFreeMatch(const std::wstring &name, const std::wstring &pattern) {
  if (name.size() < pattern.size() || name.size() > pattern.size() + 1)
    return false;
  const std::wstring upperName = UpperCase(name);
  const std::wstring upperPattern = UpperCase(pattern);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (upperPattern[i] != L'?' && upperPattern[i] != upperName[i])
      return false;
  }
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::vector<std::wstring> pieces = PiecesOf(UnitsOf(data, size));
  const std::wstring &name = pieces[0];
  const std::wstring pattern = pieces.size() > 1 ? pieces[1] : L"*";

  const bool matches = MatchesPattern(name, pattern);
  if (NamePattern(pattern).Matches(name) != matches)
    std::abort();
  if (pattern == L"*.*" && !matches)
    std::abort();
  if (UpperCase(pattern).find(L'*') == std::wstring::npos && StarFreeMatch(name, pattern) != matches)
    std::abort();
  // A star never matches a dot: each dot of a matching name is met by a dot or "?" of the
  // pattern, or is the one character left over.
  if (matches && pattern != L"*.*") {
    const std::wstring upperPattern = UpperCase(pattern);
    const auto count = [](const std::wstring &text, wchar_t unit) {
      return std::count(text.begin(), text.end(), unit);
    };
    if (count(UpperCase(name), L'.') > count(upperPattern, L'.') + count(upperPattern, L'?') + 1)
      std::abort();
  }
  return 0;
}
