#include "control/dialog_settings.h"

#include <memory>
#include <mutex>
#include <unordered_map>

// The stores live in a table keyed by thread rather than in thread_local variables: a component
// file can be unloaded while its host's threads go on, and its stores must go with it.
namespace {
struct StoreTable {
  std::mutex lock;
  std::unordered_map<DWORD, std::unique_ptr<DialogSettings>> stores;
};

StoreTable &Table() {
  static StoreTable *table = new StoreTable; // freed by ReleaseAllThreadSettings, never by an exit-time destructor
  return *table;
}

// Each thread remembers its store, so the table is searched once per thread.
thread_local DialogSettings *threadStore = nullptr;
} // namespace

void DialogSettings::ResetResults() {
  FileNames.clear();
  FileCount = 0;
  Cancelled = VARIANT_FALSE;
}

DialogSettings &ThreadSettings() {
  if (threadStore == nullptr) {
    StoreTable &table = Table();
    std::lock_guard guard(table.lock);
    auto &store = table.stores[GetCurrentThreadId()];
    if (!store) {
      store = std::make_unique<DialogSettings>();
    }
    threadStore = store.get();
  }
  return *threadStore;
}

void ReleaseThreadSettings() {
  threadStore = nullptr;
  StoreTable &table = Table();
  std::lock_guard guard(table.lock);
  table.stores.erase(GetCurrentThreadId());
}

void ReleaseAllThreadSettings() {
  threadStore = nullptr;
  StoreTable &table = Table();
  std::lock_guard guard(table.lock);
  table.stores.clear();
}
