#pragma once

// What keeps the component file loaded: live objects (ComObjectsAlive) and class factory locks.
void LockModule();
void UnlockModule();
bool ModuleInUse();
