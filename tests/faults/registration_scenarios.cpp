#include "tests/faults/fault_sweep.h"

// The program of the scenarios that write the machine's classes: one test at a time does.
std::vector<Scenario> ProgramScenarios() { return {Scenario::Register, Scenario::Unregister}; }
