#include "dialog/toolkit/toolkit_module.h"

#include "dialog/toolkit/form.h"
#include "win/hresult.h"
#include "win/module.h"

#include <commctrl.h>

namespace {
BOOL CALLBACK CreateContextOnce(PINIT_ONCE, PVOID context, PVOID *) {
  ACTCTXW description{};
  description.cbSize = sizeof(description);
  description.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
  description.hModule = ThisModule();
  description.lpResourceName = ISOLATIONAWARE_MANIFEST_RESOURCE_ID;
  static_cast<UniqueActCtx *>(context)->reset(CreateActCtxW(&description));
  return static_cast<bool>(*static_cast<UniqueActCtx *>(context)) ? TRUE : FALSE;
}

// The context lives as long as the module: windows made in it may outlive any one scope.
UniqueActCtx toolkitContext;
INIT_ONCE contextCreated = INIT_ONCE_STATIC_INIT;
} // namespace

ToolkitControlsScope::ToolkitControlsScope() {
  CheckWin32(InitOnceExecuteOnce(&contextCreated, CreateContextOnce, &toolkitContext, nullptr) != FALSE,
             "CreateActCtxW");
  activation_ = ActivateActCtxOnThread(toolkitContext.get());
  CheckWin32(static_cast<bool>(activation_), "ActivateActCtx");
}

namespace {
// Runs once per process (per load of the module), whichever thread opens the first form: two
// threads that show their first dialogs together must not both try to register.
BOOL CALLBACK RegisterClassesOnce(PINIT_ONCE, PVOID, PVOID *) {
  const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX),
                                     ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
  if (!InitCommonControlsEx(&classes)) {
    return FALSE;
  }
  WNDCLASSEXW formClass{};
  formClass.cbSize = sizeof(formClass);
  formClass.lpfnWndProc = Form::WindowProc;
  formClass.hInstance = ThisModule();
  formClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  formClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  formClass.lpszClassName = kFormClassName;
  // A class that is already there (registered by an earlier load that could not remove it) is the
  // same class: the name is the component's own.
  return RegisterClassExW(&formClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

INIT_ONCE classesRegistered = INIT_ONCE_STATIC_INIT;
} // namespace

void RegisterToolkitClasses() {
  CheckWin32(InitOnceExecuteOnce(&classesRegistered, RegisterClassesOnce, nullptr, nullptr) != FALSE,
             "RegisterClassExW");
}

void UnregisterToolkitClasses() {
  UnregisterClassW(kFormClassName, ThisModule());
  classesRegistered = INIT_ONCE_STATIC_INIT;
}
