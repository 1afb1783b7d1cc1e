// The form's key preview, run by the modal loop before a key message reaches its window.
#include "dialog/toolkit/event_scope.h"
#include "dialog/toolkit/form.h"
#include "dialog/toolkit/key_events.h"

bool Form::PreviewKey(const MSG &message) {
  // Keys pressed with Alt come as system keys.
  if (!KeyPreview || (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) || window_ == nullptr)
    return false;
  if (message.hwnd != window_ && !IsChild(window_, message.hwnd))
    return false;
  int keyCode = static_cast<int>(message.wParam);
  // A failing handler takes the key.
  return RunGuarded(*this,
                    [&] {
                      RaiseEvent(KeyDown, keyCode, ShiftKeysOf(message.message, message.lParam));
                      return keyCode == 0;
                    })
      .value_or(true);
}
