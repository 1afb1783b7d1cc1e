// The form's key preview, run by the modal loop before a key message reaches its window.
#include "dialog/toolkit/event_scope.h"
#include "dialog/toolkit/form.h"
#include "dialog/toolkit/key_events.h"

#include <exception>

bool Form::PreviewKey(const MSG &message) {
  // Keys pressed with Alt come as system keys.
  if (!KeyPreview || (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) || window_ == nullptr)
    return false;
  if (message.hwnd != window_ && !IsChild(window_, message.hwnd))
    return false;
  const auto keepAlive = KeepAlive();
  int keyCode = static_cast<int>(message.wParam);
  try {
    RaiseEvent(KeyDown, keyCode, ShiftKeysOf(message.message, message.lParam));
  } catch (...) {
    RecordFailure(std::current_exception());
    return true;
  }
  return keyCode == 0;
}
