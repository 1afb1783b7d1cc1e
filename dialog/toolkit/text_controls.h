#pragma once

#include "dialog/toolkit/control.h"
#include "dialog/toolkit/window_text.h"

#include <string>
#include <string_view>

// A one-line text box, for text of any length.
class TextBox : public Control {
public:
  void Create(ControlParent &parent, const ControlPlace &place);
  std::wstring Text() const { return WindowText(); }
  // Taken as it is, without a copy: the paths of a whole huge folder are hundreds of megabytes.
  void SetText(const std::wstring &text) const {
    if (hWnd() != nullptr)
      SetTextOf(hWnd(), text);
  }
};

// A label: text that wraps within its box and takes no focus. An "&" in its caption marks its
// access key, which the label shows underlined where the system shows keyboard cues ("&&" shows
// an "&").
class Label : public Control {
public:
  void Create(ControlParent &parent, const ControlPlace &place, std::wstring_view caption);
  // The label names the box: screen readers read the caption as the box's name, with the access
  // key as its shortcut, and the access key moves the focus to the box, wherever the label stands
  // in the tab order. The box belongs to the same form and lives as long as the label.
  void Names(Control &box);

  wchar_t AccessKey() const override;
  void PressAccessKey() override;

private:
  Control *box_ = nullptr;
};
