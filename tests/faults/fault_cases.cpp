#include "tests/faults/fault_cases.h"

#include <array>
#include <utility>

namespace {
constexpr std::array<std::pair<Scenario, const char *>, 6> kScenarios{{
    {Scenario::Creation, "creation"},
    {Scenario::ShowOpenByOpen, "open"},
    {Scenario::ShowOpenByCancel, "cancel"},
    {Scenario::ShowOpenByCloseBox, "closebox"},
    {Scenario::Register, "register"},
    {Scenario::Unregister, "unregister"},
}};

constexpr std::array<std::pair<Outcome, const char *>, 8> kOutcomes{{
    {Outcome::ErrorToHost, "error"},
    {Outcome::DocumentedResult, "documented"},
    {Outcome::NotReached, "not-reached"},
    {Outcome::WrongSuccess, "wrong-success"},
    {Outcome::LeftBroken, "left-broken"},
    {Outcome::Leak, "leak"},
    {Outcome::Crash, "crash"},
    {Outcome::Hang, "hang"},
}};
} // namespace

const char *NameOf(Scenario scenario) {
  for (const auto &[known, name] : kScenarios) {
    if (known == scenario) {
      return name;
    }
  }
  return "?";
}

std::optional<Scenario> ScenarioNamed(const std::string &name) {
  for (const auto &[known, knownName] : kScenarios) {
    if (name == knownName) {
      return known;
    }
  }
  return std::nullopt;
}

std::vector<Scenario> EveryScenario() {
  std::vector<Scenario> every;
  every.reserve(kScenarios.size());
  for (const auto &[known, name] : kScenarios) {
    every.push_back(known);
  }
  return every;
}

void PrintTo(Scenario scenario, std::ostream *out) { *out << NameOf(scenario); }

bool NeedsAFreshProcess(Scenario scenario) { return scenario == Scenario::Creation; }

bool TouchesTheRegistry(Scenario scenario) {
  return scenario == Scenario::Register || scenario == Scenario::Unregister;
}

std::string FaultCase::Text() const {
  return function + ":" + std::to_string(call) + (mode == FaultMode::FromNthOn ? "+" : "");
}

std::optional<FaultCase> FaultCase::Parse(const std::string &text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) {
    return std::nullopt;
  }
  FaultCase fault;
  fault.function = text.substr(0, colon);
  std::string number = text.substr(colon + 1);
  if (number.back() == '+') {
    fault.mode = FaultMode::FromNthOn;
    number.pop_back();
  }
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  fault.call = std::stol(number);
  if (fault.call < 1) {
    return std::nullopt;
  }
  return fault;
}

const char *NameOf(Outcome outcome) {
  for (const auto &[known, name] : kOutcomes) {
    if (known == outcome) {
      return name;
    }
  }
  return "?";
}

std::optional<Outcome> OutcomeNamed(const std::string &name) {
  for (const auto &[known, knownName] : kOutcomes) {
    if (name == knownName) {
      return known;
    }
  }
  return std::nullopt;
}

bool IsGood(Outcome outcome) {
  return outcome == Outcome::ErrorToHost || outcome == Outcome::DocumentedResult || outcome == Outcome::NotReached;
}
