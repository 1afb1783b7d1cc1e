#include "dialog/toolkit/label_width_meter.h"

#include <algorithm>
#include <climits>

namespace {
constexpr wchar_t kCommonCharacters = 0x300;

wchar_t CaseOf(wchar_t character, bool upper) {
  auto *mapped = reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(character));
  return static_cast<wchar_t>(reinterpret_cast<ULONG_PTR>(upper ? CharUpperW(mapped) : CharLowerW(mapped)));
}
} // namespace

LabelWidthMeter::LabelWidthMeter(HFONT font)
    : dc_(CreateCompatibleDC(nullptr)), font_(SelectInto(dc_.get(), font)), common_(kCommonCharacters, 0) {
  if (!GetCharWidth32W(dc_.get(), 0, kCommonCharacters - 1, common_.data())) {
    for (wchar_t character = 0; character < kCommonCharacters; ++character) {
      SIZE extent{};
      GetTextExtentPoint32W(dc_.get(), &character, 1, &extent);
      common_[character] = extent.cx;
    }
  }
  anyCase_.resize(kCommonCharacters);
  for (wchar_t character = 0; character < kCommonCharacters; ++character)
    anyCase_[character] = std::max(
        {common_[character], CharacterWidth(CaseOf(character, true)), CharacterWidth(CaseOf(character, false))});
}

int LabelWidthMeter::WidestSpelling(std::wstring_view text) const {
  int width = 0;
  for (const wchar_t character : text) {
    if (character >= kCommonCharacters)
      return INT_MAX;
    width += anyCase_[character];
  }
  return width;
}

int LabelWidthMeter::CharacterWidth(wchar_t character) {
  if (character < kCommonCharacters)
    return common_[character];
  const auto known = others_.find(character);
  if (known != others_.end())
    return known->second;
  SIZE extent{};
  GetTextExtentPoint32W(dc_.get(), &character, 1, &extent);
  others_.emplace(character, extent.cx);
  return extent.cx;
}

int LabelWidthMeter::Width(std::wstring_view text) {
  int width = 0;
  for (const wchar_t character : text)
    width += CharacterWidth(character);
  return width;
}
