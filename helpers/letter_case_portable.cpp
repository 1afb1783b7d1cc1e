// Case mapping for the native (non-Windows) build of the pure helpers, used by the sanitizer
// and fuzzing runs. It maps through the C++ UTF-8 locale, which agrees with Windows for the
// letters of the Basic Multilingual Plane that have simple one-to-one mappings.
#include "helpers/letter_case.h"

#include <locale>

namespace {

const std::ctype<wchar_t> &Letters() {
  static const std::locale locale("C.UTF-8");
  return std::use_facet<std::ctype<wchar_t>>(locale);
}

wchar_t MapUnit(wchar_t unit, bool upper) {
  // Only whole BMP code units are mapped; surrogate halves stay as they are.
  if (unit >= 0xD800 && unit <= 0xDFFF)
    return unit;
  const wchar_t mapped = upper ? Letters().toupper(unit) : Letters().tolower(unit);
  return mapped > 0xFFFF ? unit : mapped;
}

void MapInto(std::wstring_view source, wchar_t *destination, bool upper) {
  for (wchar_t unit : source)
    *destination++ = MapUnit(unit, upper);
}

} // namespace

void UpperCaseInto(std::wstring_view source, wchar_t *destination) { MapInto(source, destination, true); }

void LowerCaseInto(std::wstring_view source, wchar_t *destination) { MapInto(source, destination, false); }
