#pragma once

#include "dialog/toolkit/control.h"
#include "dialog/toolkit/ole_color.h"
#include "dialog/toolkit/std_picture.h"

#include <functional>
#include <optional>
#include <string_view>

// A push button in graphical style: its picture centred on the face, no caption. Space and
// Enter press it while it has the focus, as they press any push button. With a mask colour the
// picture's field of that colour is not drawn: the button's own face shows there, whatever face
// the system or its theme gives buttons.
class PictureButton : public Control {
public:
  std::function<void()> Click;

  // The form's tooltip lets go of the button's window.
  ~PictureButton() override;

  void Create(ControlParent &parent, const ControlPlace &place);
  // The picture as it was given, whole.
  const StdPicture &Picture() const noexcept { return picture_; }
  void SetPicture(StdPicture picture);
  // Takes effect from the next SetPicture.
  void SetMaskColor(OleColor color) { maskColor_ = color; }
  // What the button does, in words: its tooltip (a tool of the form's tooltip window), and its
  // name for screen readers (the window text, which a button that shows a picture does not draw).
  void SetToolTipText(std::wstring_view text);

  LRESULT OnCommand(WORD code) override;

protected:
  // NOLINTNEXTLINE(bugprone-exception-escape): runs inside the subclass's RunGuarded, which records a handler's failure
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  StdPicture picture_;
  UniqueIcon shown_; // the picture with its field clear, kept while the button shows it
  std::optional<OleColor> maskColor_;
};

// A check box in graphical style: a button with its caption on the face that looks pressed while
// its value is 1. Every change of the value raises Click within the change, whether the user
// pressed the button or code set the value. An "&" in the caption marks its access key, which
// presses it as a click does.
class CheckBox : public Control {
public:
  std::function<void()> Click;

  void Create(ControlParent &parent, const ControlPlace &place, std::wstring_view caption);
  int Value() const;
  void SetValue(int value);

  wchar_t AccessKey() const override;
  void PressAccessKey() override;

  LRESULT OnCommand(WORD code) override;
};
