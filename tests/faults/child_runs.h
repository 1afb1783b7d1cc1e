#pragma once
// Runs fault cases in child processes (this program, started again with a child's arguments)
// and gathers how each ended. A child stops at its first bad case; the rest go on in a fresh
// one, so a crash or a hang is that case's outcome and nothing else's.

#include "tests/faults/fault_cases.h"
#include "tests/faults/process_census.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct CallCount {
  std::string function;
  long calls = 0;
};

struct Counted {
  std::string unready; // why the child could not run the scenario; empty when it could
  std::vector<CallCount> calls;
  std::optional<ProcessCensus> census;
};

// One ordinary run of the scenario in a child, counted.
Counted CountCalls(Scenario scenario);

struct CaseRuns {
  std::vector<CaseOutcome> outcomes;
  std::vector<std::string> problems; // what kept cases from running at all
};

// Runs the cases; `reference` is what an ordinary run leaves in a fresh process, for the
// scenarios that run each case in one (their leaks are measured against it).
CaseRuns RunCases(Scenario scenario, const std::vector<FaultCase> &cases,
                  const std::optional<ProcessCensus> &reference);
