#pragma once
// What the process holds that a run could leave behind: threads, windows, kernel handles and GDI
// and USER objects.

#include <string>

struct ProcessCensus {
  long threads = 0;
  long windows = 0; // top-level and child windows of every thread
  long handles = 0;
  long gdiObjects = 0;
  long userObjects = 0;

  static ProcessCensus Take();
  // What `later` holds more than this one, as "threads +1, handles +2"; empty when nothing.
  std::string GrowthTo(const ProcessCensus &later) const;
};

// Whether the system counts GDI objects: Wine's GetGuiResources answers 0 for everything (both
// bitnesses of this Wine 8), so there the GDI and USER counts say nothing.
bool GdiObjectsCounted();
