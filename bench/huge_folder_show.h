#pragma once

// The dialog's own listing of a huge folder, measured on the real frmCD window as a user meets
// it: the first listing (the folder is InitDir), a navigation into it (Enter in the path box),
// the listing after a filter change and the close with the list full; meanwhile another thread
// probes the window as the system's hung-window check does.

#include "bench/huge_folder_memory.h"

#include <cstddef>
#include <string>

struct ListingPhase {
  double untilIdle = 0;      // from the start until the list is painted and the queue empty
  double longestStretch = 0; // the longest time without an answered probe
  int hungAnswers = 0;       // probes that found the thread hung
  double peakGrowth = 0;     // the most private bytes above those before the dialog opened
};

struct ShowFolderTimes {
  ListingPhase first;      // ShowModal until the window is up with its list (Form_Load's listing)
  ListingPhase navigation; // Enter in the path box, from the parent folder
  double relisting = 0;    // ShowFolder again after the filter changed, painted
  double close = 0;        // Form_Unload with the list full
  std::size_t items = 0;   // what the list held
  MemoryGrowth memory;     // growth with the list full, over the process before the dialog
};

// Opens the dialog window on the folder, as a host's ShowOpen would, and from inside its modal
// show goes up one level, back in by Enter in the path box, lists it again through the filter
// combo, and unloads the window. Throws when a handler fails.
ShowFolderTimes MeasureShowFolder(const std::wstring &folder);
