#pragma once

#include <windows.h>

// Counts what keeps the component file loaded: live objects and class factory locks.
void ObjectCreated();
void ObjectDestroyed();
void LockModule();
void UnlockModule();
bool ModuleInUse();

// The component file's own module handle, from any code inside it.
HMODULE ThisModule();
