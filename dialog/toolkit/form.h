#pragma once

#include "dialog/toolkit/control.h"
#include "dialog/toolkit/form_class.h"
#include "dialog/toolkit/key_events.h"
#include "dialog/toolkit/modal_loop.h"
#include "win/thread_check.h"
#include "win/unique_handle.h"

#include <windows.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// How a form is drawn up: its caption and the size of its client area in twips. Every form of
// the toolkit has a fixed single border, a close box and no minimise or maximise box.
struct FormDesign {
  std::wstring caption;
  int clientWidth;
  int clientHeight;
};

// Why a form unloads, as QueryUnload is told, by the component model's numbers for the causes.
enum class UnloadCause : int {
  FromControlMenu = 0, // the close box, the control menu, Alt+F4
  FromCode = 1,
  // A quit message (WM_QUIT) reached the modal loop: the program is closing, from outside the
  // form, as the model's number for a close by the task list says. The unload cannot be cancelled.
  ProgramQuits = 3,
  // Other code destroyed the window (a host tearing down its windows, or an owner that closes);
  // the unload cannot be cancelled then.
  WindowDestroyed = 5,
};

// Where a form stands in its life. Loading makes the window and its controls and raises Load; an
// unload raises QueryUnload and Unload, and a cancelled one goes back to Loaded. The window of an
// unloaded form is gone, or goes once the running handlers have returned.
enum class FormState { Unloaded, Loaded, Unloading };

// The mouse pointers a form shows over its window, by the component model's numbers for them.
enum class PointerShape : int { Default = 0, Hourglass = 11 };

// A top-level window with its controls. Loading creates the window and its controls (hidden)
// and raises Load; the modal show loads when needed, shows the window and runs its own message
// loop until the form unloads. An unload raises QueryUnload and then Unload within the call
// that asks for it; the window itself is destroyed once no handler is running any more. A
// window that other code destroys unloads the form with it and ends its modal show.
//
// A form handed around in a std::shared_ptr stays alive while its handlers run, even when one
// of them drops the last outside reference.
class Form : public ControlParent, public ModalWindow, public std::enable_shared_from_this<Form> {
public:
  explicit Form(FormDesign design);
  virtual ~Form();
  Form(const Form &) = delete;
  Form &operator=(const Form &) = delete;

  std::function<void()> Load;
  std::function<void(int &Cancel, UnloadCause UnloadMode)> QueryUnload;
  std::function<void(int &Cancel)> Unload;
  // With KeyPreview set, KeyDown(KeyCode, Shift) sees every key pressed in the window during the
  // modal show before the control with the focus does; a handler that sets KeyCode to 0 takes
  // the key, and the control sees neither it nor the character it types. Tab stays the form's.
  bool KeyPreview = false;
  std::function<void(int &KeyCode, ShiftState Shift)> KeyDown;

  // Creates the window and its controls and raises Load; does nothing when loaded.
  void LoadWindow();
  // Shows the form modally: every other enabled window of this thread, and the owner, are
  // disabled until the form has unloaded. An owner (a top-level window, or none) keeps the form
  // in front of it and off the taskbar. Rethrows a failure of a handler that ran inside.
  void ShowModal(HWND owner = nullptr);
  // Unloads from code (UnloadMode 1). False when a handler cancelled or nothing was loaded.
  bool UnloadWindow();
  bool IsLoaded() const noexcept { return state_ != FormState::Unloaded; }

  // Moves the window's top-left corner, in twips from the screen's top-left; the size stays.
  void Move(int left, int top) const;
  // Moves the window just inside the work area of its nearest monitor when part of it lies
  // outside, so that a modal form can always be seen and reached; leaves it where it is otherwise.
  void KeepInWorkArea() const;
  std::wstring Caption() const;
  void SetCaption(std::wstring_view caption);
  HWND hWnd() const noexcept override { return window_; }
  PointerShape MousePointer() const noexcept { return mousePointer_; }
  void SetMousePointer(PointerShape pointer);

  // The controls in tab order, which is the order in which they were created; their ids count
  // up from 100 in that order, above IDOK and IDCANCEL, so that no control answers to the Enter
  // and Escape that the system's dialog navigation turns into those two.
  const std::vector<Control *> &TabOrder() const noexcept { return tabOrder_; }
  // The control that has the focus, or had it when another window was activated; null when the
  // form itself has it.
  Control *ActiveControl() const;

  // ModalWindow, for the modal loop. PreviewKey raises KeyDown for a key pressed in the window,
  // and takes the access keys' characters to their controls (TakeAccessKey); it is true when a
  // handler or a control took the key (or failed). ReturnFocus, before the dialog
  // navigation moves the focus on from where it is, gives the focus back to the control that had
  // it when another window took it meanwhile.
  bool PreviewKey(const MSG &message) override;
  void ReturnFocus() override;

  // ControlParent, for the controls and the toolkit's handlers.
  HWND ParentWindow() const noexcept override { return window_; }
  int Adopt(Control &control) override;
  void Forget(const Control &control) noexcept override;
  std::shared_ptr<const void> KeepAlive() noexcept override { return weak_from_this().lock(); }
  void RecordFailure(std::exception_ptr failure) noexcept override;
  // The form's DPI: the system's, or for a window that follows its monitor (form_dpi.cpp) the
  // monitor's; the font is the system's dialog font at that DPI.
  int Dpi() const noexcept override { return dpi_; }
  HFONT Font() const noexcept override;
  ToolTip &ToolTips() noexcept override { return toolTips_; }

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

protected:
  // Runs when loading starts, before the window is made: work that can go on meanwhile on
  // another thread starts here. No event is raised, and no window exists yet.
  virtual void BeforeWindow() {}
  // Creates the controls, in tab order; the window exists and is still hidden.
  virtual void CreateControls() {}
  // The form has taken a new DPI and its size there: what it shows besides its controls' places
  // and fonts (pictures) is taken for the new DPI here, before the controls follow.
  virtual void DpiChanged() {}

private:
  // The character of an access key (Alt and the letter, or the letter alone where the focus takes
  // no characters, on a button say) goes to the control whose key it is, which acts on it,
  // before the dialog navigation sees it. True when a control took it (or failed).
  bool TakeAccessKey(const MSG &message);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // form_unload.cpp: the unload for each cause, and the window's end.
  bool RunUnload(UnloadCause unloadMode);
  void UnloadForDestroyedWindow() noexcept;
  void DestroyWindowNow();
  std::optional<LRESULT> HandleUnloadMessage(UINT message);
  void FocusFirstControl();
  void ShowPointer() const;
  // The control of the form that sent a WM_COMMAND or WM_NOTIFY, or null.
  Control *Sender(HWND window, UINT_PTR id) const;
  // form_dpi.cpp: a DPI of the form's own, for a window that follows its monitor.
  RECT WindowRectAt(int dpi) const;
  void TakeMonitorDpi();
  std::optional<LRESULT> HandleDpiMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void LayOutAtDpi(int dpi, const RECT &suggested);

  FormDesign design_;
  // The thread that made the form: its window, its loop and its handlers are that thread's.
  ThreadCheck windowThread_;
  HWND window_ = nullptr;
  HWND owner_ = nullptr;
  FormState state_ = FormState::Unloaded;
  // Apart from the state: the modal show's loop goes on for a moment after the unload.
  bool modalShowRunning_ = false;
  bool destroying_ = false;             // the form's destructor runs: its window's messages are not its own
  DWORD recordRefused_ = ERROR_SUCCESS; // why the window being made could not keep the form's address
  PointerShape mousePointer_ = PointerShape::Default;
  HWND focusBeforeDeactivation_ = nullptr;
  std::vector<Control *> tabOrder_;
  int nextControlId_ = 0;
  std::exception_ptr failure_;
  int dpi_ = 96;
  UniqueFont font_;  // the dialog font at the form's DPI where that is not the system's
  ToolTip toolTips_; // the controls' tips, in one tooltip window
};

// Registers the form's window class, and the common controls' (which may then be made in the
// toolkit's activation context), with ThisModule(). Safe to call any number of times, from any
// thread; a form calls it before it creates its window.
void RegisterFormClass();

// Removes the class again, for the component's unloading, when no other thread uses the toolkit
// any more. No form window may remain.
void UnregisterFormClass();
