#include "dialog/navigation_steps.h"

#include <cmath>
#include <limits>

std::wstring ParentFolder(std::wstring_view path) {
  if (!path.empty() && path.back() == L'\\') {
    path.remove_suffix(1);
  }
  const std::size_t lastBackslash = path.rfind(L'\\');
  if (lastBackslash == std::wstring_view::npos) {
    return std::wstring();
  }
  return std::wstring(path.substr(0, lastBackslash));
}

std::int32_t RoundHalfToEven(float value) {
  if (std::isnan(value)) {
    return 0;
  }
  const double floor = std::floor(static_cast<double>(value));
  const double fraction = static_cast<double>(value) - floor;
  double rounded = floor;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0.0)) {
    rounded = floor + 1.0;
  }
  constexpr double lowest = std::numeric_limits<std::int32_t>::min();
  constexpr double highest = std::numeric_limits<std::int32_t>::max();
  if (rounded < lowest) {
    return std::numeric_limits<std::int32_t>::min();
  }
  if (rounded > highest) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(rounded);
}
