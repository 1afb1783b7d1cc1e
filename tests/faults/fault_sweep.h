#pragma once
// The whole sweep: every call of every patched function, for the scenarios named (default: those
// the program runs), with the table of outcomes and each bad case. `--fault-sweep [scenario...]`;
// returns the exit code (1 when a case ended badly), or -1 when the arguments are not a sweep's.
int RunFaultSweep(int argc, wchar_t **argv);

// The scenarios this program covers (its tests and its sweep).
#include "tests/faults/fault_cases.h"

#include <vector>

std::vector<Scenario> ProgramScenarios();
