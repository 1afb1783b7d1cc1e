#include "dialog/toolkit/monitor_dpi.h"

#include "dialog/toolkit/twips.h"

namespace {

using GetWindowContextFunction = DPI_AWARENESS_CONTEXT(WINAPI *)(HWND);
using GetAwarenessFunction = DPI_AWARENESS(WINAPI *)(DPI_AWARENESS_CONTEXT);
using GetDpiForWindowFunction = UINT(WINAPI *)(HWND);
using AdjustForDpiFunction = BOOL(WINAPI *)(RECT *, DWORD, BOOL, DWORD, UINT);

struct DpiFunctions {
  GetWindowContextFunction windowContext = nullptr;
  GetAwarenessFunction awareness = nullptr;
  GetDpiForWindowFunction dpiForWindow = nullptr;
  AdjustForDpiFunction adjustForDpi = nullptr;
};

template <typename Function> Function Lookup(HMODULE module, const char *name) {
  // A FARPROC is cast to the function's own type, as every GetProcAddress caller does.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"
  return reinterpret_cast<Function>(GetProcAddress(module, name));
#pragma GCC diagnostic pop
}

// Looked up once they can be: not in a guarded static, whose guard is the thread runtime's and can
// fail, and not given up for good when user32 cannot be found once.
INIT_ONCE functionsFound = INIT_ONCE_STATIC_INIT;
DpiFunctions found;
constexpr DpiFunctions kNone;

BOOL CALLBACK FindFunctions(PINIT_ONCE, PVOID, PVOID *) {
  // user32 is loaded in every process that has windows, and stays.
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (user32 == nullptr)
    return FALSE;
  found.windowContext = Lookup<GetWindowContextFunction>(user32, "GetWindowDpiAwarenessContext");
  found.awareness = Lookup<GetAwarenessFunction>(user32, "GetAwarenessFromDpiAwarenessContext");
  found.dpiForWindow = Lookup<GetDpiForWindowFunction>(user32, "GetDpiForWindow");
  found.adjustForDpi = Lookup<AdjustForDpiFunction>(user32, "AdjustWindowRectExForDpi");
  return TRUE;
}

const DpiFunctions &Functions() {
  return InitOnceExecuteOnce(&functionsFound, FindFunctions, nullptr, nullptr) != FALSE ? found : kNone;
}

} // namespace

bool FollowsMonitorDpi(HWND window) {
  const DpiFunctions &system = Functions();
  if (window == nullptr || system.windowContext == nullptr || system.awareness == nullptr)
    return false;
  const DPI_AWARENESS_CONTEXT context = system.windowContext(window);
  return context != nullptr && system.awareness(context) == DPI_AWARENESS_PER_MONITOR_AWARE;
}

int MonitorDpiOf(HWND window) {
  const DpiFunctions &system = Functions();
  if (FollowsMonitorDpi(window) && system.dpiForWindow != nullptr) {
    const UINT dpi = system.dpiForWindow(window);
    if (dpi > 0)
      return static_cast<int>(dpi);
  }
  return LogicalDpi();
}

RECT WindowRectAround(RECT client, DWORD style, DWORD extendedStyle, int dpi) {
  const DpiFunctions &system = Functions();
  if (dpi == LogicalDpi() || system.adjustForDpi == nullptr ||
      !system.adjustForDpi(&client, style, FALSE, extendedStyle, static_cast<UINT>(dpi)))
    AdjustWindowRectEx(&client, style, FALSE, extendedStyle);
  return client;
}
