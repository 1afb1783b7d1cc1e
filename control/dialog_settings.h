#pragma once

#include <cstdint>

// The record through which the control and its dialog window share settings and results. There
// is one per thread: every control instance on a thread, and the dialog any of them opens, see
// the same values.
struct DialogSettings {
  std::int32_t EntryCount = 0; // entries the last folder listing produced
  bool FindMore = false;       // the folder listing's working flag: the search has more entries
};

// The store of the calling thread, created with its initial values on first use.
DialogSettings &ThreadSettings();
