#pragma once
// One test case's process: started with the environment it needs, its output in a file, ended
// when it runs past its time or when the run is stopped, with everything it started.

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

struct CaseProcessResult {
  bool started = false;
  bool finished = false; // ended by itself within its time
  bool stopped = false;  // ended because the run was stopped
  DWORD exitCode = 0;
  double seconds = 0;
  std::string output;   // standard output and error, LF line ends
  std::wstring problem; // why it did not start
};

using Environment = std::vector<std::pair<std::wstring, std::wstring>>;

// Runs commandLine in folder with the runner's environment plus `set` (replacing variables of the
// same names). Returns when it ends, after limitMilliseconds, or once stopEvent is signalled.
CaseProcessResult RunCaseProcess(const std::wstring &commandLine, const std::wstring &folder, const Environment &set,
                                 DWORD limitMilliseconds, HANDLE stopEvent);
