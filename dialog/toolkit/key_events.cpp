#include "dialog/toolkit/key_events.h"

namespace {
bool Held(int key) { return (GetKeyState(key) & 0x8000) != 0; }
} // namespace

int HeldShiftKeys() {
  return (Held(VK_SHIFT) ? kShiftMask : 0) | (Held(VK_CONTROL) ? kCtrlMask : 0) | (Held(VK_MENU) ? kAltMask : 0);
}
