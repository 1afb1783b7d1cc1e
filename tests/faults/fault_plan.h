#pragma once
// Which cases a run tries, from the calls an ordinary run of the scenario makes.

#include "tests/faults/child_runs.h"
#include "tests/faults/fault_cases.h"

#include <string>
#include <vector>

// The sample the suite runs: every function at its first call; the allocator (malloc, calloc,
// realloc: operator new reaches them) at a stride, once and from there on.
std::vector<FaultCase> SampleCases(const std::vector<CallCount> &calls);

// The whole sweep: every call of every function once; the allocator also from calls spread over
// the run on.
std::vector<FaultCase> SweepCases(const std::vector<CallCount> &calls);

// The outcomes as a table: function, calls, runs, and how many ended each way.
std::string OutcomeTable(const std::vector<CallCount> &calls, const std::vector<CaseOutcome> &outcomes);
