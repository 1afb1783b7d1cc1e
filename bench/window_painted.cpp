#include "bench/window_painted.h"

bool NothingToPaint(HWND window) {
  if (GetUpdateRect(window, nullptr, FALSE))
    return false;
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE))
      return false;
  }
  return true;
}
