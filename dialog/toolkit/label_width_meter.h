#pragma once

#include "win/unique_handle.h"

#include <windows.h>

#include <string_view>
#include <unordered_map>
#include <vector>

// Measures one-line texts in a font from a table of character widths, so that the widest of
// 100,000 item labels is found in milliseconds. Kerning is left out; the list pads its columns.
class LabelWidthMeter {
public:
  explicit LabelWidthMeter(HFONT font);
  LabelWidthMeter(const LabelWidthMeter &) = delete;
  LabelWidthMeter &operator=(const LabelWidthMeter &) = delete;

  int Width(std::wstring_view text);
  // At least the width of the text however its letters are cased, so that a list need not
  // format a label that cannot be its widest; INT_MAX for a text with rarer characters.
  int WidestSpelling(std::wstring_view text) const;

private:
  int CharacterWidth(wchar_t character);

  UniqueDC dc_;
  SelectionRestore font_;
  std::vector<int> common_;  // widths of U+0000 to U+02FF, the characters of most names
  std::vector<int> anyCase_; // the same, each the widest of the character, its upper and its lower case
  std::unordered_map<wchar_t, int> others_;
};
