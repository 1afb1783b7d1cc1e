#pragma once

#include "dialog/toolkit/control.h"
#include "dialog/toolkit/window_subclass.h"

#include <functional>
#include <string>
#include <string_view>

// A drop-down combo box with an edit field. Positions count from 0; -1 is no item.
//
// Click runs when the user chooses an item (mouse or keyboard) and when code sets ListIndex,
// before that setting returns; by then Text is the chosen item's text. Writing Text or adding
// items from code raises nothing.
//
// KeyPress(KeyAscii) runs for a character typed into the edit field, before the field takes it;
// a handler that sets KeyAscii to 0 drops it. The Enter that closes the opened list belongs to the
// list and raises nothing.
//
// LostFocus runs when the focus moves from the box to another window of its form, once the box
// has let it go; not when another window (a message box, another program's) takes it meanwhile.
class ComboBox : public Control {
public:
  enum class Order { AsAdded, Sorted };

  std::function<void()> Click;
  std::function<void(int &KeyAscii)> KeyPress;
  std::function<void()> LostFocus;

  void Create(ControlParent &parent, const ControlPlace &place, Order order);

  // Adds an item; a sorted combo puts it in its place. NewIndex gives where it went.
  void AddItem(std::wstring_view text);
  int NewIndex() const noexcept { return newIndex_; }
  int ListCount() const;
  std::wstring List(int position) const;
  LPARAM ItemData(int position) const;
  void SetItemData(int position, LPARAM data) const;
  int ListIndex() const;
  void SetListIndex(int position);
  // Opens the list under the box, as F4 or a click on its arrow does; raises nothing.
  void ShowList() const;
  std::wstring Text() const { return WindowText(); }
  void SetText(std::wstring_view text) const { SetWindowTextOf(text); }

  // The edit field, which has the focus while the box has it, is named as the box is.
  void SetAccessibleLabel(std::wstring_view name, std::wstring_view shortcut) override;

  LRESULT OnCommand(WORD code) override;
  void FollowDpi() override;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  void MatchDesignHeight(int pixelHeight) const;
  bool IsOnItsForm(HWND window) const;
  LRESULT EditFieldMessage(UINT message, WPARAM wParam, LPARAM lParam);

  int newIndex_ = -1;
  AccessibleLabel editFieldLabel_;
  WindowSubclass editField_;
  bool enterClosesList_ = false;
};
