#pragma once

#include "dialog/toolkit/control.h"

#include <string>
#include <string_view>

// A one-line text box, for text of any length.
class TextBox : public Control {
public:
  void Create(ControlParent &parent, const ControlPlace &place);
  std::wstring Text() const { return WindowText(); }
  void SetText(std::wstring_view text) const { SetWindowTextOf(text); }
};

// A label: text that wraps within its box and takes no focus.
class Label : public Control {
public:
  void Create(ControlParent &parent, const ControlPlace &place, std::wstring_view caption);
};
