// One program is the harness three ways: GoogleTest's sample (no arguments of its own), a child
// that runs cases (started by the other two), and the whole sweep (--fault-sweep).
#include "tests/faults/child_protocol.h"
#include "tests/faults/fault_sweep.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <shellapi.h>

int main(int argc, char **argv) {
  int wideCount = 0;
  wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &wideCount);
  if (wide != nullptr) {
    const int child = RunFaultChild(wideCount, wide);
    const int sweep = child < 0 ? RunFaultSweep(wideCount, wide) : -1;
    LocalFree(wide);
    if (child >= 0) {
      return child;
    }
    if (sweep >= 0) {
      return sweep;
    }
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
