#pragma once

#include <windows.h>

#include <array>
#include <optional>

// Input for the toolkit's forms that comes while a busy spell holds their events: it waits, in
// the order it came, and the modal loop handles it first once the spell is over, as if it came
// then. Input is a key (an access key included), a mouse button or wheel, a click asked of a
// button (BM_CLICK) or a close (WM_CLOSE: the close box, Alt+F4, the control menu, another
// program's close), for a form's window or one of its controls.
//
// Two roads lead input to a window during a spell, and both are held:
// - A loop that another handler runs meanwhile (a host's message box or modal loop, inside a
//   message that another thread sends): the input is taken as the loop retrieves it, before the
//   loop translates or dispatches it, and the loop gets WM_NULL in its place; so a key waits
//   with the character it types, which is made once, when the key is handled.
// - A message sent to the window (by another thread, or by the system's own handling of the
//   frame, such as the close box's WM_CLOSE): the window's procedure holds it and answers 0.
// Mouse messages pass while a window of a form has the mouse capture (the system tracking the
// close box or a move), so that the tracking ends; what it leads to is held.
class HeldInput {
public:
  // A held message, with the keyboard state of the moment it came.
  struct Message {
    MSG message;
    std::array<BYTE, 256> keys;
  };

  // For the window procedures: holds the message when a busy spell runs and it is input for a
  // form's window. True when it was held; the procedure answers 0 then.
  static bool HoldIfBusy(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  // For the busy spell: from the outermost spell's start to its end, the loops of this thread
  // hand over a form's input as they retrieve it. StartHolding throws HResultError when the
  // system cannot watch the retrievals; the spell keeps what it returns for StopHolding.
  static HHOOK StartHolding();
  static void StopHolding(HHOOK hook) noexcept;

  // For the modal loop: the oldest held message whose window still exists.
  static std::optional<Message> Take();
  // A form's window is going: what waits for it, or for its gone controls, is dropped.
  static void Forget(HWND form) noexcept;
};

// Makes a held message's keyboard state the thread's while it is handled (the Shift argument of
// its events, the character its key types), and the state of now again afterwards.
class HeldKeyboardState {
public:
  explicit HeldKeyboardState(const HeldInput::Message &held);
  ~HeldKeyboardState();
  HeldKeyboardState(const HeldKeyboardState &) = delete;
  HeldKeyboardState &operator=(const HeldKeyboardState &) = delete;

private:
  std::array<BYTE, 256> now_{};
  bool set_ = false;
};
