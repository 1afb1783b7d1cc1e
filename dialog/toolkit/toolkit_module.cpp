#include "dialog/toolkit/toolkit_module.h"

#include "dialog/toolkit/form.h"
#include "dialog/toolkit/win32_error.h"

#include <commctrl.h>

HINSTANCE ToolkitModule() {
  HMODULE module = nullptr;
  const BOOL found =
      GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCWSTR>(&ToolkitModule), &module);
  CheckWin32(found != FALSE, "GetModuleHandleExW");
  return module;
}

void RegisterToolkitClasses() {
  static const bool commonControlsReady = [] {
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    return InitCommonControlsEx(&classes) != FALSE;
  }();
  CheckWin32(commonControlsReady, "InitCommonControlsEx");

  const HINSTANCE module = ToolkitModule();
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof(existing);
  if (GetClassInfoExW(module, kFormClassName, &existing))
    return;
  WNDCLASSEXW formClass{};
  formClass.cbSize = sizeof(formClass);
  formClass.lpfnWndProc = Form::WindowProc;
  formClass.hInstance = module;
  formClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  formClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  formClass.lpszClassName = kFormClassName;
  CheckWin32(RegisterClassExW(&formClass) != 0, "RegisterClassExW");
}

void UnregisterToolkitClasses() { UnregisterClassW(kFormClassName, ToolkitModule()); }
