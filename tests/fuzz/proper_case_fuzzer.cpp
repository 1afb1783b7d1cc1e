// ProperCase: same length; a character is the upper case of its lower case at a word start
// and the lower case elsewhere.
#include "helpers/letter_case.h"
#include "helpers/proper_case.h"
#include "tests/fuzz/fuzz_input.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::wstring text = UnitsOf(data, size);
  const std::wstring proper = ProperCase(text);
  const std::wstring lower = LowerCase(text);
  if (proper.size() != text.size())
    std::abort();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool startsWord =
        i == 0 || std::wstring_view(L" \t\n\v\f\r\0", 7).find(lower[i - 1]) != std::wstring_view::npos;
    const wchar_t expected = startsWord ? UpperCase(lower.substr(i, 1))[0] : lower[i];
    if (proper[i] != expected)
      std::abort();
  }
  return 0;
}
