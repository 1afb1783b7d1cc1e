#include "dialog/toolkit/toolkit_module.h"

#include "dialog/toolkit/system_libraries.h"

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

bool PrepareCommonControls() noexcept {
  const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX),
                                     ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
  const CommonControlsFunctions *commonControls = CommonControls();
  return commonControls != nullptr && commonControls->InitCommonControlsEx(&classes) != FALSE;
}
