#pragma once

// Counts what keeps the component file loaded: live objects and class factory locks.
void ObjectCreated();
void ObjectDestroyed();
void LockModule();
void UnlockModule();
bool ModuleInUse();
