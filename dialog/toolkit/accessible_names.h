#pragma once

#include "win/com_ptr.h"

#include <windows.h>

#include <oleacc.h>

#include <optional>
#include <string>
#include <string_view>

class LabelledAccessible;

// The name and keyboard shortcut that screen readers read for one window whose own text does not
// say what it is (a box, whose name is the label beside it, wherever the label stands in the
// window order). The system's annotation service carries them where it has one; where it has
// none, or refuses them, the window answers WM_GETOBJECT with an object of its own that gives
// them and leaves every other question to the system's object for the window. Either is undone
// with Clear, which the window's WM_DESTROY calls, or with this object.
class AccessibleLabel {
public:
  AccessibleLabel();
  ~AccessibleLabel();
  AccessibleLabel(const AccessibleLabel &) = delete;
  AccessibleLabel &operator=(const AccessibleLabel &) = delete;

  // Gives the window its name and shortcut ("Alt+N"; empty for none); replaces those given before.
  void Set(HWND window, std::wstring_view name, std::wstring_view shortcut);
  // For the window's WM_GETOBJECT: the reply when the window answers itself, or nothing to leave
  // the question to the system.
  std::optional<LRESULT> AnswerGetObject(WPARAM wParam, LPARAM lParam);
  // The window is going: its annotations are removed, and an object handed out answers nothing
  // more (and lets go of every client in other processes).
  void Clear() noexcept;

private:
  bool Annotate();

  HWND window_ = nullptr;
  std::wstring name_;
  std::wstring shortcut_;
  ComPtr<IAccPropServices> annotations_; // held while the window carries annotations
  ComPtr<LabelledAccessible> served_;
};

// The access key of a caption: the character after its first single "&" ("&&" stands for an "&"
// shown), upper-cased; 0 for none.
wchar_t AccessKeyOf(std::wstring_view caption);
// The caption as shown and read, without its access key's "&" (and with "&&" as one "&").
std::wstring WithoutAccessKeyMark(std::wstring_view caption);
// The shortcut of an access key as screen readers announce it: "Alt+I".
std::wstring AccessKeyShortcut(wchar_t key);
