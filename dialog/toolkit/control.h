#pragma once

#include "dialog/toolkit/accessible_names.h"
#include "dialog/toolkit/failure_sink.h"
#include "dialog/toolkit/tool_tip.h"
#include "dialog/toolkit/window_subclass.h"
#include "dialog/toolkit/window_text.h"

#include <windows.h>

#include <string>
#include <string_view>

class Control;

// A control's place on its form: left and top edges from the client area's top-left corner,
// width and height, all in twips.
struct ControlPlace {
  int left;
  int top;
  int width;
  int height;
};

// What a control needs of the window it is created on (a form): the parent window, a place in
// its tab order, from which the control id follows, and a sink for its handlers' failures.
class ControlParent : public FailureSink {
public:
  virtual HWND ParentWindow() const noexcept = 0;
  // Puts the control last in the tab order; returns its control id.
  virtual int Adopt(Control &control) = 0;
  // The control is going: the parent no longer reaches it.
  virtual void Forget(const Control &control) noexcept = 0;
  // The DPI the parent lays its controls out at, and the font they show their texts in.
  virtual int Dpi() const noexcept = 0;
  virtual HFONT Font() const noexcept = 0;
  // The parent's one tooltip window, whose tools its controls' tips are.
  virtual ToolTip &ToolTips() noexcept = 0;

protected:
  ~ControlParent() = default;
};

// The part every control shares: its child window on a parent, the parent's notifications routed
// to it, and the window's own messages, which pass through WindowProc first.
class Control {
public:
  Control() = default;
  virtual ~Control();
  Control(const Control &) = delete;
  Control &operator=(const Control &) = delete;

  // The control's window; null before it is created and once it is destroyed.
  HWND hWnd() const noexcept { return window_.Window(); }
  // The id the parent gave the window (its WM_COMMAND and WM_NOTIFY carry it); 0 before.
  int Id() const noexcept { return id_; }
  void SetFocus() const;

  // What screen readers read for a control whose window text does not say what it is (a box):
  // its name and the shortcut that reaches it ("Alt+N", or empty).
  virtual void SetAccessibleLabel(std::wstring_view name, std::wstring_view shortcut);

  // The control's access key (upper case), 0 for none, and what pressing it does: the form routes
  // the key to the control whose key it is, wherever it stands in the tab order.
  virtual wchar_t AccessKey() const { return L'\0'; }
  virtual void PressAccessKey() {}

  // Called by the parent when its DPI has changed: the control takes its place and its font at
  // the new DPI, keeping what it shows.
  virtual void FollowDpi();

  // Called by the parent for WM_COMMAND and WM_NOTIFY from this control. Returns the reply.
  virtual LRESULT OnCommand(WORD /*code*/) { return 0; }
  virtual LRESULT OnNotify(const NMHDR & /*header*/) { return 0; }

protected:
  // Creates the child window at its place on the parent, next in the parent's tab order.
  void CreateWindowOn(ControlParent &parent, const wchar_t *className, std::wstring_view text, DWORD style,
                      DWORD extendedStyle, const ControlPlace &place, int pixelHeight = -1);
  ControlParent *Parent() const noexcept { return parent_; }
  // The place as designed, and its size across and down in pixels at the parent's DPI.
  const ControlPlace &Place() const noexcept { return place_; }
  int PixelsAtDpi(double twips) const;
  // Moves and sizes the window to its place at the parent's DPI, with the height given in pixels.
  void MoveToPlace(int pixelHeight) const;

  // Every message of the window comes here first; CallNext gives it the window's own handling.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) { return CallNext(message, wParam, lParam); }
  LRESULT CallNext(UINT message, WPARAM wParam, LPARAM lParam) const {
    return window_.CallNext(message, wParam, lParam);
  }

  std::wstring WindowText() const { return WindowTextOf(hWnd()); }
  void SetWindowTextOf(std::wstring_view text) const;

private:
  LRESULT ControlMessage(UINT message, WPARAM wParam, LPARAM lParam);

  ControlParent *parent_ = nullptr;
  AccessibleLabel accessibleLabel_; // before window_: the subclass goes first
  ControlPlace place_{};
  int id_ = 0;
  WindowSubclass window_;
};
