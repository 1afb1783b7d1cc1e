// The form's unload, for each of its causes (code, the close box, a window destroyed by other
// code), and the end of its window: at once, once the running handlers have returned, or by the
// modal show's loop.
#include "dialog/toolkit/busy_spell.h"
#include "dialog/toolkit/event_scope.h"
#include "dialog/toolkit/form.h"
#include "win/scope_exit.h"

namespace {
// Destroys a window that was unloaded from inside a handler, once the handler has returned.
constexpr UINT kDestroyWhenIdle = WM_APP + 0x4E44;
} // namespace

bool Form::UnloadWindow() {
  const auto keepAlive = KeepAlive();
  return RunUnload(UnloadCause::FromCode);
}

bool Form::RunUnload(UnloadCause unloadMode) {
  windowThread_.Check();
  // Busy work holds the form: a close that comes meanwhile waits for it (held_input.h), and an
  // unload from code is refused.
  if (state_ != FormState::Loaded || BusySpell::Running())
    return false;
  state_ = FormState::Unloading;
  // A handler that cancels (or fails) leaves the form loaded.
  const ScopeExit backToLoaded([this] {
    if (state_ == FormState::Unloading)
      state_ = FormState::Loaded;
  });
  int cancel = 0;
  RaiseEvent(QueryUnload, cancel, unloadMode);
  if (cancel != 0)
    return false;
  RaiseEvent(Unload, cancel);
  if (cancel != 0)
    return false;
  state_ = FormState::Unloaded;
  if (modalShowRunning_) {
    // Wakes the modal loop, which ends and destroys the window.
    PostMessageW(window_, WM_NULL, 0, 0);
  } else if (EventScope::HandlerRunning()) {
    ShowWindow(window_, SW_HIDE);
    PostMessageW(window_, kDestroyWhenIdle, 0, 0);
  } else {
    DestroyWindowNow();
  }
  return true;
}

void Form::UnloadForDestroyedWindow() noexcept {
  state_ = FormState::Unloading;
  try {
    int cancel = 0;
    RaiseEvent(QueryUnload, cancel, UnloadCause::WindowDestroyed);
    cancel = 0; // the window goes whatever the handler says
    RaiseEvent(Unload, cancel);
  } catch (...) {
    RecordFailure(std::current_exception());
  }
  state_ = FormState::Unloaded;
  if (modalShowRunning_) {
    // The window takes no more messages: the thread's queue wakes the modal loop.
    PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
  }
}

void Form::DestroyWindowNow() {
  if (window_ != nullptr)
    DestroyWindow(window_);
}

std::optional<LRESULT> Form::HandleUnloadMessage(UINT message) {
  if (message == kDestroyWhenIdle) {
    if (state_ == FormState::Unloaded)
      DestroyWindowNow();
    return 0;
  }
  // The form's own unload has left Loaded before it destroys the window: here other code destroys it.
  if (message == WM_DESTROY && state_ == FormState::Loaded) {
    if (BusySpell::Running()) {
      // Destroyed by code that a look of busy work runs (a host's window procedure): the work
      // stops at its next look, and the unload's handlers run once it has let go.
      state_ = FormState::Unloading;
      BusySpell::Abandon();
      BusySpell::WhenOver([this, keepAlive = KeepAlive()] { UnloadForDestroyedWindow(); });
    } else {
      UnloadForDestroyedWindow();
    }
  }
  return std::nullopt;
}
