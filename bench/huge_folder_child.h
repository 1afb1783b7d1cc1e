#pragma once

// Runs one measurement in a fresh process of this program: its heap starts empty, so its memory
// growth belongs to that measurement alone, and a system dialog that takes too long can be
// stopped without ending the benchmark.

#include <map>
#include <string>

struct ChildRun {
  bool finished = false; // false: stopped when its time ran out
  unsigned long exitCode = 0;
  double seconds = 0;                   // wall time of the whole process
  std::map<std::string, double> values; // the "name=number" lines it printed
  std::string output;                   // everything it printed
};

// Starts this program with the arguments and waits at most budgetSeconds for it.
ChildRun RunChild(const std::wstring &arguments, double budgetSeconds);

// In the child: one result line for the parent.
void ReportValue(const char *name, double value);
