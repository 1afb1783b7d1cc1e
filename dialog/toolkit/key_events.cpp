#include "dialog/toolkit/key_events.h"

namespace {
bool Held(int key) { return (GetKeyState(key) & 0x8000) != 0; }
} // namespace

int HeldShiftKeys() {
  return (Held(VK_SHIFT) ? kShiftMask : 0) | (Held(VK_CONTROL) ? kCtrlMask : 0) | (Held(VK_MENU) ? kAltMask : 0);
}

int ShiftKeysOf(UINT message, LPARAM lParam) {
  constexpr LPARAM kAltHeld = LPARAM{1} << 29; // the context code of a key message
  const bool alt = message == WM_SYSKEYDOWN && (lParam & kAltHeld) != 0;
  return HeldShiftKeys() | (alt ? kAltMask : 0);
}
