#include "tests/faults/fault_sweep.h"

// The program of the scenarios that touch no registry: they run beside other tests.
std::vector<Scenario> ProgramScenarios() {
  return {Scenario::Creation, Scenario::ShowOpenByOpen, Scenario::ShowOpenByCancel, Scenario::ShowOpenByCloseBox};
}
