#pragma once
// Another program run to its end, as the tests and benchmarks run hosts, installers and children.

#include <windows.h>

#include <functional>
#include <string>

struct ProgramRun {
  bool started = false;
  bool finished = false; // within the time limit; the program is stopped otherwise
  DWORD exitCode = 0;
  double seconds = 0; // wall time from the start to the end (or the stop)
  std::string output; // its standard output and error, with CR LF line ends made LF
};

// Runs a command line with its standard output and error going to a file rather than a pipe:
// nobody has to read while it runs, and what it wrote survives its being stopped. Waits at most
// limitMilliseconds; whileRunning, when given, is called every 100 ms until it returns false.
ProgramRun RunProgram(std::wstring commandLine, DWORD limitMilliseconds,
                      const std::function<bool()> &whileRunning = nullptr);
