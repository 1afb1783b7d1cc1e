#pragma once

#include "dialog/toolkit/busy_spell.h"
#include "win/thread_slot.h"

#include <cstdint>
#include <functional>
#include <utility>

// Counts the event handlers running on this thread, so that a form unloaded from inside one is
// destroyed only after they have all returned. The count is the value of a TLS slot: the first
// scope of a thread may throw HResultError, when the system has no slot for it.
class EventScope {
public:
  EventScope() { Slot().Set(reinterpret_cast<void *>(Depth() + 1)); }
  ~EventScope() { Slot().Replace(reinterpret_cast<void *>(Depth() - 1)); }
  EventScope(const EventScope &) = delete;
  EventScope &operator=(const EventScope &) = delete;

  static bool HandlerRunning() noexcept { return Depth() > 0; }

private:
  static ThreadSlot &Slot() noexcept;
  static std::uintptr_t Depth() noexcept { return reinterpret_cast<std::uintptr_t>(Slot().Value()); }
};

// Runs an event's handler, if one is wired and no busy spell holds the thread's events. A handler
// whose busy work was abandoned (its form went meanwhile) ends there, as if it had returned.
template <typename... Signature, typename... Args>
void RaiseEvent(const std::function<void(Signature...)> &handler, Args &&...args) {
  if (!handler || BusySpell::Running())
    return;
  const EventScope scope;
  try {
    handler(std::forward<Args>(args)...);
  } catch (const WorkAbandoned &) {
  }
}
