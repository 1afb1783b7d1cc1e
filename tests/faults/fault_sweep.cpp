#include "tests/faults/fault_sweep.h"

#include "tests/faults/child_runs.h"
#include "tests/faults/fault_plan.h"
#include "tests/faults/registration_state.h"

#include <cstdio>
#include <optional>
#include <string>

namespace {
std::string Narrow(const wchar_t *text) {
  std::string narrow;
  for (; *text != 0; ++text) {
    narrow += static_cast<char>(*text);
  }
  return narrow;
}
} // namespace

int RunFaultSweep(int argc, wchar_t **argv) {
  if (argc < 2 || std::wstring(argv[1]) != L"--fault-sweep") {
    return -1;
  }
  std::vector<Scenario> scenarios;
  for (int i = 2; i < argc; ++i) {
    const auto scenario = ScenarioNamed(Narrow(argv[i]));
    if (!scenario) {
      std::printf("no scenario %s\n", Narrow(argv[i]).c_str());
      return 2;
    }
    scenarios.push_back(*scenario);
  }
  if (scenarios.empty()) {
    scenarios = ProgramScenarios();
  }
  int bad = 0;
  for (const Scenario scenario : scenarios) {
    const DWORD started = GetTickCount();
    const std::optional<RegistrationKept> keep =
        TouchesTheRegistry(scenario) ? std::make_optional<RegistrationKept>() : std::nullopt;
    const Counted counted = CountCalls(scenario);
    if (!counted.unready.empty()) {
      std::printf("## %s\n\ncannot run: %s\n\n", NameOf(scenario), counted.unready.c_str());
      ++bad;
      continue;
    }
    const CaseRuns runs = RunCases(scenario, SweepCases(counted.calls), counted.census);
    std::printf("## %s (%.0f s)\n\n%s\n", NameOf(scenario), (GetTickCount() - started) / 1000.0,
                OutcomeTable(counted.calls, runs.outcomes).c_str());
    for (const std::string &problem : runs.problems) {
      std::printf("problem: %s\n", problem.c_str());
      ++bad;
    }
    for (const CaseOutcome &outcome : runs.outcomes) {
      if (!IsGood(outcome.outcome)) {
        std::printf("- %s %s: %s, %s\n", NameOf(scenario), outcome.fault.Text().c_str(), NameOf(outcome.outcome),
                    outcome.detail.c_str());
        ++bad;
      }
    }
    std::printf("\n");
    std::fflush(stdout);
  }
  return bad == 0 ? 0 : 1;
}
