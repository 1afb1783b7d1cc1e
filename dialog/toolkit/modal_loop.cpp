#include "dialog/toolkit/modal_loop.h"

#include "dialog/toolkit/held_input.h"
#include "win/hresult.h"

#include <algorithm>
#include <new>

namespace {

struct Collection {
  HWND modalWindow = nullptr;
  std::vector<HWND> *windows = nullptr;
  bool complete = true; // false: no memory for one of them
};

// Called by the system, so nothing is thrown through it: a window that finds no room ends the
// enumeration, and the caller throws.
BOOL CALLBACK CollectEnabledWindow(HWND window, LPARAM context) {
  auto *collected = reinterpret_cast<Collection *>(context);
  if (window != collected->modalWindow && IsWindowVisible(window) && IsWindowEnabled(window)) {
    try {
      collected->windows->push_back(window);
    } catch (const std::bad_alloc &) {
      collected->complete = false;
      return FALSE;
    }
  }
  return TRUE;
}

// A Tab for the dialog navigation: on a window of the modal window's that does not take Tab itself.
bool IsTabForNavigation(HWND modalWindow, const MSG &message) {
  if (message.message != WM_KEYDOWN || message.wParam != VK_TAB)
    return false;
  if (message.hwnd != modalWindow && !IsChild(modalWindow, message.hwnd))
    return false;
  const LRESULT wants = SendMessageW(message.hwnd, WM_GETDLGCODE, message.wParam, reinterpret_cast<LPARAM>(&message));
  return (wants & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) == 0;
}

} // namespace

OtherWindowsDisabled::OtherWindowsDisabled(HWND modalWindow, HWND owner) {
  Collection context{modalWindow, &disabled_};
  EnumThreadWindows(GetCurrentThreadId(), CollectEnabledWindow, reinterpret_cast<LPARAM>(&context));
  if (!context.complete)
    throw std::bad_alloc();
  if (owner != nullptr && IsWindowEnabled(owner) &&
      std::find(disabled_.begin(), disabled_.end(), owner) == disabled_.end())
    disabled_.push_back(owner);
  for (HWND window : disabled_)
    EnableWindow(window, FALSE);
}

OtherWindowsDisabled::~OtherWindowsDisabled() {
  for (HWND window : disabled_) {
    if (IsWindow(window))
      EnableWindow(window, TRUE);
  }
}

namespace {
// One message of the loop, as the loop handles every message it gets.
void HandleLoopMessage(ModalWindow &window, MSG &message) {
  // Tab stays the navigation's: the preview does not see it. The navigation goes on from the
  // thread's focus, which another program's window may have taken since the key was sent.
  if (IsTabForNavigation(window.hWnd(), message))
    window.ReturnFocus();
  else if (window.PreviewKey(message))
    return;
  // The system's dialog navigation: Tab and Shift+Tab go through the tab order, and an Enter or
  // Escape that the focused control does not take becomes IDOK or IDCANCEL, which the window
  // has no button for. It handles every other message of the window and its controls as the loop would.
  if (IsDialogMessageW(window.hWnd(), &message))
    return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}
} // namespace

std::optional<int> RunModalLoop(ModalWindow &window, const std::function<bool()> &done) {
  MSG message;
  while (!done()) {
    // Input that waited for busy work comes first: it came before anything still queued.
    if (std::optional<HeldInput::Message> held = HeldInput::Take()) {
      const HeldKeyboardState keys(*held);
      HandleLoopMessage(window, held->message);
      // The character a held key types comes with it, before the input held after it.
      while (PeekMessageW(&message, held->message.hwnd, WM_CHAR, WM_DEADCHAR, PM_REMOVE) ||
             PeekMessageW(&message, held->message.hwnd, WM_SYSCHAR, WM_SYSDEADCHAR, PM_REMOVE))
        HandleLoopMessage(window, message);
      continue;
    }
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0)
      return static_cast<int>(message.wParam);
    CheckWin32(got != -1, "GetMessageW");
    HandleLoopMessage(window, message);
  }
  return std::nullopt;
}
