/*
 * Counts what the calling process holds at one moment and words the growth between two such
 * counts. Take fills a census from a thread snapshot, a window enumeration and the process's own
 * counters, one after another, so the figures are not from a single instant. GrowthTo passes each
 * pair of counts to Add, which builds up one text. A thread snapshot or handle query that fails is
 * recorded as -1.
 */
#include "tests/faults/process_census.h"

#include <windows.h>

#include <tlhelp32.h>

namespace {
long ThreadsOfThisProcess() {
  // For TH32CS_SNAPTHREAD the process argument is ignored and the threads of the whole system are
  // listed, hence the owner test in the loop.
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) {
    return -1;
  }
  long threads = 0;
  THREADENTRY32 entry{};
  // Thread32First fails unless dwSize is filled in beforehand.
  entry.dwSize = sizeof(entry);
  for (BOOL more = Thread32First(snapshot, &entry); more != FALSE; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) {
      ++threads;
    }
  }
  CloseHandle(snapshot);
  return threads;
}

BOOL CALLBACK CountChild(HWND, LPARAM count) {
  ++*reinterpret_cast<long *>(count);
  return TRUE;
}

BOOL CALLBACK CountOwnWindow(HWND window, LPARAM count) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == GetCurrentProcessId()) {
    ++*reinterpret_cast<long *>(count);
    // EnumChildWindows goes down to grandchildren by itself, so CountChild must not recurse, or
    // deeper windows would count twice.
    EnumChildWindows(window, CountChild, count);
  }
  return TRUE;
}

// Windows of the process that are not top-level and have no parent (message-only windows) are
// left out: COM and the system keep some of their own there.
long WindowsOfThisProcess() {
  long windows = 0;
  EnumWindows(CountOwnWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

void Add(std::string &text, const char *what, long before, long after) {
  // Going from 5 threads to 7 gives "threads +2"; going from 7 to 5 gives nothing.
  if (after > before) {
    if (!text.empty()) {
      text += ", ";
    }
    text += what;
    text += " +" + std::to_string(after - before);
  }
}
} // namespace

ProcessCensus ProcessCensus::Take() {
  ProcessCensus census;
  census.threads = ThreadsOfThisProcess();
  census.windows = WindowsOfThisProcess();
  DWORD handles = 0;
  census.handles = GetProcessHandleCount(GetCurrentProcess(), &handles) != FALSE ? static_cast<long>(handles) : -1;
  census.gdiObjects = static_cast<long>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS));
  census.userObjects = static_cast<long>(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS));
  return census;
}

std::string ProcessCensus::GrowthTo(const ProcessCensus &later) const {
  std::string growth;
  Add(growth, "threads", threads, later.threads);
  Add(growth, "windows", windows, later.windows);
  Add(growth, "handles", handles, later.handles);
  Add(growth, "GDI objects", gdiObjects, later.gdiObjects);
  Add(growth, "USER objects", userObjects, later.userObjects);
  return growth;
}

bool GdiObjectsCounted() { return ProcessCensus::Take().gdiObjects > 0; }
