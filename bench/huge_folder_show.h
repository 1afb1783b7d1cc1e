#pragma once

// The dialog's own listing: ShowFolder on a huge folder, the re-listing after a filter change and
// the close with the list full, measured on the real frmCD window.

#include "bench/huge_folder_memory.h"

#include <cstddef>
#include <string>

struct ShowFolderTimes {
  double untilFull = 0;    // from the call until the list holds every item
  double untilPainted = 0; // the same, and then painted (UpdateWindow returned)
  double untilIdle = 0;    // the same, and then the message queue empty
  double relisting = 0;    // ShowFolder again after the filter changed
  double close = 0;        // Form_Unload with the list full
  std::size_t items = 0;   // what the list held
  MemoryGrowth memory;     // growth with the list full, over the window without a list
};

// Opens the dialog window on an empty folder, as a host's ShowOpen would, and from inside its
// modal show lists the folder with ShowFolder, lists it again through the filter combo, and
// unloads the window. Throws when a handler fails.
ShowFolderTimes MeasureShowFolder(const std::wstring &folder);
