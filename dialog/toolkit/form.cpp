#include "dialog/toolkit/form.h"

#include "dialog/toolkit/event_scope.h"
#include "dialog/toolkit/held_input.h"
#include "dialog/toolkit/modal_loop.h"
#include "dialog/toolkit/monitor_dpi.h"
#include "dialog/toolkit/toolkit_module.h"
#include "dialog/toolkit/twips.h"
#include "dialog/toolkit/window_text.h"
#include "dialog/toolkit/window_values.h"
#include "win/hresult.h"
#include "win/module.h"

#include <algorithm>
#include <optional>

namespace {

constexpr DWORD kFixedSingleStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kFormExtendedStyle = WS_EX_CONTROLPARENT;
constexpr int kFirstControlId = 100;

// The control holding the focus window: the control itself or a part of it (a combo's edit).
Control *ControlHolding(HWND focus, const std::vector<Control *> &controls) {
  for (Control *control : controls) {
    if (control->hWnd() != nullptr && (control->hWnd() == focus || IsChild(control->hWnd(), focus)))
      return control;
  }
  return nullptr;
}

} // namespace

namespace {
// Runs once per process (per load of the module), whichever thread opens the first form: two
// threads that show their first dialogs together must not both try to register.
BOOL CALLBACK RegisterFormClassOnce(PINIT_ONCE, PVOID, PVOID *) {
  if (!PrepareCommonControls())
    return FALSE;
  WNDCLASSEXW formClass{};
  formClass.cbSize = sizeof(formClass);
  formClass.lpfnWndProc = Form::WindowProc;
  formClass.hInstance = ThisModule();
  formClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  formClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  formClass.lpszClassName = kFormClassName;
  // A class that is already there (registered by an earlier load that could not remove it) is the
  // same class: the name is the component's own.
  return RegisterClassExW(&formClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

INIT_ONCE formClassRegistered = INIT_ONCE_STATIC_INIT;
} // namespace

void RegisterFormClass() {
  CheckWin32(InitOnceExecuteOnce(&formClassRegistered, RegisterFormClassOnce, nullptr, nullptr) != FALSE,
             "RegisterClassExW");
}

void UnregisterFormClass() {
  UnregisterClassW(kFormClassName, ThisModule());
  formClassRegistered = INIT_ONCE_STATIC_INIT;
}

Form::Form(FormDesign design) : design_(std::move(design)) {}

Form::~Form() {
  if (window_ != nullptr) {
    // The controls are gone already (they belong to the derived form); their windows go now,
    // and no message reaches the form meanwhile, whether or not the window lets go of it.
    destroying_ = true;
    TrySetWindowValue(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

void Form::LoadWindow() {
  windowThread_.Check();
  if (state_ != FormState::Unloaded)
    return;
  const ToolkitControlsScope controls;
  BeforeWindow();
  RegisterFormClass();
  dpi_ = LogicalDpi();
  font_.reset();
  const RECT outer = WindowRectAround(
      RECT{0, 0, TwipsToPixelsAt(design_.clientWidth, dpi_), TwipsToPixelsAt(design_.clientHeight, dpi_)},
      kFixedSingleStyle, kFormExtendedStyle, dpi_);
  recordRefused_ = ERROR_SUCCESS;
  window_ = CreateWindowExW(kFormExtendedStyle, kFormClassName, design_.caption.c_str(), kFixedSingleStyle,
                            CW_USEDEFAULT, CW_USEDEFAULT, outer.right - outer.left, outer.bottom - outer.top, owner_,
                            nullptr, ThisModule(), this);
  if (window_ == nullptr && recordRefused_ != ERROR_SUCCESS) {
    SetLastError(recordRefused_);
    CheckWin32(false, "SetWindowLongPtrW");
  }
  CheckWin32(window_ != nullptr, "CreateWindowExW");
  TakeMonitorDpi();
  tabOrder_.clear();
  nextControlId_ = kFirstControlId;
  try {
    CreateControls();
    state_ = FormState::Loaded;
    RaiseEvent(Load);
  } catch (...) {
    state_ = FormState::Unloaded;
    DestroyWindowNow();
    throw;
  }
}

void Form::ShowModal(HWND owner) {
  windowThread_.Check();
  const auto keepAlive = KeepAlive();
  if (modalShowRunning_)
    return;
  owner_ = owner;
  // The controls and boxes that handlers make while the form is open come from the same library.
  const ToolkitControlsScope controls;
  LoadWindow();
  if (state_ == FormState::Unloaded)
    return;
  // A form loaded before takes its owner now (the owner is a creation setting otherwise).
  if (GetWindow(window_, GW_OWNER) != owner_)
    SetWindowValue(window_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner_));
  const HWND activeBefore = GetActiveWindow();
  std::optional<int> quitCode;
  {
    const OtherWindowsDisabled othersDisabled(window_, owner_);
    modalShowRunning_ = true;
    // As a dialog does: the access keys' underlines show or wait for the keyboard as the system's
    // setting and the last input say.
    SendMessageW(window_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_INITIALIZE, UISF_HIDEACCEL), 0);
    ShowWindow(window_, SW_SHOWNORMAL);
    SetForegroundWindow(window_);
    FocusFirstControl();
    try {
      quitCode = RunModalLoop(*this, [this] { return state_ == FormState::Unloaded || failure_ != nullptr; });
    } catch (...) {
      // The queue could not be read: the show ends with that failure, as with a handler's.
      RecordFailure(std::current_exception());
    }
    if (state_ != FormState::Unloaded && failure_ == nullptr) {
      // The loop ended without an unload: a quit message, which the form's owner's loop gets
      // again once the form has gone.
      RunUnload(UnloadCause::ProgramQuits);
    }
    modalShowRunning_ = false;
    state_ = FormState::Unloaded;
  }
  // The window active before takes the activation back while the form is still there, as a
  // dialog's end does: destroying the active window would hand it to whichever window the system
  // (under Wine, the X server's focus) picks next.
  const bool giveBack = activeBefore != nullptr && IsWindow(activeBefore);
  if (giveBack)
    SetActiveWindow(activeBefore);
  DestroyWindowNow();
  if (giveBack && GetActiveWindow() != activeBefore)
    SetActiveWindow(activeBefore);
  if (quitCode)
    PostQuitMessage(*quitCode);
  if (const std::exception_ptr failure = std::exchange(failure_, nullptr))
    std::rethrow_exception(failure);
}

void Form::Move(int left, int top) const {
  SetWindowPos(window_, nullptr, TwipsToPixelsX(left), TwipsToPixelsY(top), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {
// The start of a span of `size` that lies within [low, high): as near to `start` as it can be,
// and at low when the span is longer than the room.
LONG WithinRange(LONG start, LONG size, LONG low, LONG high) {
  if (start + size > high)
    start = high - size;
  return start < low ? low : start;
}
} // namespace

void Form::KeepInWorkArea() const {
  RECT window{};
  if (window_ == nullptr || !GetWindowRect(window_, &window))
    return;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (!GetMonitorInfoW(MonitorFromRect(&window, MONITOR_DEFAULTTONEAREST), &monitor))
    return;
  const RECT &work = monitor.rcWork;
  const LONG left = WithinRange(window.left, window.right - window.left, work.left, work.right);
  const LONG top = WithinRange(window.top, window.bottom - window.top, work.top, work.bottom);
  if (left != window.left || top != window.top)
    SetWindowPos(window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::wstring Form::Caption() const { return window_ != nullptr ? WindowTextOf(window_) : design_.caption; }

void Form::SetCaption(std::wstring_view caption) {
  design_.caption = caption;
  if (window_ != nullptr)
    SetTextOf(window_, design_.caption);
}

void Form::SetMousePointer(PointerShape pointer) {
  mousePointer_ = pointer;
  // The pointer changes at once, without waiting for the mouse to move: a listing runs without
  // handling messages.
  POINT cursor;
  RECT frame;
  if (window_ != nullptr && GetCursorPos(&cursor) && GetWindowRect(window_, &frame) && PtInRect(&frame, cursor))
    ShowPointer();
}

void Form::ShowPointer() const {
  SetCursor(LoadCursorW(nullptr, mousePointer_ == PointerShape::Hourglass ? IDC_WAIT : IDC_ARROW));
}

void Form::FocusFirstControl() {
  const HWND first = GetNextDlgTabItem(window_, nullptr, FALSE);
  if (first == nullptr)
    return;
  // Remembered as well: if another program's window is active, the form gets it when activated.
  focusBeforeDeactivation_ = first;
  ::SetFocus(first);
}

Control *Form::ActiveControl() const {
  // While another program's window is active this thread has no focus; the form goes on from
  // the control that had it.
  HWND focus = GetFocus();
  if (focus == nullptr || (focus != window_ && !IsChild(window_, focus)))
    focus = focusBeforeDeactivation_;
  return ControlHolding(focus, tabOrder_);
}

void Form::ReturnFocus() {
  const HWND focus = GetFocus();
  if (focus != nullptr && (focus == window_ || IsChild(window_, focus)))
    return;
  if (focusBeforeDeactivation_ != nullptr && IsWindow(focusBeforeDeactivation_) &&
      IsChild(window_, focusBeforeDeactivation_))
    ::SetFocus(focusBeforeDeactivation_);
}

int Form::Adopt(Control &control) {
  if (std::find(tabOrder_.begin(), tabOrder_.end(), &control) == tabOrder_.end())
    tabOrder_.push_back(&control);
  return nextControlId_++;
}

void Form::Forget(const Control &control) noexcept {
  tabOrder_.erase(std::remove(tabOrder_.begin(), tabOrder_.end(), &control), tabOrder_.end());
}

Control *Form::Sender(HWND window, UINT_PTR id) const {
  // The id as well: the dialog navigation sends IDOK for Enter with the focused control's window.
  for (Control *control : tabOrder_) {
    if (control->hWnd() == window && window != nullptr && static_cast<UINT_PTR>(control->Id()) == id)
      return control;
  }
  return nullptr;
}

void Form::RecordFailure(std::exception_ptr failure) noexcept {
  if (failure_ == nullptr)
    failure_ = failure;
  if (modalShowRunning_ && window_ != nullptr)
    PostMessageW(window_, WM_NULL, 0, 0);
}

LRESULT CALLBACK Form::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto *creating = static_cast<Form *>(reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
    // A window that cannot find its form would show and answer nothing of it: none is made.
    if (!TrySetWindowValue(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creating))) {
      creating->recordRefused_ = GetLastError();
      return FALSE;
    }
    creating->window_ = window;
  }
  auto *form = reinterpret_cast<Form *>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (form == nullptr || form->destroying_)
    return DefWindowProcW(window, message, wParam, lParam);
  if (HeldInput::HoldIfBusy(window, message, wParam, lParam))
    return 0;
  return RunGuarded(*form, [&] { return form->HandleMessage(message, wParam, lParam); }).value_or(0);
}

LRESULT Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (const std::optional<LRESULT> handled = HandleDpiMessage(message, wParam, lParam))
    return *handled;
  if (const std::optional<LRESULT> handled = HandleUnloadMessage(message))
    return *handled;
  switch (message) {
  case WM_COMMAND:
    if (Control *control = Sender(reinterpret_cast<HWND>(lParam), LOWORD(wParam)))
      return control->OnCommand(HIWORD(wParam));
    return 0; // Enter and Escape reach here as IDOK and IDCANCEL: the form has no button for them
  case WM_NOTIFY: {
    const auto *header = reinterpret_cast<const NMHDR *>(lParam);
    if (Control *control = Sender(header->hwndFrom, header->idFrom))
      return control->OnNotify(*header);
    break;
  }
  case WM_CLOSE:
    // The close box, the control menu and Alt+F4.
    RunUnload(UnloadCause::FromControlMenu);
    return 0;
  case WM_SETCURSOR:
    if (mousePointer_ == PointerShape::Hourglass) {
      ShowPointer();
      return TRUE;
    }
    break;
  case WM_ACTIVATE:
    // Like a dialog, the form gives the focus back to the control that had it.
    if (LOWORD(wParam) == WA_INACTIVE) {
      const HWND focus = GetFocus();
      if (focus != nullptr && IsChild(window_, focus))
        focusBeforeDeactivation_ = focus;
      else if (focus == window_)
        focusBeforeDeactivation_ = nullptr;
    } else if (focusBeforeDeactivation_ != nullptr && IsWindow(focusBeforeDeactivation_) &&
               IsChild(window_, focusBeforeDeactivation_)) {
      ::SetFocus(focusBeforeDeactivation_);
      return 0;
    }
    break;
  case WM_NCDESTROY:
    // The tooltip window went with the form, which owned it.
    toolTips_.Close();
    HeldInput::Forget(window_);
    TrySetWindowValue(window_, GWLP_USERDATA, 0); // the window takes no more messages
    window_ = nullptr;
    focusBeforeDeactivation_ = nullptr;
    break;
  default:
    break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}
