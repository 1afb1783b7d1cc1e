#pragma once
// The vocabulary of the fault runs, shared by the program that runs the cases and the one that
// starts it: what a host does while one import fails, which failure, and how the run ended.

#include "tests/faults/fault_points.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// What the host does while the failure is armed.
enum class Scenario {
  Creation,           // the first control the process makes (its own process each time)
  ShowOpenByOpen,     // a ShowOpen over a real folder, its listing read, a file picked, Open
  ShowOpenByCancel,   // the same, closed by Cancel
  ShowOpenByCloseBox, // the same, closed by the title bar's close
  Register,           // DllRegisterServer into the machine's classes
  Unregister,         // DllUnregisterServer
};

const char *NameOf(Scenario scenario);
std::optional<Scenario> ScenarioNamed(const std::string &name);
std::vector<Scenario> EveryScenario();
void PrintTo(Scenario scenario, std::ostream *out); // for GoogleTest's names of cases
// Creation is only ever first once per process: each of its cases runs in a process of its own.
bool NeedsAFreshProcess(Scenario scenario);
// Registration writes the machine's classes: no other test may register meanwhile.
bool TouchesTheRegistry(Scenario scenario);

// The `call`th call of `function` fails (once, or from there on).
struct FaultCase {
  std::string function;
  long call = 1;
  FaultMode mode = FaultMode::Once;

  std::string Text() const; // "malloc:12" or "malloc:12+" (from the 12th on)
  static std::optional<FaultCase> Parse(const std::string &text);
};

// How a run ended, from good to bad. The good ones: the host got an error, or the documented
// result (the call did what it does without the failure, which was absorbed).
enum class Outcome {
  ErrorToHost,
  DocumentedResult,
  NotReached,   // the function was not called that often
  WrongSuccess, // S_OK with a result the host did not ask for
  LeftBroken,   // the registry not as before, the host disabled, or the next ordinary call wrong
  Leak,         // a thread, window, handle or GDI object left, again on every repeat
  Crash,
  Hang,
};

const char *NameOf(Outcome outcome);
std::optional<Outcome> OutcomeNamed(const std::string &name);
bool IsGood(Outcome outcome);

struct CaseOutcome {
  FaultCase fault;
  Outcome outcome = Outcome::Crash;
  std::string detail;
};
