#include "dialog/toolkit/label_width_meter.h"

namespace {
constexpr wchar_t kCommonCharacters = 0x300;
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
