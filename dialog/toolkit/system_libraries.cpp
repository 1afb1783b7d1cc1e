#include "dialog/toolkit/system_libraries.h"

#include "dialog/toolkit/toolkit_module.h"
#include "win/hresult.h"

#include <exception>
#include <string>

namespace {

// Puts the library's function of that name into the slot; false when the library has none.
template <typename Function> bool Resolve(HMODULE library, const char *name, Function &slot) noexcept {
  // A FARPROC is cast to the function's own type, as every GetProcAddress caller does.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"
  slot = reinterpret_cast<Function>(GetProcAddress(library, name));
#pragma GCC diagnostic pop
  return slot != nullptr;
}

// The library's module from the system folder alone, never from the component's or the host's
// folder. It stays loaded for the life of the process: a DLL's detach is no place to free
// another, and windows the toolkit made call into it until they are gone.
HMODULE LoadFromSystemFolder(const wchar_t *name) noexcept {
  return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

CommonControlsFunctions commonControls{};
INIT_ONCE commonControlsLoaded = INIT_ONCE_STATIC_INIT;
AccessibilityFunctions accessibility{};
INIT_ONCE accessibilityLoaded = INIT_ONCE_STATIC_INIT;

BOOL CALLBACK LoadCommonControls(PINIT_ONCE, PVOID, PVOID *) noexcept {
  HMODULE library = nullptr;
  try {
    // Loaded in the toolkit's context, the name stands for the common controls 6.
    const ToolkitControlsScope toolkitControls;
    library = LoadFromSystemFolder(L"comctl32.dll");
  } catch (const std::exception &) {
    // A module without the toolkit's manifest (a test program) takes the common controls of its
    // process's own context, as an import of them would.
    library = LoadFromSystemFolder(L"comctl32.dll");
  }
  CommonControlsFunctions &found = commonControls;
  const bool complete = library != nullptr && Resolve(library, "InitCommonControlsEx", found.InitCommonControlsEx) &&
                        Resolve(library, "ImageList_Create", found.ImageList_Create) &&
                        Resolve(library, "ImageList_AddMasked", found.ImageList_AddMasked) &&
                        Resolve(library, "ImageList_Destroy", found.ImageList_Destroy) &&
                        Resolve(library, "ImageList_GetIconSize", found.ImageList_GetIconSize) &&
                        Resolve(library, "SetWindowSubclass", found.SetWindowSubclass) &&
                        Resolve(library, "RemoveWindowSubclass", found.RemoveWindowSubclass) &&
                        Resolve(library, "DefSubclassProc", found.DefSubclassProc);
  return complete ? TRUE : FALSE;
}

BOOL CALLBACK LoadAccessibility(PINIT_ONCE, PVOID, PVOID *) noexcept {
  const HMODULE library = LoadFromSystemFolder(L"oleacc.dll");
  AccessibilityFunctions &found = accessibility;
  const bool complete = library != nullptr &&
                        Resolve(library, "CreateStdAccessibleObject", found.CreateStdAccessibleObject) &&
                        Resolve(library, "LresultFromObject", found.LresultFromObject);
  return complete ? TRUE : FALSE;
}

} // namespace

const CommonControlsFunctions *CommonControls() noexcept {
  if (InitOnceExecuteOnce(&commonControlsLoaded, LoadCommonControls, nullptr, nullptr) == FALSE)
    return nullptr;
  return &commonControls;
}

const AccessibilityFunctions *Accessibility() noexcept {
  if (InitOnceExecuteOnce(&accessibilityLoaded, LoadAccessibility, nullptr, nullptr) == FALSE)
    return nullptr;
  return &accessibility;
}

const CommonControlsFunctions &RequireCommonControls() {
  const CommonControlsFunctions *functions = CommonControls();
  if (functions == nullptr) {
    const DWORD error = GetLastError();
    throw HResultError(Win32ErrorResult(error),
                       "loading comctl32.dll from the system folder failed, error " + std::to_string(error));
  }
  return *functions;
}
