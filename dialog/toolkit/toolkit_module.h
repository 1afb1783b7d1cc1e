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

// Registers the classes of the common controls the toolkit makes (list view, buttons, edit and
// combo boxes, tooltips) in the calling thread's activation context. False when the system
// refuses, or the common controls cannot be loaded.
bool PrepareCommonControls() noexcept;
