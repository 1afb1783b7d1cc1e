// SplitText: the elements joined by the delimiter give back the text (less a delimiter at the
// very end), the limit caps the count, and the only failure is error 9 for no element.
#include "helpers/runtime_error.h"
#include "helpers/text_helpers.h"
#include "tests/fuzz/fuzz_input.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 2)
    return 0;
  const std::size_t delimiterLength = data[0] % 4;
  const std::int32_t limit = static_cast<std::int32_t>(data[1] % 8) - 2; // -2 to 5
  const std::wstring units = UnitsOf(data + 2, size - 2);
  if (units.size() < delimiterLength)
    return 0;
  const std::wstring delimiter = units.substr(0, delimiterLength);
  const std::wstring text = units.substr(delimiterLength);

  std::vector<std::wstring> elements;
  try {
    elements = SplitText(text, delimiter, limit, CompareMode::Binary);
  } catch (const RuntimeError &error) {
    if (error.Number() != 9 || !(text.empty() || limit == 0))
      std::abort();
    return 0;
  }
  if (elements.empty() || (limit >= 0 && elements.size() > static_cast<std::size_t>(limit)))
    std::abort();
  if (delimiter.empty()) {
    if (elements.size() != 1 || elements[0] != text)
      std::abort();
    return 0;
  }
  std::wstring joined;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (elements[i].find(delimiter) != std::wstring::npos)
      std::abort();
    joined += (i ? delimiter : L"") + elements[i];
  }
  if (limit < 0) {
    if (joined != text && joined + delimiter != text)
      std::abort();
  } else if (text.compare(0, joined.size(), joined) != 0) {
    std::abort();
  }
  return 0;
}
