#include "dialog/toolkit/event_scope.h"

namespace {
ThreadSlot handlersRunning; // each thread's count of running handlers
} // namespace

ThreadSlot &EventScope::Slot() noexcept { return handlersRunning; }
