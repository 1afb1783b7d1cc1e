#pragma once

// What the huge-folder benchmark measured for one folder.

#include "bench/huge_folder_timing.h"

#include <cstddef>
#include <string>

// Memory growth over the runs, in bytes.
struct MemorySamples {
  Samples workingSet;
  Samples privateBytes;
  Samples heapInUse;
};

// One way of showing the folder (a system dialog or the dialog's ShowFolder), each run in a
// process of its own.
struct DialogMeasurement {
  Samples untilFull;
  Samples untilPainted;
  Samples untilIdle; // then its message queue empty
  Samples relisting; // ShowFolder only
  Samples close;
  MemorySamples memory; // growth with the list full
  std::size_t expectedItems = 0;
  std::string note; // why it is missing or incomplete; empty when measured
};

struct FolderMeasurement {
  std::wstring folder;
  std::size_t files = 0;
  std::size_t folders = 0;
  double nameTextBytes = 0;  // every name with its terminating NUL, in UTF-16: what any list must hold
  double entryTextBytes = 0; // the same for ListFolder's full-path entries

  Samples floorPlain;          // FindFirstFileW / FindNextFileW
  Samples floorBasic;          // FindFirstFileExW, basic information, large fetch: the calls ListFolder makes
  Samples listFolder;          // ListFolder with "*.*"
  Samples sortEntries;         // SortEntries on ListFolder's output
  std::size_t listed = 0;      // ListFolder's EntryCount
  MemorySamples listingMemory; // ListFolder + SortEntries with the entries held
  MemorySamples floorMemory;   // the bare enumeration's own, what stays after FindClose

  DialogMeasurement showFolder;
  DialogMeasurement explorer;
  DialogMeasurement oldStyle;

  std::size_t Entries() const { return files + folders; }
  // The floor: the faster of the two bare enumerations.
  double Floor() const { return std::min(floorPlain.Median(), floorBasic.Median()); }
};
