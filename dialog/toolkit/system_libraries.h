#pragma once

#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

// The functions the toolkit takes from the common controls and the accessibility library. Neither
// DLL is on Windows' list of known DLLs, so an import of either would let the loader take a file
// of that name from the folder of the component first, a folder a per-user or registration-free
// install lets the user (or a download) write. Both are loaded from the system folder only, the
// common controls in the toolkit's activation context (which picks their version 6), once per
// process on first use; the host's own search settings are left as they are.
struct CommonControlsFunctions {
  decltype(&::InitCommonControlsEx) InitCommonControlsEx;
  decltype(&::ImageList_Create) ImageList_Create;
  decltype(&::ImageList_AddMasked) ImageList_AddMasked;
  decltype(&::ImageList_Destroy) ImageList_Destroy;
  decltype(&::ImageList_GetIconSize) ImageList_GetIconSize;
  decltype(&::SetWindowSubclass) SetWindowSubclass;
  decltype(&::RemoveWindowSubclass) RemoveWindowSubclass;
  decltype(&::DefSubclassProc) DefSubclassProc;
};

struct AccessibilityFunctions {
  decltype(&::CreateStdAccessibleObject) CreateStdAccessibleObject;
  decltype(&::LresultFromObject) LresultFromObject;
};

// The loaded functions, or nullptr with the thread's last error saying what failed (a later call
// tries again).
const CommonControlsFunctions *CommonControls() noexcept;
const AccessibilityFunctions *Accessibility() noexcept;

// The same, for code that throws: HResultError naming the library when it cannot be loaded.
const CommonControlsFunctions &RequireCommonControls();
