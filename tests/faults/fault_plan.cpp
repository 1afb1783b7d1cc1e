#include "tests/faults/fault_plan.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

namespace {
bool IsAllocator(const std::string &function) {
  return function == "malloc" || function == "calloc" || function == "realloc";
}

// About this many cases of each allocator and mode in the sample.
constexpr long kAllocatorSamples = 6;
// About this many starting points of the allocator failing from there on in the sweep.
constexpr long kAllocatorSweepStarts = 10;

constexpr std::array<Outcome, 8> kColumns{Outcome::ErrorToHost, Outcome::DocumentedResult,
                                          Outcome::NotReached,  Outcome::WrongSuccess,
                                          Outcome::LeftBroken,  Outcome::Leak,
                                          Outcome::Crash,       Outcome::Hang};
} // namespace

std::vector<FaultCase> SampleCases(const std::vector<CallCount> &calls) {
  std::vector<FaultCase> cases;
  for (const CallCount &count : calls) {
    if (!IsAllocator(count.function)) {
      cases.push_back({count.function, 1, FaultMode::Once});
      continue;
    }
    const long stride = std::max(1L, count.calls / kAllocatorSamples);
    for (long call = 1; call <= count.calls; call += stride) {
      cases.push_back({count.function, call, FaultMode::Once});
    }
    for (long call = 1; call <= count.calls; call += stride * 2) {
      cases.push_back({count.function, call, FaultMode::FromNthOn});
    }
  }
  return cases;
}

std::vector<FaultCase> SweepCases(const std::vector<CallCount> &calls) {
  std::vector<FaultCase> cases;
  for (const CallCount &count : calls) {
    for (long call = 1; call <= count.calls; ++call) {
      cases.push_back({count.function, call, FaultMode::Once});
    }
    if (IsAllocator(count.function)) {
      // From the Nth on, every memory request after a point fails: where it starts matters less
      // than that it starts in each part of the run.
      const long stride = std::max(1L, count.calls / kAllocatorSweepStarts);
      for (long call = 1; call <= count.calls; call += stride) {
        cases.push_back({count.function, call, FaultMode::FromNthOn});
      }
    }
  }
  return cases;
}

std::string OutcomeTable(const std::vector<CallCount> &calls, const std::vector<CaseOutcome> &outcomes) {
  std::map<std::string, std::map<Outcome, int>> byFunction;
  std::map<std::string, int> runs;
  for (const CaseOutcome &outcome : outcomes) {
    ++byFunction[outcome.fault.function][outcome.outcome];
    ++runs[outcome.fault.function];
  }
  std::string table = "| function | calls | runs |";
  std::string rule = "|---|---:|---:|";
  for (const Outcome column : kColumns) {
    table += std::string(" ") + NameOf(column) + " |";
    rule += "---:|";
  }
  table += "\n" + rule + "\n";
  std::map<Outcome, int> totals;
  long totalCalls = 0;
  int totalRuns = 0;
  for (const CallCount &count : calls) {
    table += "| " + count.function + " | " + std::to_string(count.calls) + " | " +
             std::to_string(runs[count.function]) + " |";
    for (const Outcome column : kColumns) {
      const int times = byFunction[count.function][column];
      totals[column] += times;
      table += " " + std::to_string(times) + " |";
    }
    table += "\n";
    totalCalls += count.calls;
    totalRuns += runs[count.function];
  }
  table += "| all | " + std::to_string(totalCalls) + " | " + std::to_string(totalRuns) + " |";
  for (const Outcome column : kColumns) {
    table += " " + std::to_string(totals[column]) + " |";
  }
  return table + "\n";
}
