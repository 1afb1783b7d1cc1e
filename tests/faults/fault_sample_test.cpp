// The sample of fault cases the suite runs on every change: each function the scenario calls
// fails at its first call, the allocator at a stride. Every case must end in an error to the host
// or the documented result, with nothing left behind and the next call right.
#include "tests/faults/child_runs.h"
#include "tests/faults/fault_plan.h"
#include "tests/faults/fault_sweep.h"
#include "tests/faults/process_census.h"
#include "tests/faults/registration_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {
// Cases known to end badly, left out of the sample until the product is mended; each run names
// them, so none is left out unseen. A call range of {1, kAny} is every call.
constexpr long kAny = LONG_MAX;
struct KnownFailure {
  std::vector<Scenario> scenarios;
  const char *function;
  FaultMode mode;
  long firstCall;
  long lastCall;
  const char *what;
};

const std::vector<KnownFailure> &AwaitingMends() {
  // None now: the resource-failure cases found when the harness came are mended.
  static const std::vector<KnownFailure> known{};
  return known;
}

const KnownFailure *AwaitsMend(Scenario scenario, const FaultCase &fault) {
  for (const KnownFailure &known : AwaitingMends()) {
    if (std::find(known.scenarios.begin(), known.scenarios.end(), scenario) != known.scenarios.end() &&
        fault.function == known.function && fault.mode == known.mode && fault.call >= known.firstCall &&
        fault.call <= known.lastCall) {
      return &known;
    }
  }
  return nullptr;
}

class FaultSample : public testing::TestWithParam<Scenario> {};

TEST_P(FaultSample, EveryCallFailingEndsInAnErrorOrTheDocumentedResult) {
  const Scenario scenario = GetParam();
  if (!GdiObjectsCounted()) {
    // Wine's GetGuiResources answers 0 (both bitnesses): GDI and USER objects are not counted.
    std::printf("GDI objects are not counted here (GetGuiResources answers 0)\n");
  }
  const std::optional<RegistrationKept> keep =
      TouchesTheRegistry(scenario) ? std::make_optional<RegistrationKept>() : std::nullopt;
  const Counted counted = CountCalls(scenario);
  ASSERT_TRUE(counted.unready.empty()) << counted.unready;
  ASSERT_FALSE(counted.calls.empty()) << "no patched function was called";
  std::vector<FaultCase> cases;
  for (const FaultCase &fault : SampleCases(counted.calls)) {
    if (const KnownFailure *known = AwaitsMend(scenario, fault)) {
      std::printf("left out until mended: %s (%s)\n", fault.Text().c_str(), known->what);
    } else {
      cases.push_back(fault);
    }
  }
  const CaseRuns runs = RunCases(scenario, cases, counted.census);
  for (const std::string &problem : runs.problems) {
    ADD_FAILURE() << problem;
  }
  EXPECT_EQ(runs.outcomes.size(), cases.size()) << "cases that never ran";
  int reached = 0;
  for (const CaseOutcome &outcome : runs.outcomes) {
    EXPECT_TRUE(IsGood(outcome.outcome)) << outcome.fault.Text() << ": " << NameOf(outcome.outcome) << ", "
                                         << outcome.detail;
    reached += outcome.outcome != Outcome::NotReached ? 1 : 0;
  }
  std::printf("%zu cases, %d reached their call\n", runs.outcomes.size(), reached);
  EXPECT_GT(reached, 0);
}

INSTANTIATE_TEST_SUITE_P(, FaultSample, testing::ValuesIn(ProgramScenarios()),
                         [](const testing::TestParamInfo<Scenario> &info) { return std::string(NameOf(info.param)); });
} // namespace
