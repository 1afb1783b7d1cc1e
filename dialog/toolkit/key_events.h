#pragma once

#include <windows.h>

// Key codes handed to KeyDown and KeyPress, as the component model names them.
inline constexpr int kKeyBack = VK_BACK;
inline constexpr int kKeyReturn = VK_RETURN;
inline constexpr int kKeyEscape = VK_ESCAPE;
inline constexpr int kKeyF5 = VK_F5;
inline constexpr int kKeyUp = VK_UP;
inline constexpr int kKeyA = 'A';

// The Shift argument of mouse and key events.
inline constexpr int kShiftMask = 1;
inline constexpr int kCtrlMask = 2;
inline constexpr int kAltMask = 4;

// The Shift argument for the key message being handled: the keys held as it was sent.
int HeldShiftKeys();
// The same for a key message: a system key (WM_SYSKEYDOWN) says in itself whether Alt was held.
int ShiftKeysOf(UINT message, LPARAM lParam);
