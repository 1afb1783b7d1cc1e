#pragma once

#include "win/unique_handle.h"

#include <windows.h>

// Makes the toolkit's activation context, from the manifest resource of the module that holds the
// toolkit's code (ThisModule(): the .ocx, or the test program), the calling thread's current one
// for its lifetime: the windows and message boxes made meanwhile are of the common controls 6, in
// a host with or without a manifest of its own. The context is made once per process; a module
// without the manifest fails here.
class ToolkitControlsScope {
public:
  ToolkitControlsScope();

private:
  ActCtxActivation activation_;
};

// Prepares the common controls and registers the toolkit's window classes with ThisModule().
// Safe to call any number of times, from any thread; the forms call it before creating their windows.
void RegisterToolkitClasses();

// Removes the classes again, for the component's unloading, when no other thread uses the
// toolkit any more. No window of them may remain.
void UnregisterToolkitClasses();

// The class name of every form window: unique to the component, so that another copy of the
// toolkit in the same process (another bitness or version of the component) cannot clash.
inline constexpr wchar_t kFormClassName[] = L"Vostrel.NormDialog.Form";
