#include "settings/dialog_settings.h"

#include "win/thread_slot.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>

// The stores live in a table keyed by thread rather than in thread_local variables: a component
// file can be unloaded while its host's threads go on, and its stores must go with it. Nothing
// here is made by a guarded static or the thread runtime: the lock cannot fail, and the map is
// made by the first store, whose failure is the caller's exception.
namespace {
using StoreMap = std::unordered_map<DWORD, std::shared_ptr<DialogSettings>>;

SRWLOCK tableLock = SRWLOCK_INIT;
StoreMap *stores = nullptr; // under tableLock; freed by ReleaseAllThreadSettings, never by an exit-time destructor

class TableLock {
public:
  TableLock() noexcept { AcquireSRWLockExclusive(&tableLock); }
  ~TableLock() { ReleaseSRWLockExclusive(&tableLock); }
  TableLock(const TableLock &) = delete;
  TableLock &operator=(const TableLock &) = delete;
};

// Each thread remembers its store in a TLS slot of the component's own, so the table is searched
// once per thread. The slot holds the thread's entry of the table, whose place a node-based map
// keeps.
ThreadSlot storeSlot;

std::shared_ptr<DialogSettings> *RememberedStore() noexcept {
  return static_cast<std::shared_ptr<DialogSettings> *>(storeSlot.Value());
}
} // namespace

void DialogSettings::ResetResults() {
  FileNames.clear();
  Cancelled = VARIANT_FALSE;
}

std::int32_t DialogSettings::FileCount() const noexcept {
  // Open joins the paths with one NUL each, and no path holds one.
  if (FileNames.empty())
    return 0;
  return static_cast<std::int32_t>(std::count(FileNames.begin(), FileNames.end(), L'\0')) + 1;
}

std::shared_ptr<DialogSettings> ThreadSettings() {
  if (std::shared_ptr<DialogSettings> *remembered = RememberedStore()) {
    return *remembered;
  }
  const TableLock locked;
  if (stores == nullptr) {
    stores = new StoreMap;
  }
  // A store made here that cannot be remembered goes again: the next call tries anew.
  const auto [entry, added] = stores->try_emplace(GetCurrentThreadId());
  try {
    if (!entry->second) {
      entry->second = std::make_shared<DialogSettings>();
    }
    storeSlot.Set(&entry->second);
  } catch (...) {
    if (added) {
      stores->erase(entry);
    }
    throw;
  }
  return entry->second;
}

void ReleaseThreadSettings() {
  if (RememberedStore() == nullptr) {
    return; // the thread never used the component
  }
  storeSlot.Replace(nullptr);
  const TableLock locked;
  if (stores != nullptr) {
    stores->erase(GetCurrentThreadId());
  }
}

void ReleaseAllThreadSettings() {
  {
    const TableLock locked;
    delete std::exchange(stores, nullptr);
  }
  // Only the component's unload calls this, when no other thread runs its code.
  storeSlot.Free();
}
