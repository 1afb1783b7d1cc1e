#include "control/module_lifetime.h"

#include "win/com_object.h"

#include <atomic>

namespace {
std::atomic<long> locks{0};
} // namespace

void LockModule() { ++locks; }
void UnlockModule() { --locks; }
// The objects count whatever made them: the control's, and the accessible objects of the dialog's
// controls, which a screen reader may hold past the dialog.
bool ModuleInUse() { return ComObjectsAlive() || locks.load() != 0; }
