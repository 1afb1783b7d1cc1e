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
  Samples close;
  MemorySamples memory; // growth with the list full
  std::size_t expectedItems = 0;
  std::string note; // why it is missing or incomplete; empty when measured
};

// The dialog's own listing: each phase's time until painted and idle, its longest stretch
// without an answered probe, and the peak of private bytes.
struct PhaseMeasurement {
  Samples untilIdle;
  Samples longestStretch;
  Samples hungAnswers;
  Samples peakGrowth;
};

struct ShowFolderMeasurement {
  PhaseMeasurement first;      // InitDir: the listing Form_Load makes
  PhaseMeasurement navigation; // Enter in the path box
  Samples relisting;
  Samples close;
  MemorySamples memory; // growth with the list full
  std::size_t expectedItems = 0;
  std::string note;
};

struct FolderMeasurement {
  std::wstring folder;
  std::size_t files = 0;
  std::size_t folders = 0;
  double nameTextBytes = 0;  // every name with its terminating NUL, in UTF-16: what any list must hold
  double entryTextBytes = 0; // the same for ListFolder's full-path entries

  Samples floorPlain;  // FindFirstFileW / FindNextFileW
  Samples floorHandle; // GetFileInformationByHandleEx, a megabyte of records per call
  // The same keeping the names in a vector of strings, then sorted: each in a fresh process, as
  // ours is measured (a process's first reading of the folder), and in this one, which has read
  // the folder before (Wine keeps much of what a reading took, and the next runs faster).
  Samples floorPlainSorted;
  Samples floorHandleSorted;
  Samples floorPlainSortedWarm;
  Samples floorHandleSortedWarm;
  Samples listFolder;     // ListFolder with "*.*"
  Samples sortEntries;    // SortEntries on ListFolder's output
  Samples readOrdered;    // ReadFolder into the arena, in the entries' order: what the dialog waits for
  std::size_t listed = 0; // ListFolder's entries

  // Peaks of private bytes over the process before, each in a fresh process, in bytes.
  Samples peakWineBuffer; // the bare FindNextFileW loop alone: what Wine reads and keeps for it
  Samples peakBareLoop;   // the bare loop keeping the names in a vector of strings
  // The same loop once more in that process, its names of the first time gone: Wine keeps much of
  // what a reading took, so a second reading in a process (a navigation) starts from there.
  Samples peakBareLoopAgain;
  Samples peakListing;    // ListFolder with its entries held
  Samples peakSort;       // then SortEntries
  Samples peakArena;      // ReadFolder into the arena, ordered, its entries held
  Samples entriesPayload; // what the entries themselves take: vector and texts, as allocated
  ShowFolderMeasurement showFolder;
  DialogMeasurement explorer;
  DialogMeasurement oldStyle;

  std::size_t Entries() const { return files + folders; }
  double Floor() const { return floorPlain.Median(); }
};
